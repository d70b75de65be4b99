// Agents walking meshes: planning, steering, arrival, stop and resume, feedback from the owner,
// handles and repeatability.

#include "platform/engine/navigation/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/navigation/nav_test_levels.h"

namespace redoubt {
namespace {

using navtest::kWallEndZ;
using navtest::kWallHalfThickness;

// Drives nav mesh agents in fixed steps of 1/60 s and checks what they report after each one. An
// agent is made through the system, which returns an id, and Find turns that id into the agent.
// SetDestination only records a request; the next Step plans the path and then moves the agent, so
// most tests step once before they read path or distance. Owner feedback such as Stop, Warp and
// SetNextPosition acts on the agent between steps. The fixture gives each test one fresh mesh and
// system, and tests that need another level build their own.
constexpr float kDt = 1.0f / 60.0f;

float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class AgentInRoom : public ::testing::Test {
 protected:
  // Must stay declared above `agents`: members are constructed in declaration order, and the
  // system is built from this mesh.
  NavMesh mesh = navtest::BuiltMesh(navtest::RoomWithWall());
  NavAgentSystem agents{mesh};

  NavAgentCore& Make(Vector3 at, NavAgentParams params = {}) {
    NavAgentCore* a = agents.Find(agents.CreateAgent(at, params));
    EXPECT_NE(a, nullptr);
    return *a;
  }
  // Steps until `done` holds or `seconds` pass; returns the steps taken.
  template <class Done>
  int StepUntil(float seconds, Done done) {
    int steps = 0;
    // `done` is asked before each step, so it sees the state left by the previous one, and a
    // condition that already holds costs no step. The cast drops any fraction, so rounding in the
    // division can make a run one step short.
    for (; steps < static_cast<int>(seconds / kDt) && !done(); ++steps) agents.Step(kDt);
    return steps;
  }
};

TEST_F(AgentInRoom, PathIsPendingUntilTheNextStep) {
  NavAgentCore& a = Make({-5, 0, -5});
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  ASSERT_TRUE(a.SetDestination({5, 0, -5}));
  EXPECT_TRUE(a.pathPending());
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f) << "still the previous (empty) path";
  EXPECT_EQ(a.destination(), (Vector3{5, 0, -5}));

  // With a step of zero the path still starts exactly at (-5, 0, -5), so it can be compared corner
  // by corner with a direct query from there.
  agents.Step(0.0f);  // plans, moves nothing
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(a.nextPosition().x, -5.0f, 1e-4f);

