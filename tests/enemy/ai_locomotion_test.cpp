// Locomotion between spots: reservations, the sprint of the first trip, walks afterwards, no free
// spot, the delay of a second move, the cover stay, and the locomotion direction.

#include <algorithm>

#include "enemy/ai_fixture.h"

namespace redoubt::testing {
namespace {

// Follows enemies of the skirmish scene through trips between its three spots and checks what they
// reserve, how fast they go and which state they end in. The scene and its filled pools are ready
// before each test body. A test that makes an enemy does so with Enemy(), and most then wait with
// RunUntil for Arrived, set the fields that steer the next choice, ask for it through
// SetUpNewMoveState and run a few more frames, since a request takes effect in later frames. The
// spots' manager is shared, so a spot the test reserves is one the enemy cannot take.
class LocomotionTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    LoadSkirmish();
  }
  // An enemy that never fires (its brain is off), so that only locomotion decides.
  PlayerMovementController* Enemy(TargetSpot* spot, Vector3 at = {0, 0, -4}) {
    // Spawn sets the manager and the first spot, and the brain goes off before any frame runs, so
    // it never gets to decide anything.
    GameObject* enemy = Spawn("Enemy_Rifle", at, spot);
    enemy->GetComponent<AIBrain>()->SetEnabled(false);
    return enemy->GetComponent<PlayerMovementController>();
  }
  // Any state but Move counts as arrival, so one wait serves trips that end in Idle and trips that
  // end in LowCover.
  static bool Arrived(const PlayerMovementController* m) { return m->currentMoveState != playerMoveState::Move; }
};

TEST_F(LocomotionTest, TheSpotManagerHandsEachSpotOutOnce) {
  AIWaypointsManager* spots = Spots();
  EXPECT_EQ(AIWaypointsManager::instance.get(), spots);
  ASSERT_EQ(spots->availableSpots.size(), 3u);
  TargetSpot* a = Spot("Spot_A");
  spots->ReserveSpot(a);
  spots->ReserveSpot(a);
  EXPECT_TRUE(a->isSpotReserved);
  EXPECT_EQ(spots->reservedSpots.size(), 1u);
  EXPECT_EQ(spots->availableSpots.size(), 2u);
  // Asked fifty times, so that a pick that differs from call to call would still be caught handing
  // out the reserved spot.
  for (int i = 0; i < 50; ++i) EXPECT_NE(spots->GetAvailableSpot(), a);
  spots->UnReserveSpot(a);
  spots->UnReserveSpot(a);
  EXPECT_FALSE(a->isSpotReserved);
  EXPECT_EQ(spots->availableSpots.size(), 3u) << "released twice, listed once";
  // Null must be accepted by both calls and leave the lists as they are.
  spots->ReserveSpot(nullptr);
  spots->UnReserveSpot(nullptr);
  // The loop runs over a copy because ReserveSpot takes entries out of availableSpots, which would
  // break iteration over the list itself.
  for (auto& s : std::vector<Ref<TargetSpot>>(spots->availableSpots)) spots->ReserveSpot(s.get());
  EXPECT_EQ(spots->GetAvailableSpot(), nullptr);
}

TEST_F(LocomotionTest, TheFirstTripSprintsAndLaterTripsWalkToAFreeSpot) {
  TargetSpot* a = Spot("Spot_A");
  PlayerMovementController* m = Enemy(a);
  // Two different speeds let the agent's speed tell a sprint (4) from a walk (2).
  m->sprintSpeed = 4;
  m->walkSpeed = 2;
  Frames(2);
  EXPECT_TRUE(a->isSpotReserved);
  EXPECT_TRUE(m->isSprinting);
  EXPECT_TRUE(m->isMoving);
  EXPECT_EQ(m->navmeshAgent->speed, 4.0f);
  // RunUntil gives -1 on a timeout, so a result of at least 0 means the enemy arrived within the
  // ten seconds.
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  EXPECT_EQ(m->currentMoveState, playerMoveState::Idle);
  Frames(2);
  EXPECT_TRUE(m->AIBrainsController->getEngaged) << "standing at its spot, the enemy engages";
  EXPECT_TRUE(m->canReload);
  EXPECT_LT(Quaternion::Angle(m->transform()->rotation(), a->transform()->rotation()), 1.0f)
      << "Spot_A gives its facing";

  m->SetUpNewMoveState(playerMoveState::Move);
  Frames(2);
  EXPECT_FALSE(m->isSprinting);
  EXPECT_NE(m->currentSpot.get(), a);
  EXPECT_FALSE(a->isSpotReserved) << "the spot left is free again";
  EXPECT_TRUE(m->currentSpot->isSpotReserved);
  EXPECT_EQ(m->navmeshAgent->speed, 2.0f);
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  EXPECT_LT(Vector3::Distance(m->transform()->position(), m->currentSpot->transform()->position()), 0.5f);
}

