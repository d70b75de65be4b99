#pragma once
// The waypoint-AI tests' engine: the shipped content folder, the skirmish test scene (a floor with a
// navigation mesh, the impact pools, three spots, a patrol route) and enemies made from the shipped
// templates.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "enemy/ai_brain.h"
#include "enemy/ai_brain_animations_controller.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/ai_waypoints_manager.h"
#include "enemy/impacts_pool_manager.h"
#include "enemy/player_movement_controller.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/navigation/nav_mesh_agent.h"

namespace redoubt::testing {

class AITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Content::SetRoot(std::string(source) + "/content");
  }

  /// Loads the skirmish scene and lets the pools fill.
  void LoadSkirmish() {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_AI_Skirmish"));
    Frames(20);
    ASSERT_TRUE(ImpactsPoolManager::instance && ImpactsPoolManager::instance->isFilled());
  }

  static TargetSpot* Spot(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<TargetSpot>() : nullptr;
  }
  static AIWaypointsManager* Spots() { return GameObject::Find("Spots")->GetComponent<AIWaypointsManager>(); }

  /// An enemy from template `name` at `position`, set up as the level does before its first frame.
  static GameObject* Spawn(const char* name, Vector3 position, TargetSpot* initialPoint) {
    GameObject* enemy = Instantiate(Templates::Get(name), position, Quaternion::identity());
    auto* motor = enemy->GetComponent<PlayerMovementController>();
    motor->waypointManager = Spots();
    motor->initialPoint = initialPoint;
    return enemy;
  }

  /// Runs frames until `done` holds or `seconds` have passed; returns the seconds it took (or -1).
  template <class F>
  static float RunUntil(F done, float seconds) {
    const float start = Time::time();
    while (Time::time() - start <= seconds) {
      if (done()) return Time::time() - start;
      World::Frame(1.0f / 60.0f);
    }
    return done() ? Time::time() - start : -1.0f;
  }
};

}  // namespace redoubt::testing
