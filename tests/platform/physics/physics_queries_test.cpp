/*
 * Tests raycasts and sphere overlaps against scenes whose distances, normals and hits are known
 * beforehand. A table of single-shape cases comes first, then fixtures with several colliders
 * cover range limits, layer masks, triggers, buffers that are too small, and scaling. Queries read
 * the world as it stands, so changes to a collider count at once and no Step is called. The last
 * test has no hand-made answers and instead checks the closest-hit search against the all-hits
 * search in a generated scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics_fixture.h"

namespace redoubt::physics {
namespace {

using testing::PhysicsTest;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Ray against each shape -----------------------------------------------------------------

struct RayCase {
  const char* name;
  // A capsule's height includes both caps. With radius 0.5 and height 2 the cap centres lie at y =
  // 0.5 and -0.5, and the top is at 1. When the height is less than the diameter, as with radius 1
  // and height 1, the shape acts as a sphere of that radius.
  Shape shape;
  Quaternion rotation;
  // The direction may have any length. In the slanted case (2, -0.2, 0) goes from x = -5 to the
  // face at -1 while y falls from 1 to 0.6, a path of 4 * sqrt(1.01).
  Vector3 origin, direction;
  float distance;  // < 0: no hit expected
  // Ignored when no hit is expected, so those rows leave it empty.
  Vector3 normal;
};

// Joins the fixture to the table, so each row runs as a test of its own with a fresh world holding
// a single collider.
class RayShapeTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayShapeTest, HitsTheSurfaceWithItsNormalAndDistance) {
  const RayCase& c = GetParam();
  ColliderHandle h = Add(c.shape, Vector3::zero(), 0, false, c.rotation);
  RaycastHit hit;
  bool found = world.Raycast(c.origin, c.direction, &hit);
  // A miss has no surface to compare, so the case ends here.
  if (c.distance < 0) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  ExpectNear(hit.normal, c.normal);
  // The reported distance is a length in metres and not a multiple of the direction vector, so the
  // direction is normalised before the point is rebuilt from it.
  ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance);
  EXPECT_EQ(hit.collider, h);
}

const float kSqrt2 = std::sqrt(2.0f);
const Quaternion kYaw90 = Quaternion::AngleAxis(90, Vector3::up());

// Where the less obvious distances come from: the cube turned by 45 degrees has its edge sqrt(2)
// from the centre, and at z = 0.5 its surface is at x = -(sqrt(2) - 0.5), so a ray from -10
// travels 10.5 - sqrt(2). One metre off the centre of a radius 2 sphere, the surface lies sqrt(4 -
// 1) before the middle. On the capsule's shoulder the ray passes 0.3 above the cap centre,
// sqrt(0.25 - 0.09) = 0.4 gives 5 - 0.4, and the normal is (-0.4, 0.3) / 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(
        // A 2 x 4 x 6 box: each face from outside, along its axis.
        RayCase{"BoxMinusX", Shape::Box({1, 2, 3}), {}, {-10, 0.5f, 0}, {1, 0, 0}, 9, {-1, 0, 0}},
        RayCase{"BoxPlusX", Shape::Box({1, 2, 3}), {}, {10, 0, 1}, {-1, 0, 0}, 9, {1, 0, 0}},
        RayCase{"BoxPlusY", Shape::Box({1, 2, 3}), {}, {0.3f, 10, 0}, {0, -1, 0}, 8, {0, 1, 0}},
        RayCase{"BoxMinusY", Shape::Box({1, 2, 3}), {}, {0, -10, 1}, {0, 1, 0}, 8, {0, -1, 0}},
        RayCase{"BoxMinusZ", Shape::Box({1, 2, 3}), {}, {0, 1, -10}, {0, 0, 1}, 7, {0, 0, -1}},
        RayCase{"BoxPlusZ", Shape::Box({1, 2, 3}), {}, {0.5f, 0, 10}, {0, 0, -1}, 7, {0, 0, 1}},
        // A slanted ray still enters through the -x face; the direction need not be unit length.
        RayCase{"BoxSlanted", Shape::Box({1, 2, 3}), {}, {-5, 1, 0}, {2, -0.2f, 0}, 4 * std::sqrt(1.01f), {-1, 0, 0}},
        // Turned a quarter about y, the box's 3 m half-depth now faces x.
        RayCase{"BoxTurned", Shape::Box({1, 2, 3}), kYaw90, {-10, 0, 0}, {1, 0, 0}, 7, {-1, 0, 0}},
        RayCase{"BoxTurnedDiagonal",
                Shape::Box({1, 1, 1}),
                Quaternion::AngleAxis(45, Vector3::up()),
                {-10, 0, 0.5f},
                {1, 0, 0},
                10.5f - kSqrt2,
                {-1 / kSqrt2, 0, 1 / kSqrt2}},
        RayCase{"BoxPassesBeside", Shape::Box({1, 2, 3}), {}, {-10, 2.01f, 0}, {1, 0, 0}, -1, {}},
        RayCase{"BoxBehindOrigin", Shape::Box({1, 2, 3}), {}, {10, 0, 0}, {1, 0, 0}, -1, {}},
        RayCase{"SphereCentre", Shape::Sphere(2), {}, {0, 0, -10}, {0, 0, 1}, 8, {0, 0, -1}},
        RayCase{"SphereOffCentre",
                Shape::Sphere(2),
                {},
                {1, 0, -10},
                {0, 0, 1},
                10 - std::sqrt(3.0f),
                {0.5f, 0, -std::sqrt(3.0f) / 2}},
        RayCase{"SphereGrazesPast", Shape::Sphere(2), {}, {2.001f, 0, -10}, {0, 0, 1}, -1, {}},
        // A standing capsule 2 m tall with 0.5 m radius: the side, then the top cap.
        RayCase{"CapsuleSide", Shape::Capsule(0.5f, 2), {}, {-5, 0.2f, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        RayCase{"CapsuleTopCap", Shape::Capsule(0.5f, 2), {}, {0, 10, 0}, {0, -1, 0}, 9, {0, 1, 0}},
        RayCase{"CapsuleCapShoulder",
                Shape::Capsule(0.5f, 2),
                {},
                {-5, 0.5f + 0.3f, 0},
                {1, 0, 0},
                5 - 0.4f,
                {-0.8f, 0.6f, 0}},
        RayCase{"CapsuleAboveTop", Shape::Capsule(0.5f, 2), {}, {-5, 1.01f, 0}, {1, 0, 0}, -1, {}},
        RayCase{"CapsuleAlongX", Shape::Capsule(0.5f, 3, Axis::X), {}, {10, 0, 0}, {-1, 0, 0}, 8.5f, {1, 0, 0}},
        RayCase{"CapsuleShorterThanWide", Shape::Capsule(1, 1), {}, {0, 0, -10}, {0, 0, 1}, 9, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayKeepsItsPrecisionFarAway) {
  // Near 1000 squared, neighbouring floats are 0.0625 apart, a quarter of this sphere's squared
  // radius of 0.25. A hit test that subtracts such squares directly would miss the 1 mm tolerance.
  Sphere({0, 0, 1000}, 0.5f);
  Box({0, 0, 5000}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 999.5f, 1e-3f);
  // The start lies past the sphere, which ends at 1000.5, so the next surface is the box face at
  // 4999, 3998 m ahead.
  ASSERT_TRUE(world.Raycast({0, 0, 1001}, Vector3::forward(), &hit));  // unbounded, 4 km on
  EXPECT_NEAR(hit.distance, 3998.0f, 1e-2f);
}

TEST_F(PhysicsTest, RayFromInsideAColliderSeesOnlyWhatLiesBeyond) {
  // The capsule stands from y = 0 to 1.8, which puts the first ray's origin inside it. A collider
  // that contains the origin is not reported, so a character can cast from within its own shape.
  ColliderHandle own = Add(Shape::Capsule(0.4f, 1.8f), {0, 0.9f, 0});
  ColliderHandle box = Box({0, 1, 5});
  ColliderHandle ball = Sphere({0, 1, 10}, 1);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider, box);
  ASSERT_TRUE(world.Raycast({0, 1, 10}, Vector3::back(), &hit));  // from inside the ball
  EXPECT_EQ(hit.collider, box);
  // Going back from z = 10, the first surface after the ball is the box's far face at 5.5, so 4.5
  // m.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  (void)own;
  (void)ball;
}

TEST_F(PhysicsTest, RayDistanceBoundIsInclusive) {
  Box({0, 0, 10});  // face at 9.5
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 9.49f));
  EXPECT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 9.5f));
  EXPECT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100.0f));
}

TEST_F(PhysicsTest, UnusableRaysFindNothing) {
  Box({0, 0, 5});
  RaycastHit hit;
  // A marker value that no real hit could produce, so that the check below can tell whether a
  // failed query wrote to the result.
  hit.distance = -7;
  EXPECT_FALSE(world.Raycast(Vector3::zero(), Vector3::zero(), &hit));
  EXPECT_FALSE(world.Raycast({NAN, 0, 0}, Vector3::forward(), &hit));
  EXPECT_FALSE(world.Raycast(Vector3::zero(), {0, 0, INFINITY}, &hit));
  EXPECT_FALSE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, -1.0f));
  EXPECT_FALSE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, NAN));
  EXPECT_EQ(hit.distance, -7);  // untouched on a miss
  // The hit pointer is optional: a caller that only wants a yes or no may pass null.
  EXPECT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), nullptr));
  PhysicsWorld empty;
  EXPECT_FALSE(empty.Raycast(Vector3::zero(), Vector3::forward(), &hit));
}

// ---- Layer masks and triggers -----------------------------------------------------------------

// Along +z: layer 0 at 5, layer 8 at 10, layer 10 at 15, a trigger on layer 11 at 2.
class FilterTest : public PhysicsTest {
 protected:
  // The creation order differs on purpose from the order along the ray: the nearest collider, the
  // trigger, is made last. Sorted results therefore cannot come from slot order by chance. With a
  // half depth of 0.5 the near faces are at 4.5, 9.5, 14.5 and 1.5.
  void SetUp() override {
    geometry = Box({0, 0, 5}, {1, 1, 0.5f}, 0);
    cover = Box({0, 0, 10}, {1, 1, 0.5f}, 8);
    character = Box({0, 0, 15}, {1, 1, 0.5f}, 10);
    zone = Box({0, 0, 2}, {1, 1, 0.5f}, 11, true);
  }
  ColliderHandle geometry, cover, character, zone;
};

TEST_F(FilterTest, LayerMaskPicksTheColliders) {
  struct Case {
    std::uint32_t mask;
    ColliderHandle expected;  // null: nothing
  };
  // Bit n of the mask admits layer n. With several bits set the nearest admitted collider wins, so
  // 8 and 10 together give the cover at 10 m. An unused layer and an empty mask find nothing.
  const Case cases[] = {
      {kAllLayers, zone},    {1u << 0, geometry}, {1u << 8, cover}, {(1u << 10) | (1u << 8), cover},
      {1u << 10, character}, {1u << 3, {}},       {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    bool found = world.Raycast(Vector3::zero(), Vector3::forward(), &hit, Mathf::Infinity, c.mask);
    // Comparing found with the expectation covers both outcomes, and stopping here on a mismatch
    // keeps a stale hit from being examined.
    ASSERT_EQ(found, !c.expected.IsNull());
    if (found) {
      EXPECT_EQ(hit.collider, c.expected);
    }
  }
}

TEST_F(FilterTest, TriggerSwitchDecidesWhetherTriggersAreHit) {
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, geometry);
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider, zone);
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit));  // the world's default: hit
  EXPECT_EQ(hit.collider, zone);

  // The default for triggers belongs to the world's definition and is given at construction, so
  // testing the other setting takes a second world. A query that names no trigger option then
  // passes through the trigger at 2 and reaches the wall at 5.
  WorldDef def;
  def.queriesHitTriggers = false;
  PhysicsWorld quiet(def);
  ColliderDef trigger;
  trigger.pose.position = {0, 0, 2};
  trigger.isTrigger = true;
  ColliderDef solid;
  solid.pose.position = {0, 0, 5};
  quiet.CreateCollider(trigger);
  ColliderHandle wall = quiet.CreateCollider(solid);
  ASSERT_TRUE(quiet.Raycast(Vector3::zero(), Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider, wall);
}

TEST_F(FilterTest, LayerAndEnableChangesApplyAtOnce) {
  RaycastHit hit;
  const std::uint32_t cover8 = 1u << 8;
  // Moves the nearer box onto the cover's layer, so one mask admits both and the answer shows
  // which of them the query currently sees in front.
  ASSERT_TRUE(world.SetLayer(geometry, 8));
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, cover8));
  EXPECT_EQ(hit.collider, geometry);
  ASSERT_TRUE(world.SetEnabled(geometry, false));
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, cover8));
  EXPECT_EQ(hit.collider, cover);
  ASSERT_TRUE(world.SetEnabled(geometry, true));
  // At z = 12 the near face is at 11.5, behind the cover's 9.5. At z = 7 it is at 6.5 and in front
  // again, so a query that still used the old position would name the wrong box.
  ASSERT_TRUE(world.SetPose(geometry, {{0, 0, 12}, {}}));
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, cover8));
  EXPECT_EQ(hit.collider, cover);
  ASSERT_TRUE(world.SetPose(geometry, {{0, 0, 7}, {}}));
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit, 100, cover8));
  EXPECT_EQ(hit.collider, geometry);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
  EXPECT_FALSE(world.SetLayer(geometry, 32));
  EXPECT_FALSE(world.SetLayer(geometry, -1));
  // Refused layers leave the last accepted one in place.
  EXPECT_EQ(world.GetLayer(geometry), 8);
}

TEST_F(FilterTest, RaycastAllSortsByDistanceAndKeepsTheClosestWhenShort) {
  RaycastHit hits[8];
  // Eight slots for four colliders leave room to spare, so nothing is cut and the whole order can
  // be checked.
  BufferFill fill = world.RaycastAll(Vector3::zero(), Vector3::forward(), hits);
  ASSERT_EQ(fill.count, 4);
  EXPECT_FALSE(fill.truncated());
  const ColliderHandle order[] = {zone, geometry, cover, character};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[i].collider, order[i]) << i;
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-5f);
  EXPECT_EQ(hits[1].userData, world.GetUserData(geometry));

  // With room for two, count is what was written and total is what was found. The two kept must be
  // the nearest ones, although the trigger in front was created last and may be met late in the
  // search.
  fill = world.RaycastAll(Vector3::zero(), Vector3::forward(), std::span(hits, 2));
  EXPECT_EQ(fill.count, 2);
  EXPECT_EQ(fill.total, 4);
  EXPECT_TRUE(fill.truncated());
  EXPECT_EQ(hits[0].collider, zone);
  EXPECT_EQ(hits[1].collider, geometry);

  // Three filters act together: the mask and the trigger option both shut out the zone, and the
  // reach of 12 ends before the character's face at 14.5.
  fill = world.RaycastAll(Vector3::zero(), Vector3::forward(), hits, 12, (1u << 8) | (1u << 10) | 1u,
                          QueryTriggers::Ignore);
  ASSERT_EQ(fill.count, 2);
  EXPECT_EQ(hits[0].collider, geometry);
  EXPECT_EQ(hits[1].collider, cover);
}

TEST_F(PhysicsTest, HitNamesTheBodyBehindTheCollider) {
  ColliderHandle wall = Box({0, 0, 10});
  BodyHandle ball = Ball({0, 0, 5}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit));
  EXPECT_EQ(hit.body, ball);
  EXPECT_EQ(hit.collider, world.GetCollider(ball));
  // From the far side the wall is hit first. It has no body attached, so the hit carries a null
  // body handle, which is how callers tell static geometry apart.
  ASSERT_TRUE(world.Raycast({0, 0, 20}, Vector3::back(), &hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_TRUE(hit.body.IsNull());
}

TEST_F(PhysicsTest, ScaleStretchesTheShape) {
  ColliderDef def;
  def.shape = Shape::Box({0.5f, 0.5f, 0.5f}, {0, 0.5f, 0});  // a unit cube standing on its origin
  def.pose.position = {0, 0, 10};
  // The scale applies to the shape's centre offset as well as its size: centre y becomes 0.5 * -4
  // = -2 and the half height 2, so the box spans y = -4 to 0. In depth the half size is 1.5, which
  // puts the near face at 8.5.
  def.scale = {2, -4, 3};
  ColliderHandle h = world.CreateCollider(def);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({0, -0.1f, 0}, Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
  EXPECT_FALSE(world.Raycast({0, 0.1f, 0}, Vector3::forward(), &hit));  // a negative y scale flips it down
  ASSERT_TRUE(world.Raycast({0, -3.9f, 0}, Vector3::forward(), &hit));
  Bounds b = world.GetBounds(h);
  ExpectNear(b.center, {0, -2, 10});
  // Extents stay positive even though the y scale is negative.
  ExpectNear(b.extents, {1, 2, 1.5f});

  ASSERT_TRUE(world.SetScale(h, {1, 1, 1}));
  // Back at scale 1 the cube stands on its origin again, from y = 0 to 1, so the ray that missed
  // before now hits its face at 9.5.
  ASSERT_TRUE(world.Raycast({0, 0.1f, 0}, Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);

  // Spheres take the largest scale, capsules the largest across their axis for the radius.
  ColliderDef ball;
  ball.shape = Shape::Sphere(1);
  ball.pose.position = {20, 0, 0};
  // The largest factor, 3, makes the radius 3, so a ray starting 10 m away meets the sphere after
  // 7.
  ball.scale = {1, 3, 2};
  world.CreateCollider(ball);
  ASSERT_TRUE(world.Raycast({20, 0, -10}, Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 7, 1e-4f);
  ColliderDef capsule;
  capsule.shape = Shape::Capsule(0.5f, 2);
  capsule.pose.position = {40, 0, 0};
  // The axis is y, so the height scales by 2 and the radius by the larger of the x and z factors,
  // 3. From x = 30 the side is met at 40 - 1.5, after 8.5 m.
  capsule.scale = {1, 2, 3};
  world.CreateCollider(capsule);
  ASSERT_TRUE(world.Raycast({40, 10, 0}, Vector3::down(), &hit));  // height 4, radius 1.5: top at 2
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  ASSERT_TRUE(world.Raycast({30, 0, 0}, Vector3::right(), &hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

// ---- Sphere overlaps ------------------------------------------------------------------------

// A blast of radius 2 at the origin, and colliders on both sides of its edge. Several sit where
// their boxes reach the sphere's box, so a test on boxes alone would wrongly take them.
TEST_F(PhysicsTest, OverlapSphereFindsExactlyTheCollidersWithinTheRadius) {
  const Quaternion yaw45 = Quaternion::AngleAxis(45, Vector3::up());
  std::vector<ColliderHandle> in, out;
  in.push_back(Box({2.49f, 0, 0}));                                                          // face 1.99 away
  out.push_back(Box({2.51f, 0, 0}));                                                         // face 2.01 away
  // The nearest corner is at (1.5, 1.5), sqrt(4.5) = 2.12 from the origin. Its box still overlaps
  // the sphere's box, which reaches 2 along both axes.
  out.push_back(Box({2, 2, 0}));                                                             // corner 2.12 away
  // A cube with half size 1 turned by 45 degrees points an edge at the sphere, sqrt(2) from its
  // own centre. Adding or taking 0.01 moves that edge just past the radius or just within it.
  in.push_back(Add(Shape::Box({1, 1, 1}), {0, 0, -(2 + kSqrt2 - 0.01f)}, 0, false, yaw45));  // edge 1.99
  out.push_back(Add(Shape::Box({1, 1, 1}), {0, 0, 2 + kSqrt2 + 0.01f}, 0, false, yaw45));    // edge 2.01
  in.push_back(Sphere({0, 2.49f, 0}));
  out.push_back(Sphere({0, -2.51f, 0}));
  out.push_back(Sphere({1.8f, 1.8f, 0}, 0.5f));                             // 2.55 - 0.5 = 2.05 away
  in.push_back(Add(Shape::Capsule(0.5f, 3), {-2.45f, 0, 0}));               // side 1.95 away
  out.push_back(Add(Shape::Capsule(0.5f, 3, Axis::Z), {-1.8f, -1.8f, 0}));  // side 2.55 - 0.5 away
  // No surface of this box is within 2 m of the centre, so it is found only if a solid that
  // contains the sphere counts as overlapping.
  in.push_back(Box(Vector3::zero(), {5, 5, 5}));                            // the blast inside a big box

  ColliderHandle found[16];
  BufferFill fill = world.OverlapSphere(Vector3::zero(), 2, found);
  // An equal count together with the match below rules out every collider in the other list, so
  // that list needs no check of its own.
  ASSERT_EQ(fill.count, static_cast<int>(in.size()));
  for (int i = 0; i < fill.count; ++i) EXPECT_EQ(found[i], in[i]) << i;  // slot order = creation order
  (void)out;
}

TEST_F(PhysicsTest, OverlapSphereFiltersAndListsEveryCollider) {
  // One character of three colliders on layer 10, a cover on 8, a zone trigger on 11.
  ColliderHandle body = Add(Shape::Capsule(0.3f, 1.8f), {1, 0.9f, 0}, 10);
  ColliderHandle head = Sphere({1, 1.7f, 0}, 0.15f, 10);
  ColliderHandle arm = Box({1.3f, 1.2f, 0}, {0.1f, 0.3f, 0.1f}, 10);
  ColliderHandle cover = Box({-1, 0.5f, 0}, {0.5f, 0.5f, 2}, 8);
  ColliderHandle zone = Box({0, 1, 0}, {3, 1, 3}, 11, true);

  ColliderHandle found[8];
  BufferFill fill = world.OverlapSphere({0, 1, 0}, 5, found, 1u << 10, QueryTriggers::Ignore);
  ASSERT_EQ(fill.count, 3);
  EXPECT_EQ(found[0], body);
  EXPECT_EQ(found[1], head);
  EXPECT_EQ(found[2], arm);

  // The mask admits the zone's layer, but the trigger option still removes it: a collider must
  // pass both filters. Only the last argument changes in the next call, and the zone then appears.
  fill = world.OverlapSphere({0, 1, 0}, 5, found, (1u << 8) | (1u << 11), QueryTriggers::Ignore);
  ASSERT_EQ(fill.count, 1);
  EXPECT_EQ(found[0], cover);
  fill = world.OverlapSphere({0, 1, 0}, 5, found, (1u << 8) | (1u << 11), QueryTriggers::Collide);
  ASSERT_EQ(fill.count, 2);
  EXPECT_EQ(found[1], zone);

  // The short buffer keeps the lowest slots, unlike a ray query, which keeps the nearest hits.
  // Total still counts all five.
  fill = world.OverlapSphere({0, 1, 0}, 5, std::span(found, 2));
  EXPECT_EQ(fill.count, 2);
  EXPECT_EQ(fill.total, 5);
  EXPECT_EQ(found[0], body);  // the lowest slots stay
  EXPECT_EQ(found[1], head);

  ASSERT_TRUE(world.SetEnabled(head, false));
  // Body and arm remain: a disabled collider drops out of overlaps even though its layer matches.
  fill = world.OverlapSphere({0, 1, 0}, 5, found, 1u << 10);
  EXPECT_EQ(fill.count, 2);

  // A radius of zero is valid and asks which colliders contain the point. The cover reaches z = 2
  // and the zone z = 3, so both hold a point at 1.9. A negative radius or a NaN centre finds
  // nothing.
  EXPECT_EQ(world.OverlapSphere({-1, 0.5f, 1.9f}, 0, found).count, 2);  // a point in the cover and zone
  EXPECT_EQ(world.OverlapSphere({0, 1, 0}, -1, found).count, 0);
  EXPECT_EQ(world.OverlapSphere({NAN, 1, 0}, 1, found).count, 0);
}

}  // namespace
}  // namespace redoubt::physics

namespace redoubt::physics {
namespace {

// The closest-hit search skips tree boxes beyond its best hit so far; the all-hits search
// opens every box along the ray. In a cluttered scene both must agree on the nearest hit.
TEST(PhysicsRayConsistency, ClosestHitIsTheFirstOfAllHits) {
  PhysicsWorld world;
  // A fixed starting value makes the random scene repeatable from run to run, so a failing ray can
  // be found again by its index.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps on overflow, which the generator relies on. Dropping the low 8
    // bits leaves 24, which a float holds exactly, and dividing by 2^24 gives a value from 0 up to
    // but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 300; ++i) {
    ColliderDef d;
    float kind = next();
    // About 40 percent boxes, 30 percent spheres and 30 percent capsules, with the capsule axis
    // cycling through the three values.
    d.shape = kind < 0.4f   ? Shape::Box({0.2f + 2 * next(), 0.2f + next(), 0.2f + 2 * next()})
              : kind < 0.7f ? Shape::Sphere(0.2f + next())
                            : Shape::Capsule(0.2f + 0.5f * next(), 0.5f + 3 * next(), static_cast<Axis>(i % 3));
    // Spreads the colliders over 60 x 10 x 60 m with arbitrary rotations, so shapes overlap and
    // their bounding boxes fit them loosely, which is where skipping boxes too early would show.
    d.pose = {{60 * next() - 30, 10 * next() - 5, 60 * next() - 30},
              Quaternion::Euler(360 * next(), 360 * next(), 360 * next())};
    d.layer = i % 4;
    d.isTrigger = i % 7 == 0;
    world.CreateCollider(d);
  }
  // One slot per collider, so the full search has room for a hit on each of them and its first
  // entry is not the product of a cut list.
  RaycastHit all[300];
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    Vector3 origin{60 * next() - 30, 10 * next() - 5, 60 * next() - 30};
    Vector3 direction{next() - 0.5f, 0.3f * (next() - 0.5f), next() - 0.5f};
    // Odd rays are unbounded and even ones reach less than 20 m. With the mask changing every
    // third ray and the trigger option every fifth, the combinations come round every 30 rays.
    float reach = i % 2 ? Mathf::Infinity : 20 * next();
    // Bits 0 and 2, so half of the four layers used in the scene are filtered out.
    std::uint32_t mask = i % 3 ? kAllLayers : 0b0101u;
    QueryTriggers triggers = i % 5 ? QueryTriggers::Ignore : QueryTriggers::Collide;
    RaycastHit closest;
    bool found = world.Raycast(origin, direction, &closest, reach, mask, triggers);
    BufferFill fill = world.RaycastAll(origin, direction, all, reach, mask, triggers);
    // The two searches must agree on misses as well as hits, so this comes before the early exit
    // for rays that find nothing.
    ASSERT_EQ(found, fill.count > 0) << i;
    for (int k = 1; k < fill.count; ++k) ASSERT_LE(all[k - 1].distance, all[k].distance);
    if (!found) continue;
    ++hits;
    EXPECT_EQ(closest.collider, all[0].collider) << i;
    // Exact equality is intended: both searches should reach the same distance for the same
    // collider, and a tolerance could hide the choice of a slightly farther hit.
    EXPECT_EQ(closest.distance, all[0].distance) << i;
  }
  EXPECT_GT(hits, 100);  // the scene is cluttered enough for the comparison to mean something
}

}  // namespace
}  // namespace redoubt::physics
