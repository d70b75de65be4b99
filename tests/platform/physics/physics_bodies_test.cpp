/*
 * Steps small scenes of balls, boxes and capsules through a PhysicsWorld and checks how bodies
 * respond to forces, gravity, drag, contacts and removals. Most tests take their world and
 * one-line colliders from the PhysicsTest fixture, while the determinism test builds two worlds of
 * its own. The usual path is to create colliders, attach bodies, call Step with a fixed time, then
 * read poses, velocities and the list of moved bodies. That list belongs to the latest Step call,
 * so it has to be read before the next one. Expected values come from hand calculation, with
 * tolerances where contacts or integration make the result inexact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physics/physics_fixture.h"

namespace redoubt::physics {
namespace {

using testing::PhysicsTest;

// Seconds per step, so 50 steps make the one second that the gravity and drag expectations are
// worked out for.
constexpr float kStep = 0.02f;

// Sizes the buffer from the world's own count and then lets the world fill it, so the result holds
// the motions of the latest step and is empty when nothing was reported.
std::vector<BodyMotion> Motions(const PhysicsWorld& world) {
  std::vector<BodyMotion> out(world.MovedBodyCount());
  world.MovedBodies(out);
  return out;
}

TEST_F(PhysicsTest, ImpulseMovesADynamicBodyAndNotAKinematicOne) {
  BodyHandle dynamic = Ball({0, 0, 0});
  BodyHandle kinematic = Ball({5, 0, 0}, 0.25f, /*kinematic=*/true);
  EXPECT_TRUE(world.AddForce(dynamic, {0, 0, 2}, ForceMode::Impulse));
  EXPECT_FALSE(world.AddForce(kinematic, {0, 0, 2}, ForceMode::Impulse));
  EXPECT_FALSE(world.AddForceAtPosition(kinematic, {0, 0, 2}, {5, 1, 0}, ForceMode::Impulse));
  ASSERT_TRUE(world.Step(kStep));

  // 2 N s on the default mass of 1 kg gives 2 m/s.
  EXPECT_NEAR(world.GetVelocity(dynamic).z, 2, 1e-5f);
  // The ball has already travelled 2 * 0.02 = 0.04 m, so the step moves bodies with the velocity
  // that the impulse left, not the one from before it.
  EXPECT_NEAR(world.GetPose(world.GetCollider(dynamic)).position.z, 2 * kStep, 1e-5f);
  EXPECT_EQ(world.GetVelocity(kinematic), Vector3::zero());
  EXPECT_EQ(world.GetPose(world.GetCollider(kinematic)).position, (Vector3{5, 0, 0}));

  std::vector<BodyMotion> moved = Motions(world);
  // One entry for two bodies: the kinematic ball is not reported.
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].body, dynamic);
  EXPECT_EQ(moved[0].collider, world.GetCollider(dynamic));
  EXPECT_EQ(moved[0].userData, world.GetUserData(moved[0].collider));
  EXPECT_EQ(moved[0].pose, world.GetPose(moved[0].collider));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float firstStep;  // velocity after one step of a 2 kg body pushed by 4 along z
  };
  // For a push of 4 on 2 kg: Force gives 4 / 2 * 0.02 = 0.04 m/s, Acceleration ignores the mass
  // and gives 0.08, Impulse divides by the mass alone and gives 2, VelocityChange uses neither
  // mass nor time and gives 4.
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2 * kStep},
      {ForceMode::Acceleration, 4.0f * kStep},
      {ForceMode::Impulse, 4.0f / 2},
      {ForceMode::VelocityChange, 4.0f},
  };
  // Each case gets its own ball 5 m further along x; the earlier balls stay in the world and drift
  // along z without meeting the later ones.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    BodyHandle b = Ball({x += 5, 0, 0});
    ASSERT_TRUE(world.SetMass(b, 2));
    ASSERT_TRUE(world.AddForce(b, {0, 0, 4}, c.mode));
    ASSERT_TRUE(world.Step(kStep));
    EXPECT_NEAR(world.GetVelocity(b).z, c.firstStep, 1e-5f);
    ASSERT_TRUE(world.Step(kStep));  // forces last one step only
    EXPECT_NEAR(world.GetVelocity(b).z, c.firstStep, 1e-5f);
  }
  BodyHandle b = Ball({50, 0, 0});
  EXPECT_FALSE(world.SetMass(b, 0));
  EXPECT_FALSE(world.SetMass(b, NAN));
  EXPECT_FALSE(world.AddForce(b, {NAN, 0, 0}));
  // The refused masses left the default of 1 kg in place.
  EXPECT_EQ(world.GetMass(b), 1);
}

