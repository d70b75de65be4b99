// Patrols: the visiting order and pauses of a waypoint loop, and the end of patrol mode when the
// human player fires.

#include <vector>

#include "enemy/ai_fixture.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_actions.h"

namespace redoubt::testing {
namespace {

// Runs enemies along the scene's waypoint loop and ends the patrol by raising the player's shot
// event. Patroller configures the walker and the movement controller before a frame has run,
// because patrol mode takes hold in the first one. From there the walker moves through its
// waypoints until the shot hands control back to the controller, which heads for the enemy's own
// spot if it has one. The shot event is static and outlives a test, so teardown checks that no
// listener is left on it.
class PatrolTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    LoadSkirmish();
  }
  // A patrolling enemy on the scene's route, set up as the level does for a wandering enemy.
  GameObject* Patroller(TargetSpot* spot, float stopProbability) {
    GameObject* enemy = Spawn("Enemy_Rifle", {0, 0, 10}, spot);
    enemy->GetComponent<AIBrain>()->SetEnabled(false);
    auto* walker = enemy->GetComponent<WaypointWalker>();
    walker->DefaultState = WaypointWalker::state::Wandering;
    walker->WayPointGroup = GameObject::Find("Patrol_Route")->GetComponent<MWaypointGroup>();
    walker->stopProbability = stopProbability;
    auto* motor = enemy->GetComponent<PlayerMovementController>();
    motor->DefaultStandalone = true;
    motor->attackPlayerOnFire = true;
    return enemy;
  }
  // The waypoint names the walker heads for, in order, over `seconds`.
  static std::vector<std::string> Visits(WaypointWalker* walker, float seconds) {
    // RunUntil serves as a per-frame sampler here: the condition returns false throughout, so it
    // runs for the full time. The walker's waypoints must already be filled, which takes a frame
    // after spawning.
    std::vector<std::string> visits;
    // No waypoint has index -1, so the first target is recorded too.
    int last = -1;
    RunUntil([&] {
      // A new entry needs a changed index while wandering; frames spent waiting add nothing.
      if (walker->currentState == WaypointWalker::state::Wandering && walker->currentWaypointIndex != last) {
        last = walker->currentWaypointIndex;
        visits.push_back(walker->waypoints[static_cast<size_t>(last)]->gameObject()->name());
      }
      return false;
    }, seconds);
    return visits;
  }
  void TearDown() override {
    // The base teardown has to come first: it destroys the enemies, and that is what removes their
    // listeners before the check.
    AITest::TearDown();
    EXPECT_TRUE(PlayerActions::OnPlayerFired.empty()) << "destroyed enemies stop listening";
  }
};

TEST_F(PatrolTest, ALoopIsWalkedFromItsSecondWaypointOn) {
  // With a stop probability of 0 the walker does not pause, so five targets fit into the 25
  // seconds.
  GameObject* enemy = Patroller(Spot("Spot_A"), 0.0f);
  auto* walker = enemy->GetComponent<WaypointWalker>();
  Frames(1);
  EXPECT_TRUE(walker->enabled()) << "patrol mode enables the walker";
  EXPECT_TRUE(enemy->GetComponent<PlayerMovementController>()->IsStandalone);
  ASSERT_EQ(walker->waypoints.size(), 3u);
  const std::vector<std::string> visits = Visits(walker, 25.0f);
  // Stops the test here if the list is too short, since begin() + 5 would run past its end.
  ASSERT_GE(visits.size(), 5u);
  const std::vector<std::string> expected = {"WP_2", "WP_3", "WP_1", "WP_2", "WP_3"};
  EXPECT_EQ(std::vector<std::string>(visits.begin(), visits.begin() + 5), expected);
  EXPECT_TRUE(enemy->GetComponent<Animator>()->GetBool("Walk"));
}

TEST_F(PatrolTest, AtEachArrivalAWalkerThatStopsLooksAroundForItsWaitTime) {
  GameObject* enemy = Patroller(Spot("Spot_A"), 1.0f);
  auto* walker = enemy->GetComponent<WaypointWalker>();
  ASSERT_GE(RunUntil([&] { return walker->isWaiting; }, 15.0f), 0.0f);
  EXPECT_TRUE(enemy->GetComponent<Animator>()->GetBool("LookAround"));
  EXPECT_FALSE(enemy->GetComponent<Animator>()->GetBool("Walk"));
  // While waiting, the index still names the waypoint just reached; it moves on when the wait ends
  // and wraps, so 2 is followed by 0.
  const int at = walker->currentWaypointIndex;
  EXPECT_NEAR(RunUntil([&] { return !walker->isWaiting; }, 5.0f), walker->waitTime, 0.05f);
  EXPECT_EQ(walker->currentWaypointIndex, (at + 1) % 3);
}

TEST_F(PatrolTest, ThePlayersFirstShotEndsThePatrolHalfASecondLater) {
  TargetSpot* a = Spot("Spot_A");
  GameObject* enemy = Patroller(a, 0.0f);
  auto* motor = enemy->GetComponent<PlayerMovementController>();
  auto* walker = enemy->GetComponent<WaypointWalker>();
  Frames(60);
  // Raise calls its listeners at once, so the checks up to the timed one hold without a frame in
  // between. The walker stops immediately, while standalone mode lasts another half second.
  PlayerActions::OnPlayerFired.Raise();
  EXPECT_FALSE(walker->enabled());
  EXPECT_EQ(walker->currentState, WaypointWalker::state::Idle);
  EXPECT_TRUE(motor->PlayerAlert->activeSelf());
  EXPECT_TRUE(motor->IsStandalone);
  EXPECT_NEAR(RunUntil([&] { return !motor->IsStandalone; }, 2.0f), 0.5f, 0.05f);
  PlayerActions::OnPlayerFired.Raise();  // no longer listening: nothing changes
  ASSERT_GE(RunUntil([&] { return motor->currentMoveState != playerMoveState::Move; }, 20.0f), 0.0f);
  EXPECT_LT(Vector3::Distance(enemy->transform()->position(), a->transform()->position()), 0.5f);
}

TEST_F(PatrolTest, WithoutAnInitialPointAPatrolGoesOnAfterTheShot) {
  GameObject* enemy = Patroller(nullptr, 0.0f);
  auto* walker = enemy->GetComponent<WaypointWalker>();
  Frames(60);
  PlayerActions::OnPlayerFired.Raise();
  // One second is twice the usual delay, so a patrol ending late would still be noticed.
  Frames(60);
  EXPECT_TRUE(walker->enabled());
  EXPECT_EQ(walker->currentState, WaypointWalker::state::Wandering);
  EXPECT_TRUE(enemy->GetComponent<PlayerMovementController>()->IsStandalone);
}

}  // namespace
}  // namespace redoubt::testing
