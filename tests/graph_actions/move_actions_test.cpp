// The movement actions: their declarations and defaults, moving along a direction (what counts as
// covered), arrival, keeping a distance, random destinations and the approach of a position.

#include <gtest/gtest.h>

#include "action_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::Declaration;
using testing::IsRunning;

// Drives the movement nodes frame by frame and reads the orders they give from self_->calls.
// Parameters are set between Make and Enter, and Approach is also given new ones while it runs;
// each Update stands for one frame. The tests move the character by hand between updates, which is
// how distance covered and arrival are staged. Call counters run on from one node to the next
// within a test unless it clears them.
TEST(MoveDeclarations, EveryMovementClassIsDeclaredAsTheGraphsExpect) {
  for (const Declaration& d : std::vector<Declaration>{
           {"Approach", "Move", "Done", "", "AFC"},
           {"Move", "Move", "Done", "", "AFC"},
           {"MoveTowards", "Move", "Done", "", "AFC"},
           {"MoveDistanceFrom", "Move", "Done", "", "AFC"},
           {"MoveFrom", "Move", "Done", "", "AFC"},
           {"MoveTo", "Move", "Done", "", "AFC"},
           {"MaintainDistance", "Move", "", "", "AFC"},
           {"MoveToRandomAgainst", "Move", "Done", "", "AFC"},
           {"MoveToRandomFrom", "Move", "Done", "Failure", "AFC"},
           {"FollowWaypoints", "Complex", "", "None", "AFC"},
           {"Search", "Complex", "Done", "", "C"},
       })
    testing::ExpectDeclared(d);
}

class MoveActions : public ActionTest {};

TEST_F(MoveActions, DefaultsAreWalkingOneMetreForwardWithoutFacing) {
  Make("Move");
  EXPECT_EQ(Get("Direction").Type, ValueType::RelativeDirection);
  EXPECT_EQ(Get("Direction").Direction(), 0);
  EXPECT_EQ(Get("Speed").Type, ValueType::Speed);
  // Setting 0 is walking. In the tests below it reaches the character as 0.5, setting 1 as 1.0 and
  // setting 2 as 2.0.
  EXPECT_EQ(Get("Speed").Speed(), 0);
  EXPECT_EQ(Get("Distance").Float(), 1.0f);
  EXPECT_EQ(Get("Facing").Type, ValueType::Facing);
  Make("MoveToRandomAgainst");
  // The ID is the negated enumerator, so the default refers to the built-in view distance instead
  // of a number of its own.
  EXPECT_EQ(Get("SightDistance").ID, -static_cast<int>(BuiltinValue::ViewDistance));
  EXPECT_TRUE(Get("MaintainSight").Bool());
  Make("MoveToRandomFrom");
  EXPECT_EQ(Get("Speed").Speed(), 1) << "runs away by default";
}

