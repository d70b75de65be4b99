// The motor's body: gaits, sliding along walls without passing through them, steps and falls,
// cover entry and exit, tall and low covers, corner stances, actions and free-direction tests.

#include <gtest/gtest.h>

#include <cmath>

#include "motor_test_scene.h"
#include "platform/kit/geometry.h"

namespace redoubt::kit {
namespace {

using testing::MotorScene;

CharacterMovement Move(Vector3 direction, float magnitude) { return {direction.normalized(), magnitude}; }

TEST_F(MotorScene, GaitsMoveAtTheirShareOfTheBaseSpeed) {
  struct Case {
    float magnitude;
    bool crouch;
    float expected;  // metres after one second at Speed 3
  } cases[] = {{kWalkMagnitude, false, 1.5f}, {kRunMagnitude, false, 3.0f}, {kSprintMagnitude, false, 6.0f},
               {kSprintMagnitude, true, 1.5f}, {0.0f, false, 0.0f}};
  float x = -60.0f;
  for (const Case& c : cases) {
    CharacterMotor* m = Character({x, 0, 0});
    x += 10.0f;
    Run(m, 1.0f, [&] {
      m->InputMovement(Move({0, 0, 1}, c.magnitude));
      if (c.crouch) m->InputCrouch();
    });
    EXPECT_NEAR(m->transform()->position().z, c.expected, 0.06f) << "magnitude " << c.magnitude << " crouch " << c.crouch;
    EXPECT_NEAR(m->transform()->position().y, 0.0f, 1e-3f) << "stays on the floor";
  }
}

TEST_F(MotorScene, SlidesAlongAWallAndNeverPassesThroughIt) {
  // A wall along z at x = 2 (its near face at x = 1.9).
  Box("Wall", {2, 1, 0}, {0.2f, 2, 40});
  CharacterMotor* m = Character({0, 0, 0});
  Run(m, 2.0f, [&] { m->InputMovement(Move({1, 0, 1}, kRunMagnitude)); });
  Vector3 p = m->transform()->position();
  EXPECT_LE(p.x, 1.9f - 0.35f + 1e-3f) << "held at the wall";
  EXPECT_GT(p.x, 1.9f - 0.35f - 0.02f) << "against it";
  EXPECT_GT(p.z, 3.0f) << "slides on along the wall";

  // One long frame at sprint straight at the wall does not tunnel.
  CharacterMotor* fast = Character({0, 0, 10}, 0, "Fast");
  fast->InputMovement(Move({1, 0, 0}, kSprintMagnitude));
  fast->Step(2.0f);
  EXPECT_LE(fast->transform()->position().x, 1.9f - 0.35f + 1e-3f);

  // A turned wall blocks the same way.
  Box("Turned", {-5, 1, 0}, {0.2f, 2, 10}, 45.0f);
  CharacterMotor* t = Character({-7, 0, 0}, 0, "Turned walker");
  Run(t, 2.0f, [&] { t->InputMovement(Move({1, 0, 0}, kRunMagnitude)); });
  Vector3 q = t->transform()->position();
  // The wall's plane through (-5, 0) with normal (-1, 0, 1)/sqrt2 faces the walker.
  float distance = ((q.x + 5.0f) * -1.0f + q.z) / std::sqrt(2.0f);
  EXPECT_GE(distance, 0.1f + 0.35f - 2e-3f);
}

TEST_F(MotorScene, StepsUpLowLedgesFallsOffHighOnesAndLands) {
  Box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});         // 0.2 high: walked up
  Box("Block", {6, 0.5f, 3}, {2, 1.0f, 2});        // 1 high: a wall
  Box("Platform", {-6, 1.5f, 0}, {2, 0.2f, 2});    // top at 1.6
  CharacterMotor* up = Character({0, 0, 0});
  Run(up, 1.0f, [&] { up->InputMovement(Move({0, 0, 1}, kRunMagnitude)); });
  EXPECT_NEAR(up->transform()->position().y, 0.2f, 1e-3f);

  CharacterMotor* blocked = Character({6, 0, 0}, 0, "Blocked");
  Run(blocked, 1.0f, [&] { blocked->InputMovement(Move({0, 0, 1}, kRunMagnitude)); });
  EXPECT_LT(blocked->transform()->position().z, 2.0f - 0.35f + 1e-3f);
  EXPECT_NEAR(blocked->transform()->position().y, 0.0f, 1e-3f);

  CharacterMotor* faller = Character({-6, 1.6f, 0}, 0, "Faller");
  Run(faller, 0.1f);
  EXPECT_NEAR(faller->transform()->position().y, 1.6f, 1e-3f);
  Run(faller, 1.5f, [&] { faller->InputMovement(Move({1, 0, 0}, kRunMagnitude)); });
  EXPECT_NEAR(faller->transform()->position().y, 0.0f, 1e-3f) << "fell off and landed";
  EXPECT_TRUE(faller->IsGrounded());
}

