// The shipped soldier yard (content/scenes/Test_AI_Soldier.json, the AI_Soldier template and the
// soldier brain): it loads cleanly, the soldiers see the player standing in the open, take covers
// against him, each its own spot, and fire until his kit health drops; a head shot through a
// soldier's hit zone kills it and the death reaches the roster's listener once.

#include "actor_fixture.h"

#include <cstdlib>

#include "actors/ai_controller.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"

namespace redoubt::testing {
namespace {

using SoldierYard = ActorYard;

TEST_F(SoldierYard, TheSoldiersTakeCoverAgainstThePlayerAndFire) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest";
  Content::SetRoot(std::string(source) + "/content");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_AI_Soldier"));
  auto* player = GameObject::Find("Player")->GetComponent<kit::CharacterHealth>();
  ASSERT_EQ(AIController::All().size(), 2u);
  for (AIController* c : AIController::All()) ASSERT_NE(c->State.brain(), nullptr) << c->gameObject()->name();
  const float full = player->Health;
  Run(6.0f);
  for (const LogCapture::Line& line : log.lines())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  std::vector<Vector3> spots;
  for (AIController* c : AIController::All()) {
    const Actor* soldier = c->GetActor();
    SCOPED_TRACE(soldier->gameObject()->name());
    EXPECT_EQ(c->State.Target.get(), player->gameObject());
    EXPECT_NE(soldier->Cover(), nullptr) << "in cover";
    spots.push_back(soldier->Position());
  }
  EXPECT_GT(Vector3::Distance(spots[0], spots[1]), 0.8f) << "each at its own spot";
  EXPECT_LT(player->Health, full) << "hit by their fire";

  // A head shot through the soldier's hit zone kills it, and the roster hears of the death once.
  int deaths = 0;
  const ListenerId roster = AIController::AnyDied().Add([&](AIController&) { ++deaths; });
  GameObject* head = GameObject::Find("Soldier_West/Head");
  ASSERT_NE(head, nullptr);
  RaycastHit ray;
  ray.point = head->transform()->position();
  head->GetComponent<kit::BodyPartHealth>()->Deal(100, player->gameObject(), ray);
  Run(0.5f);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(AIController::Get(GameObject::Find("Soldier_West"))->GetActor()->IsAlive());
  AIController::AnyDied().Remove(roster);
}

}  // namespace
}  // namespace redoubt::testing