// Covered counts only the distance made along the direction; the direction's length never counts.
TEST_F(MoveActions, MovingByDirectionCountsOnlyTheDistanceMadeAlongIt) {
  struct Case {
    const char* name;
    Value direction;
    float distance;
    Vector3 step;  // how the character moves each frame
    int framesToDone;
  };
  const Value backward = Value::Enum(ValueType::RelativeDirection, 4);
  for (const Case& c : std::vector<Case>{
           {"backward 2 m, straight", backward, 2, {0, 0, -0.5f}, 4},
           {"backward 2 m, drifting sideways", backward, 2, {1.0f, 0, -0.5f}, 4},
           {"a long vector walks no farther than a unit one", Value(Vector3{0, 0, 5}), 2, {0, 0, 0.5f}, 4},
       }) {
    SCOPED_TRACE(c.name);
    // The case before leaves the character where it walked to, so each one starts again from the
    // origin.
    self_->SetPosition({});
    Make("Move");
    Set("Direction", c.direction);
    Set("Distance", Value(c.distance));
    Enter();
    int frames = 0;
    AIResult r;
    // The step follows the update, so a move shows one frame later: updates 1 to 4 each lead to
    // 0.5 m, and the fifth sees 2 m and finishes. The drifting case goes about 1.12 m a frame and
    // would end after two steps if the whole path counted. The cap of 20 frames keeps a node that
    // never finishes from hanging the test.
    do {
      r = Update();
      if (IsRunning(r)) self_->SetPosition(self_->Position() + c.step);
      ++frames;
    } while (IsRunning(r) && frames < 20);
    EXPECT_EQ(r.Type, AIResultType::Finish);
    EXPECT_EQ(frames, c.framesToDone + 1) << "the distance made shows in the update after the move";
    // The vector of length 5 must arrive here as a unit direction; the speed travels separately as
    // the magnitude.
    EXPECT_NEAR(self_->calls.lastMovement.Direction.magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(self_->calls.lastMovement.Magnitude, 0.5f);
  }
}

TEST_F(MoveActions, TowardsAndFromMoveAlongTheUnitDirectionToThePosition) {
  self_->SetPosition({0, 0, 0});
  Make("MoveTowards");
  Set("Position", Value(Vector3{3, 0, 4}));
  Set("Speed", testing::SpeedValueForTest(2));
  Enter();
  EXPECT_TRUE(IsRunning(Update()));
  // The offset (3, 0, 4) is 5 m long, which gives 0.6 and 0.8. MoveFrom below uses the same offset
  // with the sign turned.
  EXPECT_NEAR(self_->calls.lastMovement.Direction.x, 0.6f, 1e-5f);
  EXPECT_NEAR(self_->calls.lastMovement.Direction.z, 0.8f, 1e-5f);
  EXPECT_EQ(self_->calls.lastMovement.Magnitude, 2.0f);

  Make("MoveFrom");
  Set("Position", Value(Vector3{3, 0, 4}));
  Enter();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(IsRunning(Update())) << "MoveFrom never ends by itself";
  EXPECT_NEAR(self_->calls.lastMovement.Direction.x, -0.6f, 1e-5f);

  Make("MoveTowards");
  // The target is the character's own place. A zero offset has to give a zero direction, not a
  // division by its length.
  Set("Position", Value(Vector3{0, 0, 0}));
  Enter();
  Update();
  EXPECT_EQ(self_->calls.lastMovement.Direction.magnitude(), 0.0f) << "at the position there is no direction";
}

TEST_F(MoveActions, MoveToIsDoneOnArrival) {
  struct Case {
    Vector3 destination;
    bool arrived;
  };
  // Arrival has separate bounds across the ground and in height: less than 0.3 m on the level,
  // where 0.3 itself is too far, and up to 1.0 m in height, where 1.0 itself still counts.
  for (const Case& c : std::vector<Case>{
           {{0.29f, 0, 0}, true},
           {{0.3f, 0, 0}, false},
           {{0, 1.0f, 0.1f}, true},
           {{0, 1.01f, 0.1f}, false},
       }) {
    Make("MoveTo");
    Set("Position", Value(c.destination));
    Set("Speed", testing::SpeedValueForTest(1));
    Enter();
    const AIResult r = Update();
    EXPECT_EQ(r.Type, c.arrived ? AIResultType::Finish : AIResultType::Hold)
        << c.destination.x << " " << c.destination.y;
    // Holds for the arrived cases too. The very first case is one of them, so the order to move is
    // given even when the character is already there.
    EXPECT_EQ(self_->calls.moveSpeed, 1.0f);
  }
}

TEST_F(MoveActions, MaintainDistanceChargesFollowsBacksAwayOrStands) {
  struct Case {
    float distance;
    int moveTo, movement;
    float speed;
  };
  for (const Case& c : std::vector<Case>{
           {7.0f, 1, 0, 2.0f},  // beyond ChargeDistance 6: sprint at it
           {6.0f, 1, 0, 1.0f},  // at ChargeDistance: follow
           {2.5f, 0, 0, 0.0f},  // exactly MaxDistance: stand
           {1.0f, 0, 0, 0.0f},  // exactly MinDistance: stand
           {0.5f, 0, 1, 0.5f},  // closer than MinDistance 1: back away walking
       }) {
    SCOPED_TRACE(c.distance);
    // Clears the counters, which would otherwise add up over the cases and spoil the expected 0
    // and 1.
    self_->calls = {};
    Make("MaintainDistance");
    Set("Position", Value(Vector3{0, 0, c.distance}));
    Enter();
    EXPECT_TRUE(IsRunning(Update()));
    EXPECT_EQ(self_->calls.moveTo, c.moveTo);
    EXPECT_EQ(self_->calls.movement, c.movement);
    // Speed is compared just where an order was given, so the 0.0 in the standing rows is never
    // checked.
    if (c.moveTo) {
      EXPECT_EQ(self_->calls.moveSpeed, c.speed);
    }
    if (c.movement) {
      EXPECT_EQ(self_->calls.lastMovement.Magnitude, c.speed);
      // The target lies along +z, so backing away points to -z.
      EXPECT_NEAR(self_->calls.lastMovement.Direction.z, -1.0f, 1e-5f);
    }
  }
}

// Without a navigation mesh no candidate has standable ground, so every attempt fails.
TEST_F(MoveActions, RandomMovesWithoutAnyDestination) {
  self_->SetPosition({4, 0, 2});
  Make("MoveToRandomAgainst");
  Enter();
  EXPECT_EQ(Update().Type, AIResultType::Finish) << "keeps its own position and is done at once";
  Make("MoveToRandomFrom");
  Enter();
  // The same lack of a destination ends differently here: this action declares a Failure outcome,
  // MoveToRandomAgainst none.
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  EXPECT_EQ(self_->calls.moveTo, 1) << "only the first action moved (to where it stands)";
}

TEST_F(MoveActions, ApproachWithoutCoverWalksStraightAndStopsWithinStopDistance) {
  Make("Approach");
  Set("Position", Value(Vector3{0, 0, 10}));
  Set("StopDistance", Value(1.0f));
  Enter();
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{0, 0, 10}));
  EXPECT_EQ(self_->calls.moveSpeed, 1.0f) << "farther than WalkDistance 6: runs";
  self_->SetPosition({0, 0, 5});
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.moveSpeed, 0.5f) << "within WalkDistance: walks";

  // A target that moved by less than 0.5 m keeps the approach point.
  Set("Position", Value(Vector3{0.4f, 0, 10}));
  // The shift is 0.4 m, so the old point stands although the parameter has changed.
  Update();
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{0, 0, 10}));
  // Measured from the point kept, (0, 0, 10), and not from the last parameter, which is just 0.1 m
  // away. A shift of exactly 0.5 m already counts.
  Set("Position", Value(Vector3{0.5f, 0, 10}));
  Update();
  EXPECT_EQ(self_->calls.moveTarget, (Vector3{0.5f, 0, 10}));

  self_->SetPosition({0.5f, 0, 8.85f});
  EXPECT_TRUE(IsRunning(Update())) << "1.15 m away: not yet";
  // The x matches the target's, so the distance is 10 - 8.95 = 1.05 m, under the bound of 1.1.
  self_->SetPosition({0.5f, 0, 8.95f});
  EXPECT_EQ(Update().Type, AIResultType::Finish) << "within StopDistance + 0.1";
}