  // The agent reports the same path the mesh gives.
  NavMeshPath expected, reported;
  ASSERT_TRUE(mesh.CalculatePath({-5, 0, -5}, {5, 0, -5}, expected));
  ASSERT_TRUE(a.CopyPath(reported));
  ASSERT_EQ(reported.cornerCount(), expected.cornerCount());
  for (int i = 0; i < expected.cornerCount(); ++i)
    EXPECT_LT(Vector3::Distance(reported.corners()[i], expected.corners()[i]), 1e-3f) << i;
  EXPECT_NEAR(a.remainingDistance(), expected.length(), 1e-3f);
  // Corner 0 is the start itself, so the first point to steer for is corner 1.
  EXPECT_LT(Vector3::Distance(a.steeringTarget(), expected.corners()[1]), 1e-3f);
}

TEST_F(AgentInRoom, WalksRoundTheWallAndArrivesWithinItsStoppingDistance) {
  NavAgentParams p;
  p.stoppingDistance = 0.5f;
  NavAgentCore& a = Make({-5, 0, -5}, p);
  ASSERT_TRUE(a.SetDestination({5, 0, -5}));
  // Needed before the loop: until a path is planned the remaining distance is 0 and the agent
  // stands still, which the arrival condition below would take for arrival at once.
  agents.Step(kDt);
  const float pathLength = a.remainingDistance();

  Vector3 previousVelocity = a.velocity();
  float maxSpeed = 0.0f;
  int steps = StepUntil(30.0f, [&] {
    // Never inside the wall or its clearance, never faster than the speed, never a jump in
    // velocity larger than the acceleration allows.
    Vector3 at = a.nextPosition();
    // Both parts must hold to be a violation: close to the wall's plane in x and not yet past its
    // end in z. Beyond the end, crossing x = 0 is how the agent gets round.
    EXPECT_FALSE(std::fabs(at.x) < kWallHalfThickness + 0.3f && at.z < kWallEndZ + 0.3f) << at.x << ", " << at.z;
    maxSpeed = std::fmax(maxSpeed, Horizontal(a.velocity()));
    EXPECT_LE(Horizontal(a.velocity()), a.speed() + 1e-3f);
    EXPECT_LE(Horizontal(a.velocity() - previousVelocity), a.acceleration() * kDt + 1e-3f);
    EXPECT_LE(a.remainingDistance(), pathLength + 0.5f);
    previousVelocity = a.velocity();
    // Distance alone is not arrival, as an agent can come within 0.5 m while still braking; it
    // must also have stopped.
    return a.remainingDistance() <= a.stoppingDistance() && Horizontal(a.velocity()) < 1e-3f;
  });
  // StepUntil returns its full step count when time runs out, so a smaller count means the
  // condition ended the loop.
  EXPECT_LT(steps, static_cast<int>(30.0f / kDt)) << "did not arrive";
  EXPECT_NEAR(maxSpeed, a.speed(), 1e-3f);
  // It took about as long as walking the path at full speed, plus speeding up and braking.
  EXPECT_GT(steps * kDt, pathLength / a.speed());
  EXPECT_LT(steps * kDt, pathLength / a.speed() + 2.0f);
  EXPECT_LE(Vector3::Distance(a.nextPosition(), a.destination()), a.stoppingDistance() + 1e-3f);
  EXPECT_TRUE(a.hasPath()) << "an arrived agent keeps its path";
  // The wall lies around x = 0 and the walk began at x = -5, so a positive x means the agent ended
  // on the far side.
  EXPECT_GT(a.nextPosition().x, 0.0f);

  // Standing still after arrival.
  Vector3 at = a.nextPosition();
  for (int i = 0; i < 30; ++i) agents.Step(kDt);
  EXPECT_EQ(a.nextPosition(), at);
}

TEST_F(AgentInRoom, ZeroStoppingDistanceEndsExactlyOnTheDestinationWithoutOvershoot) {
  // The first round's agent stays in the system, standing on the goal, and the second must still
  // end on that same point.
  for (bool braking : {true, false}) {
    NavAgentParams p;
    p.autoBraking = braking;
    NavAgentCore& a = Make({-5, 0, 5}, p);
    ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
    float closest = 1e9f;
    // The condition is never true, so the full 10 s run. The 3 m walk takes far less, which leaves
    // time for an overshoot or a drift after arrival to show.
    StepUntil(10.0f, [&] {
      closest = std::fmin(closest, a.remainingDistance());
      return false;
    });
    EXPECT_NEAR(a.nextPosition().z, 8.0f, 1e-3f) << braking;
    EXPECT_NEAR(a.remainingDistance(), 0.0f, 1e-3f) << braking;
    EXPECT_EQ(a.velocity(), Vector3{}) << braking;
  }
}

TEST(NavAgent, RemainingDistanceFollowsThePathOnLongWindingRoutes) {
  NavMesh slalom = navtest::BuiltMesh(navtest::Slalom());
  NavAgentSystem system(slalom);
  NavAgentCore* a = system.Find(system.CreateAgent({1, 0, 0}));
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->SetDestination({39, 0, 0}));
  NavMeshPath check;
  for (int frame = 0; frame < 600; ++frame) {
    system.Step(kDt);
    // Compares once a second over 10 s: frames 0, 60 and so on up to 540. The step comes first, so
    // frame 0 already has a path.
    if (frame % 60 != 0) continue;
    // The distance along the corners ahead, as a fresh query from here measures it.
    ASSERT_TRUE(slalom.CalculatePath(a->nextPosition(), a->destination(), check));
    // The tolerance is 5% of the length plus 10 cm, so 20 m ahead allows 1.1 m. The fixed part
    // keeps the bound usable as the length nears zero.
    EXPECT_NEAR(a->remainingDistance(), check.length(), 0.05f * check.length() + 0.1f) << "frame " << frame;
  }
}

