// AI movement: orders by message, the reports it sends back (once per change), arrival,
// unreachable destinations, flight and circling when the way is blocked.

#include "actor_fixture.h"

#include "actors/ai_movement.h"

namespace redoubt::testing {
namespace {

// Soldiers standing in a loaded yard are ordered about, and the movement component on them is
// checked for its mode, its paths and the reports it sends back. Each test loads the yard, with
// walls where the way must be blocked, then makes a soldier and sends it an order as a message.
// Time is advanced either by whole frames or by stepping the component alone. Results are read
// from the component, from the motor it feeds and from a log of the messages received.
class Movement : public ActorYard {
 protected:
  AIMovement* Mover(const char* name, Vector3 feet, int side = 1) {
    return Soldier<AIMovement>(name, feet, side)->gameObject()->GetComponent<AIMovement>();
  }
  // The order goes through SendMessage with the position held in a Variant, so the message names
  // are tested along with the behaviour.
  static void Order(AIMovement* m, const char* message, Vector3 argument) {
    m->gameObject()->SendMessage(message, Variant(argument));
  }
};

TEST_F(Movement, ARunIsReportedOnceAtItsStartAndOnceAtItsEnd) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToRunTo", {0, 0, 5});
  // Five metres in 4 s needs an average of only 1.25 m/s; the time left over is spent standing,
  // which would expose a stop notice repeated in each frame.
  Run(4.0f);
  AIMessages* log = Messages(m);
  EXPECT_EQ(m->CurrentMode(), AIMovement::Mode::none) << "arrived";
  EXPECT_LT(Vector3::Distance(At(m), {0, 0, 5}), 1e-3f);
  EXPECT_EQ(log->Count("OnMoving"), 1);
  EXPECT_EQ(log->Count("OnStopMoving"), 1) << "a notice of the change, not one per frame standing";
  EXPECT_GE(log->Count("OnWalkDirection"), 1);
  EXPECT_NEAR(log->lastDirection.z, 1.0f, 0.05f);
}

TEST_F(Movement, ASecondDestinationNearTheFirstKeepsTheFirstAndItsPath) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToRunTo", {0, 0, 8});
  // The count is taken after the first order, so that order's path is part of the baseline. No
  // frame runs in this test, so a new path has to be computed within the order itself.
  const int paths = m->_pathComputations;
  // Only 0.2 m from the first destination: the old one stays exactly as it was, not moved to the
  // new spot. The order below is 3 m off and gets a path of its own.
  Order(m, "ToRunTo", {0.2f, 0, 8});
  EXPECT_EQ(m->Destination(), Vector3(0, 0, 8));
  EXPECT_EQ(m->_pathComputations, paths);
  Order(m, "ToWalkTo", {3, 0, 8});
  EXPECT_EQ(m->Destination(), Vector3(3, 0, 8));
  EXPECT_EQ(m->_pathComputations, paths + 1);
}

TEST_F(Movement, AnUnreachableDestinationIsReportedOncePerPath) {
  LoadYard(Wall("Ring", {0, 1.5f, 8}, {39, 3, 0.5f}));  // cuts the yard in two
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToRunTo", {0, 0, 14});
  Run(2.0f);
  AIMessages* log = Messages(m);
  // At least one report is required first, since the equality below would also hold with no report
  // and no path.
  ASSERT_GE(log->Count("OnPositionUnreachable"), 1);
  EXPECT_EQ(log->Count("OnPositionUnreachable"), m->_pathComputations);
  EXPECT_EQ(log->lastUnreachable, Vector3(0, 0, 14));

  // A reachable one is never reported.
  AIMovement* b = Mover("B", {5, 0, 0});
  Order(b, "ToRunTo", {5, 0, 5});
  Run(1.0f);
  EXPECT_EQ(Messages(b)->Count("OnPositionUnreachable"), 0);
}

TEST_F(Movement, SprintingFromANearThreatStartsWithARoll) {
  struct Case {
    float distance;
    bool rolls;
  };
  for (const Case c : {Case{1.5f, true}, Case{2.5f, false}}) {
    SCOPED_TRACE(c.distance);
    World::Reset();
    LoadYard();
    AIMovement* m = Mover("A", {0, 0, 0});
    Order(m, "ToSprintFrom", {0, 0, c.distance});
    // The roll is looked for after 0.05 s, while it is still under way. Both cases end in the same
    // mode, so only the motor tells them apart.
    Run(0.05f);
    EXPECT_EQ(m->gameObject()->GetComponent<kit::CharacterMotor>()->IsRolling(), c.rolls);
    EXPECT_EQ(m->CurrentMode(), AIMovement::Mode::fromPosition);
  }
}

