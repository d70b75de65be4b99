// The shipped soldier yard (content/scenes/Test_AI_Soldier.json, the AI_Soldier template and the
// soldier brain): it loads cleanly, the soldiers see the player standing in the open, take covers
// against him, each its own spot, and fire until his kit health drops.

#include "actor_fixture.h"

#include <cstdlib>

#include "actors/ai_controller.h"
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
}

}  // namespace
}  // namespace redoubt::testing