TEST_F(MotorScene, WalkingIntoACoverTakesItAndWalkingAwayLeavesIt) {
  // A low cover 4 wide, 1 high, 0.5 deep at z = 3, facing +Z: its user face is at z = 2.75.
  Cover* low = MakeCover({0, 0, 3}, 4, 1, 0.5f);
  CharacterMotor* m = Character({0, 0, 0});
  auto* messages = Messages(m);
  Run(m, 1.5f, [&] { m->InputMovement(Move({0, 0, 1}, kRunMagnitude)); });
  ASSERT_TRUE(m->IsInCover());
  EXPECT_EQ(m->CurrentCover(), low);
  EXPECT_TRUE(m->IsInLowCover());
  EXPECT_FALSE(m->IsInTallCover());
  EXPECT_TRUE(m->IsCrouching()) << "crouches behind a low cover";
  EXPECT_NEAR(m->transform()->position().z, 2.75f - 0.35f, 0.05f) << "against the face, not through it";
  EXPECT_EQ(messages->Count("OnEnterCover"), 1);
  EXPECT_EQ(messages->lastCover.get(), low);
  EXPECT_FLOAT_EQ(messages->currentHeight, m->CrouchHeight);

  // Aiming stands up to fire over it.
  Run(m, 0.1f, [&] { m->InputAim(); });
  EXPECT_FALSE(m->IsCrouching());

  // Along the face: moves sideways, stays in cover, stops at the end.
  Run(m, 3.0f, [&] { m->InputMovement(Move({1, 0, 0}, kRunMagnitude)); });
  EXPECT_TRUE(m->IsInCover());
  EXPECT_NEAR(m->transform()->position().x, 2.0f, 0.05f) << "stopped at the right end";
  EXPECT_EQ(m->CoverDirection(), 1);

  // Straight back leaves it, and it is not taken again while still touching it.
  Run(m, 0.05f, [&] { m->InputMovement(Move({0, 0, -1}, kRunMagnitude)); });
  EXPECT_FALSE(m->IsInCover());
  EXPECT_EQ(messages->Count("OnLeaveCover"), 1);
  Run(m, 0.3f);
  EXPECT_FALSE(m->IsInCover());
  EXPECT_FALSE(m->IsCrouching());
}

TEST_F(MotorScene, LeaveAndForcedTakeCover) {
  Cover* tall = MakeCover({0, 0, 3}, 4, 2, 0.5f);
  CharacterMotor* m = Character({0, 0, 1.8f});  // 0.6 m from the face, not touching it
  Run(m, 0.2f);
  EXPECT_FALSE(m->IsInCover()) << "a cover out of contact is not taken by itself";

  m->InputImmediateCoverSearch();
  EXPECT_EQ(m->PotentialCover(), tall) << "the search is immediate";
  m->InputTakeCover();
  Run(m, 0.6f);
  ASSERT_TRUE(m->IsInCover());
  EXPECT_TRUE(m->IsInTallCover());
  EXPECT_FALSE(m->IsCrouching()) << "stands behind a tall cover";
  EXPECT_NEAR(m->transform()->position().z, 2.75f - 0.35f, 0.05f) << "pulled to the face";

  m->InputStandLeft();
  Run(m, 2.0f);
  EXPECT_NEAR(m->transform()->position().x, -2.0f, 0.05f) << "at the left corner stance";
  EXPECT_EQ(m->CoverDirection(), -1);

  m->InputLeaveCover();
  Run(m, 0.1f);
  EXPECT_FALSE(m->IsInCover());
  EXPECT_EQ(Messages(m)->Count("OnLeaveCover"), 1);

  // Too far: nothing to take.
  CharacterMotor* far = Character({10, 0, 0}, 0, "Far");
  far->InputTakeCover();
  Run(far, 0.2f);
  EXPECT_FALSE(far->IsInCover());
}

TEST_F(MotorScene, CoverContinuesIntoItsNeighbour) {
  Cover* a = MakeCover({0, 0, 3}, 2, 1, 0.5f);
  Cover* b = MakeCover({2, 0, 3}, 2, 1, 0.5f);
  Cover::LinkAdjacentCovers();
  ASSERT_EQ(a->RightAdjacent.get(), b);
  CharacterMotor* m = Character({0, 0, 2.3f});
  m->InputTakeCover();
  Run(m, 0.3f);
  ASSERT_EQ(m->CurrentCover(), a);
  // Behind a low cover the gait is a walk, and CoverSpeed slows it further: 0.9 m/s.
  Run(m, 4.0f, [&] { m->InputMovement(Move({1, 0, 0}, kRunMagnitude)); });
  EXPECT_EQ(m->CurrentCover(), b);
  EXPECT_NEAR(m->transform()->position().x, 3.0f, 0.05f) << "stops at the far end of the neighbour";
}

