// The brain's state machine: engagement, reloads only where the locomotion allows them, exit states
// and a death reported once.

#include "enemy/ai_fixture.h"

namespace redoubt::testing {
namespace {

// Puts the brain into a state by writing its fields, runs frames and reads back the state it
// chose. The locomotion controller beside it serves only as a pair of switches, canReload and
// isInCover, which the brain consults before it reloads. No weapon is present, so no fire sequence
// interferes with the transitions. The events are counted through added callbacks, to show that a
// reload or a death is reported once.
class BrainTest : public AITest {
 protected:
  // A brain with a locomotion controller that stands still (disabled: only its flags are read).
  void SetUp() override {
    AITest::SetUp();
    GameObject* go = GameObject::Create("Enemy");
    motor = go->AddComponent<PlayerMovementController>();
    motor->SetEnabled(false);
    brain = go->AddComponent<AIBrain>();
    // Lets the new components start before a test overwrites their fields.
    Frames(1);
  }
  AIBrain* brain = nullptr;
  PlayerMovementController* motor = nullptr;
};

TEST_F(BrainTest, ReloadingFollowsWhatTheLocomotionAllows) {
  struct Case {
    const char* what;
    // The two switches and the engagement together decide the outcome. In cover, for instance,
    // canReload alone is not enough: the brain goes back to Firing and isReloading stays false.
    bool canReload, inCover, engaged;
    AIStates after;
    bool reloading;
  } cases[] = {
      {"not allowed, disengaged: idle at the end of the same frame", false, false, false, AIStates::FiringIdle, false},
      {"not allowed, engaged: back to firing", false, false, true, AIStates::Firing, false},
      {"in cover: no reload", true, true, true, AIStates::Firing, false},
      {"allowed: the reload starts and the wish is dropped", true, false, true, AIStates::Reloading, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one brain, so the state left by the row before has to be overwritten in full.
    brain->isReloading = false;
    brain->currentState = AIStates::Reloading;
    brain->getEngaged = c.engaged;
    motor->canReload = c.canReload;
    motor->isInCover = c.inCover;
    Frames(1);
    EXPECT_EQ(brain->currentState, c.after);
    EXPECT_EQ(brain->isReloading, c.reloading);
  }
}

TEST_F(BrainTest, AReloadRaisesItsEventAtTheStartAndEndsEngagedAfterTheReloadTime) {
  int raised = 0;
  // Despite its name the event is raised in the frame in which the reload begins, as the count of
  // 1 after a single frame shows.
  brain->OnReloadEndEvents.Add([&] { ++raised; });
  motor->canReload = true;
  brain->currentState = AIStates::Reloading;
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(brain->isReloading);

  // A clear canReload pauses the running reload.
  motor->canReload = false;
  // 1.5 s pass with the reload time still at 0, so the pause does not count towards the reload.
  Frames(90);
  EXPECT_TRUE(brain->isReloading);
  EXPECT_EQ(brain->currentReloadTime, 0.0f);
  motor->canReload = true;

  // Since nothing had elapsed before the pause, the whole reload time is measured from here. The
  // margin of 0.05 s is three frames.
  const float took = RunUntil([&] { return !brain->isReloading; }, 3.0f);
  EXPECT_NEAR(took, AIBrain::DefaultReloadTime, 0.05f);
  EXPECT_EQ(raised, 1) << "raised once per reload";
  EXPECT_TRUE(brain->getEngaged);
  EXPECT_EQ(brain->currentState, AIStates::Firing);
}

TEST_F(BrainTest, AFinishedSequenceMovesToAnExitStateAndDropsTheWish) {
  brain->getEngaged = true;
  // With a single exit state the outcome does not depend on how one is picked from the list.
  brain->onFreExitStates = {AIStates::Reloading};
  brain->UpdateCurrentStateOnExitAttack();
  EXPECT_EQ(brain->currentState, AIStates::Reloading);
  EXPECT_FALSE(brain->getEngaged);

  brain->onFreExitStates.clear();
  brain->UpdateCurrentStateOnExitAttack();
  EXPECT_EQ(brain->currentState, AIStates::FiringIdle) << "no exit states: hold fire";
}

TEST_F(BrainTest, DeathIsRaisedOnceAndStopsTheStateMachine) {
  int died = 0;
  brain->OnPlayerDied.Add([&] { ++died; });
  brain->OnPlayerDeath();
  // The second report must change nothing, so callers may report a death more than once.
  brain->OnPlayerDeath();
  EXPECT_EQ(died, 1);
  EXPECT_FALSE(brain->isPlayerActive);
  brain->currentState = AIStates::Reloading;
  motor->canReload = true;
  Frames(5);
  EXPECT_EQ(brain->currentState, AIStates::Reloading) << "a dead brain does no state work";
}

}  // namespace
}  // namespace redoubt::testing