TEST_F(AgentInRoom, StopBrakesAndKeepsThePathResumeCarriesOn) {
  NavAgentCore& a = Make({-5, 0, -5});
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  StepUntil(1.0f, [] { return false; });
  ASSERT_GT(Horizontal(a.velocity()), 3.0f);

  a.Stop();
  EXPECT_TRUE(a.isStopped());
  // The time to brake from full speed to zero at the agent's acceleration; the extra 0.1 s below
  // covers rounding to whole steps.
  const float brakingTime = a.speed() / a.acceleration();
  StepUntil(brakingTime + 0.1f, [] { return false; });
  EXPECT_EQ(a.velocity(), Vector3{});
  const Vector3 stoppedAt = a.nextPosition();
  StepUntil(1.0f, [] { return false; });
  EXPECT_EQ(a.nextPosition(), stoppedAt);
  EXPECT_TRUE(a.hasPath());
  // The goal is 13 m from the start and little over a second was walked, so a distance near zero
  // here would mean the path was lost.
  EXPECT_GT(a.remainingDistance(), 1.0f);

  a.Resume();
  StepUntil(10.0f, [&] { return a.remainingDistance() <= 1e-3f; });
  EXPECT_NEAR(a.nextPosition().z, 8.0f, 1e-3f);
}

TEST_F(AgentInRoom, RepeatingTheDestinationKeepsThePathAChangeReplans) {
  NavAgentCore& a = Make({-5, 0, -5});
  ASSERT_TRUE(a.SetDestination({5, 0, -5}));
  agents.Step(kDt);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(a.SetDestination({5, 0, -5}));
    EXPECT_FALSE(a.pathPending());
    agents.Step(kDt);
  }
  const float before = a.remainingDistance();
  ASSERT_TRUE(a.SetDestination({-5, 0, 5}));
  EXPECT_TRUE(a.pathPending());
  EXPECT_EQ(a.remainingDistance(), before) << "the old path is reported until the new one is ready";
  agents.Step(kDt);
  EXPECT_FALSE(a.pathPending());
  // The new goal is 10 m from the start. The twelve steps taken so far cover at most 0.7 m at the
  // default 3.5 m/s, so a direct path stays under 11.
  EXPECT_LT(a.remainingDistance(), 11.0f);
}

TEST_F(AgentInRoom, ResetPathBrakesToAHaltWithoutADestination) {
  NavAgentCore& a = Make({-5, 0, -5});
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  StepUntil(1.0f, [] { return false; });
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.pathPending());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  // With no destination left, the agent's own position is reported in its place.
  EXPECT_EQ(a.destination(), a.nextPosition());
  StepUntil(1.0f, [] { return false; });
  EXPECT_EQ(a.velocity(), Vector3{});
}

TEST(NavAgent, AgentOnAnIslandWalksToTheNearestReachablePointOfAnUnreachableDestination) {
  NavMesh mesh = navtest::BuiltMesh(navtest::TwoIslands());
  NavAgentSystem agents(mesh);
  NavAgentCore* a = agents.Find(agents.CreateAgent({-5, 0, 0}));
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  for (int i = 0; i < 600; ++i) agents.Step(kDt);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(a->destination().x, -0.4f, 0.25f) << "the destination reads as the reachable end";
  // Compared with the destination as reported, not with the x = 6 that was asked for: planning has
  // replaced it with the reachable end.
  EXPECT_NEAR(a->nextPosition().x, a->destination().x, 1e-3f);
  EXPECT_NEAR(a->remainingDistance(), 0.0f, 1e-3f);
}

