// Rolls and turns: the roll is asked for until the character rolls and is over when it stops; a
// roll away from a position with every way blocked is done at once; turns succeed once the body
// looks the right way.

#include <gtest/gtest.h>

#include "action_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::IsRunning;

TEST(RollAimDeclarations, RollsTurnsAimAndCrouch) {
  for (const testing::Declaration& d : std::vector<testing::Declaration>{
           {"Roll", "Roll", "Done", "", ""},
           {"RollTowards", "Roll", "Done", "", ""},
           {"RollFrom", "Roll", "Done", "", ""},
           {"Turn", "Aim", "Done", "", "MC"},
           {"TurnTowards", "Aim", "Done", "", "MC"},
           {"TurnFrom", "Aim", "Done", "", "MC"},
           {"Aim", "Aim", "", "", "MC"},
           {"Crouch", "", "", "", "MAF"},
       })
    testing::ExpectDeclared(d);
}

class RollAimActions : public ActionTest {};

TEST_F(RollAimActions, RollIsAskedForUntilItStartsAndDoneWhenItEnds) {
  Make("Roll");
  Set("Direction", Value::Enum(ValueType::RelativeDirection, 2));  // right: +x for a character facing +z
  Enter();
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.roll, 2) << "asked again while the motor has not started it";
  EXPECT_NEAR(self_->calls.rollAngle, 90.0f, 1e-3f);
  self_->rolling = true;
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.roll, 2);
  self_->rolling = false;
  EXPECT_EQ(Update().Type, AIResultType::Finish);
}

TEST_F(RollAimActions, RollTowardsAndFromTakeTheAngleOnEntry) {
  Make("RollTowards");
  Set("Position", Value(Vector3{-5, 0, 0}));
  Enter();
  Update();
  EXPECT_NEAR(self_->calls.rollAngle, -90.0f, 1e-3f);
}

// There is no navigation mesh: every direction is blocked.
TEST_F(RollAimActions, RollFromWithEveryWayBlockedIsDoneWithoutRolling) {
  Make("RollFrom");
  Set("Position", Value(Vector3{0, 0, 3}));
  Enter();
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_EQ(self_->calls.roll, 0);
}

TEST_F(RollAimActions, TurnSucceedsOnceTheBodyLooksThatWay) {
  struct Case {
    const char* action;
    const char* field;
    Value value;
    Vector3 bodyLook;
    bool done;
    Vector3 look;  // where it asks to look when not done
  };
  for (const Case& c : std::vector<Case>{
           {"Turn", "Direction", Value::Enum(ValueType::RelativeDirection, 0), {0, 0, 1}, true, {}},
           {"Turn", "Direction", Value(Vector3{1, 0, 0}), {0, 0, 1}, false, {100, 0, 0}},
           {"Turn", "Direction", Value(Vector3{30, 0, 0}), {0, 0, 1}, false, {100, 0, 0}},
           {"TurnTowards", "Position", Value(Vector3{0, 0, -7}), {0, 0, 1}, false, {0, 0, -100}},
           {"TurnTowards", "Position", Value(Vector3{0.05f, 0, 7}), {0, 0, 1}, true, {}},
           {"TurnFrom", "Position", Value(Vector3{0, 0, -7}), {0, 0, 3}, true, {}},
       }) {
    SCOPED_TRACE(c.action);
    self_->calls = {};
    self_->bodyLook = c.bodyLook;
    Make(c.action);
    Set(c.field, c.value);
    const AIResult r = Update();
    if (c.done) {
      EXPECT_EQ(r.Type, AIResultType::Success);
      EXPECT_TRUE(r.CanHold) << "it may hold";
      EXPECT_EQ(self_->calls.look, 0);
    } else {
      EXPECT_TRUE(IsRunning(r));
      EXPECT_NEAR(Vector3::Distance(self_->calls.look_, c.look), 0.0f, 1e-3f);
    }
  }
}

TEST_F(RollAimActions, AimAndCrouchRunForAsLongAsTheNodeIsCurrent) {
  Make("Aim");
  Set("Target", Value(Vector3{1, 2, 3}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.aim, 3);
  EXPECT_EQ(self_->calls.aimAt, (Vector3{1, 2, 3}));
  Make("Crouch");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.crouch, 3);
}

}  // namespace
}  // namespace redoubt::ai