TEST_F(Movement, MovingAwayAndCirclingUseMagnitudeOneWhateverTheOrder) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  auto* motor = m->gameObject()->GetComponent<kit::CharacterMotor>();
  for (const char* order : {"ToWalkFrom", "ToRunFrom", "ToKeepSprintingFrom"}) {
    SCOPED_TRACE(order);
    Order(m, order, {0, 0, 6});
    // Stepping the component alone leaves its latest input in the motor to be read. The threat is
    // at +Z, so away is -Z, and the bound of -0.9 allows about 25 degrees of deviation.
    m->Step(kDt);
    EXPECT_FLOAT_EQ(motor->Movement().Magnitude, 1.0f);
    EXPECT_LT(motor->Movement().Direction.z, -0.9f) << "away from the threat";
  }
  Order(m, "ToCircle", {0, 0, 6});
  m->Step(kDt);
  EXPECT_FLOAT_EQ(motor->Movement().Magnitude, 1.0f);
  // The absolute value accepts either side, because the side is drawn at random.
  EXPECT_NEAR(std::fabs(motor->Movement().Direction.x), 1.0f, 0.05f) << "across the line to the threat";
}

TEST_F(Movement, AShortFlightEndsAfterItsFrames) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToKeepSprintingFrom", {0, 0, 6});
  // Steps are made by hand to count them exactly: the flight is still on after two and over after
  // the third.
  for (int i = 0; i < 2; ++i) m->Step(kDt);
  EXPECT_EQ(m->CurrentMode(), AIMovement::Mode::fromPosition);
  m->Step(kDt);
  EXPECT_EQ(m->CurrentMode(), AIMovement::Mode::none);
}

TEST_F(Movement, AFlightBlockedOnEverySideFailsEveryFrameAndKeepsToItsSide) {
  // A pocket 1 m wide and open only toward the threat: too narrow for the body to step half a
  // metre either way.
  LoadYard(Wall("Left", {-0.7f, 1.5f, 0}, {0.4f, 3, 3}) + "," + Wall("Right", {0.7f, 1.5f, 0}, {0.4f, 3, 3}) + "," +
           Wall("Back", {0, 1.5f, -0.9f}, {1.8f, 3, 0.4f}));
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToRunFrom", {0, 0, 5});
  World::Frame(kDt);
  const int side = m->Side();
  // A side of 0 would let the check below pass without any side being held.
  ASSERT_NE(side, 0);
  bool keptSide = true;
  // Starts at 1 because the frame run above is the first of the 20, so the failures must equal the
  // whole number of frames.
  const int frames = 20;
  for (int i = 1; i < frames; ++i) {
    World::Frame(kDt);
    keptSide = keptSide && m->Side() == side;
  }
  EXPECT_EQ(Messages(m)->Count("OnMoveFromFail"), frames);
  EXPECT_TRUE(keptSide);
}

TEST_F(Movement, CirclingBlockedOnItsSideWaitsBeforeTurningRound) {
  LoadYard(Wall("Wall", {-1.0f, 1.5f, 0}, {0.5f, 3, 6}));
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToCircle", {0, 0, 6});
  m->_side = 1;  // toward the wall (the side is otherwise drawn at random)
  // The two runs bracket the turn: still on side 1 after 1.8 s, and by 2.4 s on side -1 and more
  // than 0.2 m along +X.
  Run(1.8f);
  EXPECT_LT(Vector3::Distance(At(m), {0, 0, 0}), 0.05f) << "stands while it waits";
  EXPECT_EQ(m->Side(), 1);
  Run(0.6f);
  EXPECT_EQ(m->Side(), -1);
  EXPECT_GT(At(m).x, 0.2f) << "then circles the other way";
  EXPECT_EQ(Messages(m)->Count("OnCircleFail"), 0) << "the other way was open";
}

TEST_F(Movement, ADeadMotorStopsEverything) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  Order(m, "ToRunTo", {0, 0, 10});
  Run(0.3f);
  ASSERT_TRUE(m->IsMoving());
  // Only the motor is told of the death; the movement has to drop its order by itself in the
  // frames that follow, and report the stop once.
  m->gameObject()->GetComponent<kit::CharacterMotor>()->Die();
  Run(0.5f);
  EXPECT_EQ(m->CurrentMode(), AIMovement::Mode::none);
  EXPECT_EQ(Messages(m)->Count("OnStopMoving"), 1);
}

TEST_F(Movement, TheMovementTakesSideSteppingOverFromTheActor) {
  LoadYard();
  AIMovement* m = Mover("A", {0, 0, 0});
  Run(0.1f);
  EXPECT_FALSE(m->gameObject()->GetComponent<Actor>()->AvoidOtherActors);
}

}  // namespace
}  // namespace redoubt::testing