TEST(NavAgent, DestinationNowhereNearTheMeshLeavesNoPath) {
  NavMesh mesh = navtest::BuiltMesh(navtest::RoomWithWall());
  NavAgentSystem agents(mesh);
  NavAgentCore* a = agents.Find(agents.CreateAgent({-5, 0, -5}));
  // Accepted although no mesh is near: the agent itself is on the mesh, and the failure only
  // appears once the next step tries to plan.
  ASSERT_TRUE(a->SetDestination({300, 0, 300}));
  agents.Step(kDt);
  EXPECT_FALSE(a->pathPending());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  // Asking again for the same place does not search again every frame.
  ASSERT_TRUE(a->SetDestination({300, 0, 300}));
  EXPECT_FALSE(a->pathPending());
}

TEST_F(AgentInRoom, TurnsTowardItsTravelAtItsAngularSpeed) {
  NavAgentParams p;
  p.angularSpeed = 90.0f;
  NavAgentCore& a = Make({-5, 0, 0}, p);  // faces +z
  ASSERT_TRUE(a.SetDestination({-5, 0, -8}));  // behind it
  agents.Step(kDt);
  // One step was taken above, so this completes about one second. A step turns 1.5 degrees, so the
  // tolerance of 2 below absorbs one step lost to rounding.
  StepUntil(1.0f - kDt, [] { return false; });
  // One second at 90 degrees per second: a quarter turn, whichever way round.
  float turned = Vector3::Angle(Vector3::forward(), a.rotation() * Vector3::forward());
  EXPECT_NEAR(turned, 90.0f, 2.0f);
  // The remaining quarter turn needs one more second; two leave room to finish and then hold the
  // heading.
  StepUntil(2.0f, [] { return false; });
  EXPECT_NEAR(Vector3::Angle(Vector3::back(), a.rotation() * Vector3::forward()), 0.0f, 0.5f);

  // The owner's own facing fed back is where turning goes on from.
  a.SetRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(Vector3::Angle(Vector3::right(), a.rotation() * Vector3::forward()), 0.0f, 0.01f);
}

TEST_F(AgentInRoom, OwnerMovingItselfDragsTheAgentAlongTheMesh) {
  NavAgentParams p;
  p.updatePosition = false;
  p.updateRotation = false;
  NavAgentCore& a = Make({-5, 0, -5}, p);
  EXPECT_FALSE(a.updatePosition());
  EXPECT_FALSE(a.updateRotation());

  // Walking on the floor: the simulated position takes the owner's, on the mesh surface.
  a.SetNextPosition({-4, 0.3f, -5});
  // The owner's height of 0.3 is not kept: the agent takes the x and z and settles on the mesh
  // surface.
  EXPECT_NEAR(a.nextPosition().x, -4.0f, 1e-3f);
  EXPECT_NEAR(a.nextPosition().y, 0.0f, 0.15f);

  // Pressing into the wall: it stops at the wall's clearance.
  a.SetNextPosition({-0.4f, 0, -5});
  EXPECT_NEAR(a.nextPosition().x, -kWallHalfThickness - 0.4f, 0.25f);

  // Vaulting the wall: the agent is taken to the far side and its path is worked out again.
  ASSERT_TRUE(a.SetDestination({5, 0, -5}));
  agents.Step(kDt);
  ASSERT_TRUE(a.hasPath());
  // Unlike the spot pressed against the wall above, this one is walkable floor on the other side,
  // so the agent is placed there instead of being held back.
  a.SetNextPosition({1.5f, 0, -5});
  EXPECT_NEAR(a.nextPosition().x, 1.5f, 1e-3f);
  EXPECT_TRUE(a.pathPending());
  agents.Step(kDt);
  // From x = 1.5 to x = 5 is 3.5 m, so only a path planned from the new side fits under 4.
  EXPECT_LT(a.remainingDistance(), 4.0f) << "straight on, not round the wall any more";
}