TEST_F(MotorScene, RollJumpAndVaultRunForTheirDurations) {
  CharacterMotor* roller = Character({0, 0, 0});
  roller->InputRoll(90.0f);
  Run(roller, 0.3f);
  EXPECT_TRUE(roller->IsRolling());
  Run(roller, 0.3f);
  EXPECT_FALSE(roller->IsRolling());
  EXPECT_NEAR(roller->transform()->position().x, roller->RollSpeed * roller->RollDuration, 0.05f);
  EXPECT_NEAR(HorizontalAngle(roller->Forward()), 90.0f, 1.0f) << "faces the roll";

  CharacterMotor* jumper = Character({10, 0, 0}, 0, "Jumper");
  jumper->InputJump(0.0f);
  Run(jumper, 0.2f);
  EXPECT_TRUE(jumper->IsJumping());
  EXPECT_GT(jumper->transform()->position().y, 0.5f);
  Run(jumper, 1.0f);
  EXPECT_FALSE(jumper->IsJumping());
  EXPECT_NEAR(jumper->transform()->position().y, 0.0f, 1e-3f);
  EXPECT_GT(jumper->transform()->position().z, 2.0f) << "jumped forward";

  // Vault a low cover: it ends on the far side.
  Cover* low = MakeCover({20, 0, 3}, 4, 1, 0.5f);
  CharacterMotor* vaulter = Character({20, 0, 2.3f}, 0, "Vaulter");
  EXPECT_EQ(vaulter->FindClimbableCover(Vector3{0, 0, 1}), low);
  EXPECT_EQ(vaulter->FindClimbableCover(0.0f), low);
  EXPECT_EQ(vaulter->FindClimbableCover(Vector3{1, 0, 0}), nullptr) << "along the cover is no crossing";
  vaulter->InputClimbOrVault(low);
  Run(vaulter, 0.3f);
  EXPECT_TRUE(vaulter->IsVaulting());
  Run(vaulter, 0.4f);
  EXPECT_FALSE(vaulter->IsVaulting());
  EXPECT_GT(vaulter->transform()->position().z, 3.25f + 0.35f - 0.01f);
  EXPECT_NEAR(vaulter->transform()->position().y, 0.0f, 1e-3f);

  // Too tall to climb: nothing found, nothing started.
  Cover* wall = MakeCover({30, 0, 3}, 4, 3, 0.5f);
  CharacterMotor* climber = Character({30, 0, 2.3f}, 0, "Climber");
  EXPECT_EQ(climber->FindClimbableCover(0.0f), nullptr);
  climber->InputClimbOrVault(wall);
  Run(climber, 0.1f);
  EXPECT_FALSE(climber->IsClimbing());
}

TEST_F(MotorScene, FreeToMoveSeesWallsAndCoversButNotCharacters) {
  Box("Wall", {2, 1, 0}, {0.2f, 2, 4});
  MakeCover({0, 0, -2}, 4, 0.4f, 0.5f);  // a low cover: blocks at knee height only
  CharacterMotor* m = Character({1.2f, 0, 0});
  Character({0, 0, 1.0f}, 0, "Bystander");
  struct Case {
    Vector3 direction;
    float distance, height;
    bool free;
  } cases[] = {
      {{1, 0, 0}, 0.5f, 0.5f, false},   // the wall is 0.35 away from the capsule
      {{1, 0, 0}, 0.3f, 0.5f, true},    // not reached
      {{-1, 0, 0}, 0.5f, 0.5f, true},   // away from it
      {{0, 0, 1}, 0.5f, 0.5f, true},    // a character is no obstacle
      {{0, 0, -1}, 1.5f, 0.25f, false}, // the low cover at knee height
      {{0, 0, -1}, 1.5f, 0.8f, true},   // above it
      {{0, 0, 0}, 0.5f, 0.5f, true},    // no direction
  };
  for (const Case& c : cases)
    EXPECT_EQ(m->IsFreeToMove(c.direction, c.distance, c.height), c.free)
        << c.direction.x << "," << c.direction.z << " over " << c.distance << " at " << c.height;
}

TEST_F(MotorScene, TurnsTowardTheBodyTargetAtItsSpeed) {
  CharacterMotor* m = Character({0, 0, 0});
  m->TurnSpeed = 180.0f;
  Run(m, 0.25f, [&] { m->SetBodyTarget({10, 0, 0}); });
  EXPECT_NEAR(HorizontalAngle(m->Forward()), 45.0f, 1.0f);
  Run(m, 0.5f, [&] { m->SetBodyTarget({10, 0, 0}); });
  EXPECT_NEAR(HorizontalAngle(m->Forward()), 90.0f, 1e-3f);
  // Without a target, the body turns to where it moves.
  Run(m, 2.0f, [&] { m->InputMovement(Move({0, 0, -1}, kRunMagnitude)); });
  EXPECT_NEAR(std::fabs(HorizontalAngle(m->Forward())), 180.0f, 1e-3f);
  EXPECT_NEAR(m->MovementDirection().z, -1.0f, 1e-3f);
}

TEST_F(MotorScene, MinimumDurationKeepsAShortOrderGoing) {
  CharacterMotor* m = Character({0, 0, 0});
  m->InputMovement({Vector3{0, 0, 1}, kRunMagnitude, 0.5f});
  Run(m, 1.0f);
  EXPECT_NEAR(m->transform()->position().z, 1.5f, 0.06f) << "moved for half a second without repeats";
}

}  // namespace
}  // namespace redoubt::kit