TEST_F(LocomotionTest, WithNoFreeSpotTheEnemyKeepsItsOwn) {
  TargetSpot* b = Spot("Spot_B");
  // With A and C taken here and B taken by the enemy, the manager has nothing left to give for the
  // second move.
  Spots()->ReserveSpot(Spot("Spot_A"));
  Spots()->ReserveSpot(Spot("Spot_C"));
  PlayerMovementController* m = Enemy(b);
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 15.0f), 0.0f);
  m->SetUpNewMoveState(playerMoveState::Move);
  Frames(30);
  EXPECT_EQ(m->currentSpot.get(), b);
  EXPECT_TRUE(b->isSpotReserved);
  EXPECT_EQ(m->currentMoveState, playerMoveState::Idle) << "arrived again where it stands";
  EXPECT_LT(Vector3::Distance(m->transform()->position(), b->transform()->position()), 0.5f);
}

TEST_F(LocomotionTest, ASecondMoveInARowWaitsOneSecond) {
  PlayerMovementController* m = Enemy(Spot("Spot_A"));
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  Frames(2);
  // A single entry makes the choice of the call without an argument certain.
  m->toShiftStates = {playerMoveState::Move};
  ASSERT_EQ(m->previousState, playerMoveState::Move) << "the first trip counts as a move";
  TargetSpot* before = m->currentSpot.get();
  m->SetUpNewMoveState();
  // The change of currentSpot marks the moment the delayed move begins; the tolerance of 0.05 s is
  // three frames.
  const float took = RunUntil([&] { return m->currentSpot.get() != before; }, 3.0f);
  EXPECT_NEAR(took, 1.0f, 0.05f);

  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  Frames(2);
  m->toShiftStates = {playerMoveState::Crouched};
  m->SetUpNewMoveState();
  Frames(2);
  EXPECT_EQ(m->currentMoveState, playerMoveState::Crouched) << "any other change comes the next frame";
  Frames(1);
  EXPECT_EQ(m->currentLocomotionState, AnimationStates::Crouching);
}

TEST_F(LocomotionTest, ACoverStayOfOneToTwoSecondsLastsOneSecond) {
  PlayerMovementController* m = Enemy(Spot("Spot_B"));
  m->onReachState = playerMoveState::LowCover;
  m->possibleStatesOnExitCover = {playerMoveState::StayIdle};
  // Limits of 1 and 2 must give exactly 1, neither the upper limit nor a fraction between them.
  m->minStayTime = 1;
  m->maximumStayTime = 2;
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  EXPECT_EQ(m->currentMoveState, playerMoveState::LowCover);
  Frames(1);
  EXPECT_EQ(m->coverStayTime, 1.0f);
  EXPECT_FALSE(m->canReload);
  EXPECT_FALSE(m->AIBrainsController->getEngaged);
  EXPECT_TRUE(m->GetComponent<Animator>()->GetBool("TakeCoverLeft")) << "Spot_B is high cover, left side";
  // The stay has already run for about a frame when this clock starts, which the tolerance below
  // allows for.
  const float took = RunUntil([&] { return m->currentMoveState != playerMoveState::LowCover; }, 5.0f);
  EXPECT_NEAR(took, 1.0f, 0.06f);
  EXPECT_EQ(m->currentMoveState, playerMoveState::StayIdle);
}