TEST_F(AgentInRoom, SimulatedPositionAdvancesWhenTheOwnerDoesNotTakeIt) {
  NavAgentParams p;
  p.updatePosition = false;
  NavAgentCore& a = Make({-5, 0, -5}, p);
  ASSERT_TRUE(a.SetDestination({-5, 0, 5}));
  StepUntil(1.0f, [] { return false; });
  // More than 2 m gained in one second: turning off updatePosition does not stop the simulated
  // position from walking.
  EXPECT_GT(a.nextPosition().z, -3.0f);
}

TEST_F(AgentInRoom, OffTheMeshAnAgentRefusesDestinationsUntilWarpedOn) {
  // An agent is created even where there is no mesh; it keeps the given position and waits to be
  // placed.
  NavAgentCore& a = Make({50, 0, 50});
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(a.nextPosition(), (Vector3{50, 0, 50}));
  EXPECT_FALSE(a.SetDestination({0, 0, 0}));
  EXPECT_FALSE(a.pathPending());
  agents.Step(kDt);
  EXPECT_EQ(a.nextPosition(), (Vector3{50, 0, 50}));

  EXPECT_FALSE(a.Warp({60, 0, 60}));
  // A failed warp changes nothing: the agent is still where it was, not at the point asked for.
  EXPECT_EQ(a.nextPosition(), (Vector3{50, 0, 50}));
  ASSERT_TRUE(a.Warp({-5, 0.5f, -5}));
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_NEAR(a.nextPosition().y, 0.0f, 0.15f);
  EXPECT_TRUE(a.SetDestination({-5, 0, 0}));
}