// The position lies behind a cover (on its users' side); the character comes from beyond it. It goes
// round the open end nearer to it, to a point 3 m out along the cover, and from there to the
// position.
TEST_F(MoveActions, ApproachGoesRoundTheOpenEndOfACoverAtThePosition) {
  Floor();
  kit::Cover* cover = CoverAt("Cover", {0, 0, 5});
  // Builds once the floor and the cover stand, so that the way round is found with the cover in
  // place.
  Build();
  self_->SetPosition({0.5f, 0, 15});
  const Vector3 hider{0, 0, 4.3f};
  Make("Approach");
  Set("Position", Value(hider));
  Enter();
  EXPECT_TRUE(IsRunning(Update()));
  const Vector3 aside = self_->calls.moveTarget;
  // The right corner is at x = 1, and 3 m more makes 4. From x = 0.5 that end is 0.5 m off
  // sideways, the left one 1.5 m.
  EXPECT_NEAR(aside.x, 4.0f, 0.3f) << "the right end is nearer: 3 m past it";
  EXPECT_NEAR(aside.z, cover->RightCorner(0, 0).z, 0.3f);

  cover->OpenRight = false;  // only the left end is open, and it is the farther one: no way round
  Make("Approach");
  Set("Position", Value(hider));
  Enter();
  Update();
  // With no way round, the approach falls back to the straight walk to the position.
  EXPECT_EQ(self_->calls.moveTarget, hider);

  cover->OpenRight = true;
  // A fresh node is needed, as the one before has already settled on the straight way.
  Make("Approach");
  Set("Position", Value(hider));
  Enter();
  Update();
  // Being 0.4 m from the point beside the end is near enough to count as having reached it.
  self_->SetPosition(aside + Vector3{0, 0, 0.4f});
  EXPECT_TRUE(IsRunning(Update())) << "beside the end: on to the position itself";
  // The update before notices that the point is reached; the target is read after one more, when
  // the order for the position itself has been given.
  Update();
  EXPECT_EQ(self_->calls.moveTarget, hider);
}

}  // namespace
}  // namespace redoubt::ai