TEST_F(PhysicsTest, ForceAtAPointAlsoTurnsTheBody) {
  BodyHandle b = Ball({0, 0, 0}, 0.25f);
  // 1 N s on the +x side, pushing +z: the body spins about -y. A solid sphere of 1 kg and
  // 0.25 m has inertia 0.4 m r^2 = 0.025, so 40 rad/s.
  ASSERT_TRUE(world.AddForceAtPosition(b, {0, 0, 1}, {1, 0, 0}, ForceMode::Impulse));
  // Read with no Step in between: an impulse changes both velocities at once.
  EXPECT_NEAR(world.GetVelocity(b).z, 1, 1e-5f);
  // The lever arm is 1 m although the point lies outside the 0.25 m ball, and (1, 0, 0) x (0, 0,
  // 1) = (0, -1, 0) gives the minus sign.
  EXPECT_NEAR(world.GetAngularVelocity(b).y, -40, 0.01f);

  // The same push with the same 1 m lever arm; freezing the rotation removes the spin and leaves
  // the linear velocity as it was.
  BodyHandle frozen = Ball({5, 0, 0}, 0.25f);
  ASSERT_TRUE(world.SetFreezeRotation(frozen, true));
  ASSERT_TRUE(world.AddForceAtPosition(frozen, {0, 0, 1}, {6, 0, 0}, ForceMode::Impulse));
  ASSERT_TRUE(world.Step(kStep));
  EXPECT_EQ(world.GetAngularVelocity(frozen), Vector3::zero());
  EXPECT_NEAR(world.GetVelocity(frozen).z, 1, 1e-5f);
}

TEST_F(PhysicsTest, AFallingBodyLandsAndReportsItsPosesUntilItRests) {
  ColliderHandle floor = Box({0, -0.5f, 0}, {10, 0.5f, 10});  // top at 0
  ColliderHandle crate = Box({0, 3, 0});
  BodyHandle body = world.CreateBody(crate);
  ASSERT_FALSE(body.IsNull());

  // Steps are numbered 0 to 399, so a lastReport below 399 means that at least the final step
  // reported nothing.
  int steps = 0, lastReport = -1;
  for (; steps < 400; ++steps) {
    ASSERT_TRUE(world.Step(kStep));
    std::vector<BodyMotion> moved = Motions(world);
    if (!moved.empty()) {
      lastReport = steps;
      EXPECT_EQ(moved[0].pose, world.GetPose(crate));
    }
  }
  EXPECT_NEAR(world.GetPose(crate).position.y, 0.5f, 0.02f);  // resting on the floor
  EXPECT_LT(lastReport, 399) << "a body at rest falls asleep and stops being reported";
  // Queries see it where it landed.
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.body, body);
  EXPECT_NEAR(hit.point.y, 1, 0.02f);

  // Taking the floor away wakes it again.
  ASSERT_TRUE(world.SetEnabled(floor, false));
  // In 0.2 s of free fall the crate drops about 0.2 m, from 0.5 to roughly 0.3, which clears the
  // 0.4 limit.
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_LT(world.GetPose(crate).position.y, 0.4f);
}