TEST_F(LocomotionTest, InLowCoverAnEnemyNotAimingIsPulledToTheSpot) {
  TargetSpot* b = Spot("Spot_B");
  PlayerMovementController* m = Enemy(b);
  m->onReachState = playerMoveState::LowCover;
  ASSERT_GE(RunUntil([&] { return Arrived(m); }, 10.0f), 0.0f);
  // The shift is about 0.28 m, small enough that the enemy is pulled back and does not walk.
  m->navmeshAgent->Warp(b->transform()->position() + Vector3(0.2f, 0, 0.2f));
  m->transform()->SetRotation(Quaternion::identity());
  Frames(200);  // each frame's pull starts again from where the enemy is
  EXPECT_LT(Vector3::Distance(m->transform()->position(), b->transform()->position()), 0.01f);
  EXPECT_LT(Quaternion::Angle(m->transform()->rotation(), b->transform()->rotation()), 1.0f);
}

TEST_F(LocomotionTest, LowCoverFarFromItsSpotWalksThereInsteadOfSliding) {
  // As a guard's alert stops it on its way: the cover it is then told to take is at its spot, which
  // it reaches on foot, not pulled across the level through whatever stands in between.
  TargetSpot* b = Spot("Spot_B");
  PlayerMovementController* m = Enemy(b);
  m->attackPlayerOnFire = true;
  m->onReachState = playerMoveState::LowCover;
  // The enemy starts at z = -4, so it is stopped after at least 1.5 m, in the middle of its trip.
  ASSERT_GE(RunUntil([&] { return m->transform()->position().z > -2.5f; }, 5.0f), 0.0f);
  m->ChangeStateToAttackPlayer();
  Frames(60);  // the agent brakes to a stop
  // The test means something only while the spot is still far off, so this distance is a
  // precondition.
  ASSERT_GT(Vector3::Distance(m->transform()->position(), b->transform()->position()), 5.0f);
  m->SetUpNewMoveState(playerMoveState::LowCover);
  float fastest = 0;
  Vector3 was = m->transform()->position();
  const float took = RunUntil(
      [&] {
        // RunUntil steps 1/60 s, so the distance covered in one frame times 60 is metres a second:
        // 0.05 m reads as 3. A slide or a jump would show as a far higher value.
        fastest = std::max(fastest, Vector3::Distance(m->transform()->position(), was) * 60.0f);
        was = m->transform()->position();
        // The state alone is not enough, as it may already be LowCover while the enemy is still on
        // its way.
        return m->currentMoveState == playerMoveState::LowCover && !m->isMoving &&
               Vector3::Distance(was, b->transform()->position()) < 0.01f;
      },
      15.0f);
  EXPECT_GE(took, 0.0f) << "in cover at its spot";
  EXPECT_LE(fastest, m->sprintSpeed * 1.2f) << "metres a second at most: it walked there";
}

TEST_F(LocomotionTest, TheDominantLocalAxisPicksTheLocomotionState) {
  // Standing at the origin, the enemy sees each point as a plain offset from itself.
  PlayerMovementController* m = Enemy(nullptr, {0, 0, 0});
  m->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x: local +z is world +x
  struct Case {
    Vector3 point;
    AnimationStates expected;
  } cases[] = {
      {{2, 0, 0.5f}, AnimationStates::MoveForward},   {{-2, 0, 0}, AnimationStates::MoveBackward},
      {{0.5f, 0, -2}, AnimationStates::StrafeRight},  {{0, 0, 2}, AnimationStates::StrafeLeft},
      {{0.5f, 3, 1}, AnimationStates::StrafeLeft},    // above: unchanged from the case before
  };
  // The order matters: one enemy runs through all cases and the last expects the state left by the
  // fourth. With this facing local right is world -z, so (0.5, 0, -2) lies 2 to the right and 0.5
  // ahead and gives StrafeRight.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
    m->WherePointLies(c.point);
    EXPECT_EQ(m->currentLocomotionState, c.expected);
  }
}

}  // namespace
}  // namespace redoubt::testing