TEST_F(AgentInRoom, WarpDropsThePathAndTheSpeed) {
  NavAgentCore& a = Make({-5, 0, -5});
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  StepUntil(1.0f, [] { return false; });
  ASSERT_TRUE(a.Warp({5, 0, 5}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.velocity(), Vector3{});
  EXPECT_EQ(a.steeringTarget(), a.nextPosition());
  // Shows that no speed survives the warp: a single step at 3.5 m/s would carry it about 0.06 m,
  // well beyond the tolerance below.
  agents.Step(kDt);
  EXPECT_NEAR(a.nextPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(a.nextPosition().z, 5.0f, 1e-3f);
}

TEST_F(AgentInRoom, SettersIgnoreNonFiniteAndClampNegativeValues) {
  NavAgentCore& a = Make({-5, 0, -5});
  a.SetSpeed(std::numeric_limits<float>::quiet_NaN());
  // 3.5 is the default speed, so the NaN was dropped and not stored. The negative value next is
  // taken, but as 0.
  EXPECT_EQ(a.speed(), 3.5f);
  a.SetSpeed(-2.0f);
  EXPECT_EQ(a.speed(), 0.0f);
  a.SetStoppingDistance(std::numeric_limits<float>::infinity());
  EXPECT_EQ(a.stoppingDistance(), 0.0f);
  EXPECT_FALSE(a.SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  a.SetNextPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  EXPECT_NEAR(a.nextPosition().x, -5.0f, 1e-4f);
}

TEST_F(AgentInRoom, NonPositiveOrNonFiniteStepsMoveNothing) {
  NavAgentCore& a = Make({-5, 0, -5});
  ASSERT_TRUE(a.SetDestination({-5, 0, 8}));
  // Zero comes first and already plans the path, so the values after it meet an agent that has
  // somewhere to go and still must not move.
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    agents.Step(dt);
    EXPECT_EQ(a.nextPosition().z, -5.0f) << dt;
  }
  EXPECT_TRUE(a.hasPath());
}

TEST_F(AgentInRoom, DestroyedAgentsAreNeverFoundAgainThroughTheirIds) {
  NavAgentId first = agents.CreateAgent({-5, 0, -5});
  NavAgentId second = agents.CreateAgent({-4, 0, -5});
  EXPECT_EQ(agents.agentCount(), 2);
  EXPECT_TRUE(agents.DestroyAgent(first));
  EXPECT_FALSE(agents.DestroyAgent(first));
  EXPECT_EQ(agents.Find(first), nullptr);
  NavAgentId reused = agents.CreateAgent({-3, 0, -5});
  // An id is more than its slot: the index repeats, while the rest of the id tells the new agent
  // from the destroyed one.
  EXPECT_EQ(reused.index, first.index) << "the slot is reused";
  EXPECT_EQ(agents.Find(first), nullptr) << "but the old id does not find its new agent";
  EXPECT_NE(agents.Find(reused), nullptr);
  EXPECT_NE(agents.Find(second), nullptr);
  EXPECT_EQ(agents.Find(NavAgentId{}), nullptr);
  // An index beyond the slots in use must give null, not read past the end.
  EXPECT_EQ(agents.Find(NavAgentId{99, 1}), nullptr);
  EXPECT_EQ(agents.agentCount(), 2);
}

TEST(NavAgent, SystemOutlivesTheMeshObjectItWasMadeFrom) {
  auto mesh = std::make_unique<NavMesh>(navtest::BuiltMesh(navtest::RoomWithWall()));
  NavAgentSystem agents(*mesh);
  // The mesh object goes before the first agent is made, so everything below runs on what the
  // system itself holds.
  mesh.reset();
  NavAgentCore* a = agents.Find(agents.CreateAgent({-5, 0, -5}));
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({-5, 0, 0}));
  for (int i = 0; i < 300; ++i) agents.Step(kDt);
  EXPECT_NEAR(a->nextPosition().z, 0.0f, 1e-3f);
}

TEST(NavAgent, WithoutAMeshEveryAgentIsOffIt) {
  NavMesh unbuilt;
  NavAgentSystem agents(unbuilt);
  EXPECT_FALSE(agents.hasMesh());
  NavAgentCore* a = agents.Find(agents.CreateAgent({0, 0, 0}));
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({1, 0, 0}));
  EXPECT_FALSE(a->Warp({0, 0, 0}));
  // Nothing is checked after it: stepping an agent without a mesh only has to return.
  agents.Step(kDt);
}

TEST(NavAgent, SameCallsGiveTheSameWalkToTheBit) {
  auto run = [] {
    NavMesh mesh = navtest::BuiltMesh(navtest::Slalom());
    NavAgentSystem agents(mesh);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 8; ++i) {
      NavAgentParams p;
      // Speeds run from 2 to 3.75 and stopping distances from 0 to 0.7, and starts and goals are
      // mirrored in z, so the eight agents walk different routes.
      p.speed = 2.0f + 0.25f * static_cast<float>(i);
      p.stoppingDistance = 0.1f * static_cast<float>(i);
      ids.push_back(agents.CreateAgent({1.0f + 0.3f * static_cast<float>(i), 0, -4.0f + static_cast<float>(i)}, p));
      agents.Find(ids.back())->SetDestination({39, 0, 4.0f - static_cast<float>(i)});
    }
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 900; ++frame) {
      // Five seconds in, one agent is sent back towards the start, so replanning in the middle of
      // a walk is part of the comparison too.
      if (frame == 300) agents.Find(ids[3])->SetDestination({2, 0, 0});
      agents.Step(kDt);
      for (NavAgentId id : ids) trace.push_back(agents.Find(id)->nextPosition());
    }
    return trace;
  };
  std::vector<Vector3> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // ASSERT stops at the first difference. The trace holds eight positions per frame, so i / 8 is
  // the frame and i % 8 the agent where the runs part.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
}

}  // namespace
}  // namespace redoubt