// Whether the world holds a dynamic body is remembered between removals: static colliders and
// dynamic bodies leaving in either order still leave a resting body woken when its floor goes.
// The parameter: a dynamic body leaves before the resting one is made.
class FloorGoes : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloorGoes, ARestingBodyWakesWhateverLeftBefore) {
  const bool dynamicLeavesFirst = GetParam();
  ColliderHandle floor = Box({0, -0.5f, 0}, {10, 0.5f, 10});
  // The static collider that leaves; it stands well clear of the floor and of both boxes, so its
  // removal disturbs no contact.
  ColliderHandle wall = Box({20, 1, 0}, {0.5f, 1, 5});
  ColliderHandle first = Box({3, 3, 0});
  world.CreateBody(first);
  ColliderHandle crate = Box({0, 3, 0});
  // When the parameter is true the crate stays a static collider at y = 3 for now, which makes the
  // box at x = 3 the sole dynamic body until it is destroyed.
  if (!dynamicLeavesFirst) world.CreateBody(crate);
  for (int i = 0; i < 400; ++i) world.Step(kStep);
  ASSERT_TRUE(world.DestroyCollider(wall));
  ASSERT_TRUE(world.DestroyCollider(first));
  if (dynamicLeavesFirst) {
    world.CreateBody(crate);  // the only dynamic body now, made after one left
    for (int i = 0; i < 400; ++i) world.Step(kStep);
  }
  ASSERT_NEAR(world.GetPose(crate).position.y, 0.5f, 0.02f) << "resting on the floor";
  // Without this check the test could pass for the wrong reason: a crate that is still awake would
  // fall without having to be woken.
  ASSERT_EQ(world.MovedBodyCount(), 0) << "asleep";
  ASSERT_TRUE(world.DestroyCollider(floor));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_LT(world.GetPose(crate).position.y, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, FloorGoes, ::testing::Bool());

TEST_F(PhysicsTest, NewWorldGravityReachesSleepingBodies) {
  Box({0, -0.5f, 0}, {10, 0.5f, 10});
  ColliderHandle crate = Box({0, 0.5f, 0});
  world.CreateBody(crate);
  for (int i = 0; i < 300; ++i) world.Step(kStep);
  ASSERT_EQ(world.MovedBodyCount(), 0) << "asleep on the floor";
  // Gravity now points up, so the crate lifts off only if the change wakes it; 0.2 s raises it
  // from 0.5 to about 0.7.
  world.SetGravity({0, 9.81f, 0});
  EXPECT_EQ(world.GetGravity(), (Vector3{0, 9.81f, 0}));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_GT(world.GetPose(crate).position.y, 0.6f);
}

TEST_F(PhysicsTest, GravitySwitchAndDrag) {
  BodyHandle floating = Ball({0, 10, 0});  // no gravity
  ColliderHandle c = Sphere({5, 10, 0});
  BodyHandle falling = world.CreateBody(c);
  BodyDef drifting;
  drifting.useGravity = false;
  drifting.drag = 1;
  drifting.velocity = {10, 0, 0};
  BodyHandle slowing = world.CreateBody(Sphere({-5, 10, 5}), drifting);  // on a clear line
  for (int i = 0; i < 50; ++i) world.Step(kStep);                        // one second

  EXPECT_EQ(world.GetPose(world.GetCollider(floating)).position.y, 10);
  EXPECT_NEAR(world.GetVelocity(falling).y, -9.81f, 0.01f);
  // 10 m/s decays to about 3.68. Applying the drag step by step as 1 - 0.02 gives about 3.64,
  // which the tolerance still admits.
  EXPECT_NEAR(world.GetVelocity(slowing).x, 10 * std::exp(-1.0f), 0.05f);

  ASSERT_TRUE(world.SetUseGravity(falling, false));
  // Switching gravity off must stop the acceleration but keep the speed already gained, so the
  // velocity is compared with the one just before the step.
  Vector3 v = world.GetVelocity(falling);
  world.Step(kStep);
  EXPECT_NEAR(world.GetVelocity(falling).y, v.y, 1e-4f);
  ASSERT_TRUE(world.SetUseGravity(floating, true));
  world.Step(kStep);
  EXPECT_LT(world.GetVelocity(floating).y, 0);
}

TEST_F(PhysicsTest, KinematicBodyFollowsPosesAndPushesDynamicOnes) {
  ColliderHandle pusherCollider = Box({-2, 0, 0});
  BodyDef kinematic;
  kinematic.isKinematic = true;
  BodyHandle pusher = world.CreateBody(pusherCollider, kinematic);
  BodyHandle ball = Ball({0, 0, 0}, 0.5f);
  // Created away from the origin and not yet moved, it has no velocity to push with.
  ASSERT_TRUE(world.Step(kStep));
  EXPECT_EQ(world.GetVelocity(pusher), Vector3::zero());
  EXPECT_EQ(world.GetVelocity(ball), Vector3::zero());
  // The faces start 1 m apart, so the box reaches the ball after 20 steps of 0.05 m and pushes it
  // for the remaining 20.
  for (int i = 1; i <= 40; ++i) {
    ASSERT_TRUE(world.SetPose(pusherCollider, {{-2 + 0.05f * i, 0, 0}, {}}));
    ASSERT_TRUE(world.Step(kStep));
    for (const BodyMotion& m : Motions(world)) EXPECT_NE(m.body, pusher);
  }
  EXPECT_NEAR(world.GetPose(pusherCollider).position.x, 0, 1e-5f);
  // A kinematic body's velocity is derived from the poses it is given: 0.05 m in 0.02 s is 2.5
  // m/s.
  EXPECT_NEAR(world.GetVelocity(pusher).x, 0.05f / kStep, 1e-3f);
  // The box ends centred on x = 0 with its face at 0.5, so a ball of radius 0.5 must be near x = 1
  // or beyond; 0.9 leaves room for slight overlap.
  EXPECT_GT(world.GetPose(world.GetCollider(ball)).position.x, 0.9f);  // pushed ahead of the box
  EXPECT_GT(world.GetVelocity(ball).x, 1.0f);
}

TEST_F(PhysicsTest, KinematicSwitchAndBodyRemoval) {
  ColliderHandle c = Sphere({0, 5, 0});
  BodyHandle b = world.CreateBody(c);
  ASSERT_TRUE(world.SetKinematic(b, true));
  EXPECT_TRUE(world.IsKinematic(b));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_EQ(world.GetPose(c).position.y, 5);  // held
  EXPECT_FALSE(world.AddForce(b, {0, 100, 0}));

  ASSERT_TRUE(world.SetKinematic(b, false));  // a ragdoll bone let go
  // 3 N s on 1 kg carries the sphere 3 * 0.2 = 0.6 m along x in ten steps.
  ASSERT_TRUE(world.AddForce(b, {3, 0, 0}, ForceMode::Impulse));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  Pose dropped = world.GetPose(c);
  EXPECT_LT(dropped.position.y, 5);
  EXPECT_GT(dropped.position.x, 0.5f);

  EXPECT_TRUE(world.CreateBody(c).IsNull()) << "one body per collider";
  ASSERT_TRUE(world.DestroyBody(b));
  EXPECT_TRUE(world.GetBody(c).IsNull());
  EXPECT_TRUE(world.IsValid(c));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  EXPECT_EQ(world.GetPose(c), dropped);  // static now, where the body left it
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(dropped.position + Vector3{0, 5, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, c);
  EXPECT_TRUE(hit.body.IsNull());

  // The collider has no body at this point, so these refusals come from the bad definition and not
  // from the rule of one body per collider.
  BodyDef bad;
  bad.mass = 0;
  EXPECT_TRUE(world.CreateBody(c, bad).IsNull());
  bad.mass = 1;
  bad.drag = -1;
  EXPECT_TRUE(world.CreateBody(c, bad).IsNull());
}

TEST_F(PhysicsTest, StepsThatDoNotAdvanceChangeNothing) {
  BodyHandle b = Ball({0, 0, 0});
  world.SetVelocity(b, {1, 0, 0});
  ASSERT_TRUE(world.Step(kStep));
  // A filled list beforehand shows that the refused calls below really empty it.
  ASSERT_EQ(world.MovedBodyCount(), 1);
  Pose before = world.GetPose(world.GetCollider(b));
  for (float dt : {0.0f, -0.02f, NAN, INFINITY}) {
    EXPECT_FALSE(world.Step(dt));
    EXPECT_EQ(world.MovedBodyCount(), 0);  // the lists describe this call only
    EXPECT_EQ(world.GetPose(world.GetCollider(b)), before);
  }
}

// The same calls in the same order give bit-identical poses.
TEST(PhysicsDeterminism, SameInputsGiveTheSamePoses) {
  // Builds a fresh world and makes the same calls on each run, then returns the final pose of each
  // body.
  auto run = [] {
    PhysicsWorld world;
    ColliderDef floor;
    floor.shape = Shape::Box({20, 0.5f, 20});
    floor.pose.position = {0, -0.5f, 0};
    world.CreateCollider(floor);
    std::vector<BodyHandle> bodies;
    for (int i = 0; i < 12; ++i) {
      ColliderDef d;
      d.shape =
          i % 3 == 0 ? Shape::Box({0.4f, 0.4f, 0.4f}) : (i % 3 == 1 ? Shape::Sphere(0.3f) : Shape::Capsule(0.3f, 1.2f));
      // Starts the bodies as a leaning stack, each 0.9 m above the last and turned 7 degrees
      // further, so that they tumble into each other and the order in which contacts are solved
      // matters.
      d.pose = {{0.1f * i, 1.0f + 0.9f * i, 0.05f * i}, Quaternion::AngleAxis(7.0f * i, Vector3::up())};
      bodies.push_back(world.CreateBody(world.CreateCollider(d)));
    }
    std::vector<Pose> trace;
    for (int step = 0; step < 150; ++step) {
      // Fires at steps 0, 20, ... 140, which pushes bodies 0 to 7 and stays inside the 12 created.
      if (step % 20 == 0) world.AddForceAtPosition(bodies[step / 20], {3, 0, 1}, {0, 1, 0}, ForceMode::Impulse);
      world.Step(kStep);
    }
    for (BodyHandle b : bodies) trace.push_back(world.GetPose(world.GetCollider(b)));
    return trace;
  };
  std::vector<Pose> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // Compares bytes, which is stricter than comparing floats: even 0 and -0 count as different.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)), 0);
}

}  // namespace
}  // namespace redoubt::physics
