#pragma once
// A small yard for the actor and AI component tests: a floor with a navigation mesh, optional walls
// and covers from the scene text, and kit characters made in code (capsule on the Character layer,
// kinematic body, motor, actor; AI movement, search or controller on request). A recorder component
// keeps the messages the AI components send to their character.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor.h"
#include "platform/engine.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/layers.h"

namespace redoubt::testing {

/// Records the AI messages a character's object receives: "OnMoving", "OnStopMoving",
/// "OnWalkDirection", "OnPositionUnreachable", "OnMoveFromFail", "OnCircleFail".
class AIMessages : public Component {
 public:
  std::vector<std::string> log;
  Vector3 lastDirection, lastUnreachable;
  void OnMoving() { log.emplace_back("OnMoving"); }
  void OnStopMoving() { log.emplace_back("OnStopMoving"); }
  void OnWalkDirection(Vector3 d) {
    log.emplace_back("OnWalkDirection");
    lastDirection = d;
  }
  void OnPositionUnreachable(Vector3 p) {
    log.emplace_back("OnPositionUnreachable");
    lastUnreachable = p;
  }
  void OnMoveFromFail() { log.emplace_back("OnMoveFromFail"); }
  void OnCircleFail() { log.emplace_back("OnCircleFail"); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& m : log) n += m == name;
    return n;
  }
};

inline const TypeRegistration<AIMessages> kAIMessagesType =
    Reflect<AIMessages>("test.AIMessages")
        .Method("OnMoving", &AIMessages::OnMoving)
        .Method("OnStopMoving", &AIMessages::OnStopMoving)
        .Method("OnWalkDirection", &AIMessages::OnWalkDirection)
        .Method("OnPositionUnreachable", &AIMessages::OnPositionUnreachable)
        .Method("OnMoveFromFail", &AIMessages::OnMoveFromFail)
        .Method("OnCircleFail", &AIMessages::OnCircleFail);

class ActorYard : public EngineTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  /// Loads a yard of a 40 m floor centred on the origin plus `objects` (scene-document objects,
  /// comma-separated JSON), with its navigation mesh.
  void LoadYard(const std::string& objects = "") {
    std::string text = R"({"navigation": {"agentRadius": 0.35, "cellSize": 0.15},
      "objects": [{"name": "Floor", "layer": 0, "position": [0, -0.1, 0],
                   "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40]}}]})";
    if (!objects.empty()) text += "," + objects;
    text += "]}";
    WriteContent("scenes/Yard.json", text);
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Yard"));
    ASSERT_TRUE(SceneNavMesh::mesh().isBuilt());
  }

  /// A wall (static box on the Geometry layer) as a scene-document object.
  static std::string Wall(const char* name, Vector3 center, Vector3 size) {
    return std::string(R"({"name": ")") + name + R"(", "layer": 0, "position": )" + Vec(center) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + Vec(size) + "}}]}";
  }
  /// A cover with its box collider, bottom centre at `base`, facing `yaw` (users on its -forward side).
  static std::string CoverObject(const char* name, Vector3 base, Vector3 size, float yaw = 0.0f,
                                 const char* extra = "") {
    const std::string center = Vec({0, size.y * 0.5f, 0});
    return std::string(R"({"name": ")") + name + R"(", "layer": 8, "position": )" + Vec(base) +
           R"(, "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "components": [)" +
           R"({"type": "BoxCollider", "fields": {"size": )" + Vec(size) + R"(, "center": )" + center + "}}," +
           R"({"type": "Cover", "fields": {"Size": )" + Vec(size) + R"(, "Center": )" + center + extra + "}}]}";
  }
  static std::string Vec(Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
  }

  /// A kit character at `feet` facing `yaw`, side `side`, with an actor.
  template <class... Extra>
  Actor* Soldier(const char* name, Vector3 feet, int side = 1, float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kit::LayerIndex::Character);
    go->transform()->SetPosition(feet);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    capsule->RefreshShape();
    go->AddComponent<Rigidbody>()->isKinematic = true;
    go->AddComponent<kit::CharacterMotor>();
    go->AddComponent<AIMessages>();
    Actor* actor = go->AddComponent<Actor>();
    actor->Side = side;
    (go->AddComponent<Extra>(), ...);
    Physics::SyncTransforms();
    return actor;
  }

  static AIMessages* Messages(const Component* c) { return c->gameObject()->GetComponent<AIMessages>(); }
  static Vector3 At(const Component* c) { return c->transform()->position(); }

  /// Runs frames for `seconds`, calling `each` before every frame.
  template <class F>
  static void Run(float seconds, F each) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      each();
      World::Frame(kDt);
    }
  }
  static void Run(float seconds) {
    Run(seconds, [] {});
  }
};

}  // namespace redoubt::testing
