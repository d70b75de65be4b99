// Path, sample and ray queries on built meshes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/navigation/nav_test_levels.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {
namespace {

using navtest::kWallEndZ;
using navtest::kWallHalfThickness;

// Asks built meshes for paths, nearest points and rays, and compares the answers with positions
// worked out from the level's boxes. The mesh ends an agent radius, 0.4 m, inside a floor's edge
// or outside a wall's face, and tolerances near 0.25 m allow for rounding to 0.2 m cells.
// CalculatePath returns true for partial paths too, so tests also check the status, while Raycast
// returns true when the ray is blocked. GoogleTest makes a new fixture object for each test, so
// `mesh` and `path` carry nothing from one test to the next.
class RoomWithWall : public ::testing::Test {
 protected:
  NavMesh mesh = navtest::BuiltMesh(navtest::RoomWithWall());
  NavMeshPath path;
};

TEST_F(RoomWithWall, PathGoesRoundTheWallEndAndBendsThere) {
  const Vector3 from{-5, 0, -5}, to{5, 0, -5};
  ASSERT_TRUE(mesh.CalculatePath(from, to, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  auto corners = path.corners();
  // At least the start, one bend on each side of the wall's end, and the goal.
  ASSERT_GE(corners.size(), 4u);
  EXPECT_NEAR(corners.front().x, from.x, 1e-3f);
  EXPECT_NEAR(corners.front().z, from.z, 1e-3f);
  EXPECT_NEAR(corners.back().x, to.x, 1e-3f);
  EXPECT_NEAR(corners.back().z, to.z, 1e-3f);

  // Every bend hugs the wall end beyond its end: an agent radius (0.4) off it, or up to two cells
  // more at the wall's corners, which Recast's erosion cuts square rather than round.
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    // A corner cut square lies 0.4 m off along both axes, which is about 0.57 m in a straight
    // line. That is why the upper limit has to be looser than the radius.
    const float d = navtest::DistanceToRect(corners[i], -kWallHalfThickness, kWallHalfThickness, -10, kWallEndZ);
    EXPECT_GE(d, 0.4f - 0.05f) << "corner " << i;
    EXPECT_LE(d, 0.4f + 2 * 0.2f) << "corner " << i;
    EXPECT_GT(corners[i].z, kWallEndZ) << "corner " << i;
    EXPECT_NEAR(corners[i].y, 0.0f, 0.06f);
  }
  // No leg passes through the wall.
  for (size_t i = 1; i < corners.size(); ++i)
    EXPECT_FALSE(navtest::SegmentCrossesRect(corners[i - 1], corners[i], -kWallHalfThickness, kWallHalfThickness, -10,
                                             kWallEndZ))
        << "leg " << i;

  // Round the end: about twice the way to the wall end.
  const float viaEnd = 2.0f * Vector3::Distance(from, {-0.65f, 0, kWallEndZ + 0.4f}) + 1.3f;
  // The mesh passes the wall's end at x = -0.65 and 0.65, which is 0.25 + 0.4 on either side. Each
  // slanted leg is about 10.36 m and the crossing is 1.3 m, so the expected length is about 22.0
  // m.
  EXPECT_NEAR(path.length(), viaEnd, 0.6f);
}

TEST_F(RoomWithWall, OpenGroundGivesAStraightTwoPointPath) {
  ASSERT_TRUE(mesh.CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // Borders between mesh polygons crossed on the way must not show up as corners.
  EXPECT_EQ(path.cornerCount(), 2);
  EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
}

TEST_F(RoomWithWall, PointsAboveTheFloorAreMovedOntoIt) {
  ASSERT_TRUE(mesh.CalculatePath({-5, 0.9f, -5}, {-5, 0.5f, 5}, path));
  EXPECT_NEAR(path.corners().front().y, 0.0f, 0.15f);
  EXPECT_NEAR(path.corners().back().y, 0.0f, 0.15f);
}

TEST_F(RoomWithWall, DestinationInsideTheWallEndsBesideIt) {
  // The destination is off the mesh but close: the path is taken to the nearest walkable point,
  // here on the near face of the wall.
  ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {-0.1f, 0, 0}, path));
  // Complete refers to the destination after it was moved onto the mesh, not to the point that was
  // asked for.
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // The mesh stops at -0.25 - 0.4 = -0.65 on this side, 0.55 m from the destination. The far side,
  // at x = 0.65, is 0.75 m away and loses.
  EXPECT_NEAR(path.corners().back().x, -0.65f, 0.25f);
  EXPECT_NEAR(path.corners().back().z, 0.0f, 0.25f);
}

TEST_F(RoomWithWall, StartsOffTheMeshGiveAnInvalidEmptyPath) {
  struct Case {
    const char* name;
    Vector3 from, to;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In each row the other end is a good point on the mesh, so the failure comes from the end that
  // the name mentions.
  const Case cases[] = {
      {"start far outside", {50, 0, 50}, {5, 0, 5}},
      {"start high above", {-5, 10, -5}, {5, 0, 5}},
      {"start not a number", {nan, 0, 0}, {5, 0, 5}},
      {"destination nowhere near", {-5, 0, -5}, {500, 0, 500}},
      {"destination not a number", {-5, 0, -5}, {0, nan, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(mesh.CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));  // leaves an old result in `path`
    EXPECT_FALSE(mesh.CalculatePath(c.from, c.to, path)) << c.name;
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid) << c.name;
    // The earlier 10 m path must be cleared by the failed call, or a caller that ignores the
    // return value would follow it.
    EXPECT_EQ(path.cornerCount(), 0) << c.name;
    EXPECT_EQ(path.length(), 0.0f) << c.name;
  }
}

TEST_F(RoomWithWall, DestinationAFewMetresBeyondTheEdgeGivesAPartialPathToTheEdge) {
  ASSERT_TRUE(mesh.CalculatePath({-5, 0, -5}, {-5, 0, 16}, path));
  // The goal is 6 m past the floor's edge. That is near enough to be matched to the mesh, unlike
  // the goal 500 m away, but too far to count as arriving, unlike the one just inside the wall.
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(path.corners().back().z, 10.0f - 0.4f, 0.25f);
}

TEST(NavMeshQuery, UnreachableIslandGivesAPartialPathEndingAtTheNearestReachablePoint) {
  NavMesh mesh = navtest::BuiltMesh(navtest::TwoIslands());
  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {6, 0, 1}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  ASSERT_GE(path.cornerCount(), 2);
  const Vector3 end = path.corners().back();
  EXPECT_NEAR(end.x, -0.4f, 0.25f) << "the near edge of the first island";
  EXPECT_LT(end.x, 0.0f);

  // The other way round, and a path within one island stays complete.
  ASSERT_TRUE(mesh.CalculatePath({6, 0, 1}, {-5, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  // The second island starts at x = 3 and loses the agent radius, so its near edge is at 3.4.
  EXPECT_NEAR(path.corners().back().x, 3.4f, 0.25f);
  ASSERT_TRUE(mesh.CalculatePath({4, 0, 0}, {9, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshQuery, EnclosedCourtyardIsUnreachable) {
  NavMeshGeometry g;
  g.floors.push_back(navtest::Floor(-10, 10, -10, 10));
  // The four walls overlap at their corners and leave no gap. The yard inside is 7 m wide and
  // keeps walkable floor of its own, so the goal lies on the mesh but in a part that is not
  // connected to the start.
  for (const NavMeshBox& wall : {navtest::Block(-4, 4, -4, -3.5f), navtest::Block(-4, 4, 3.5f, 4),
                                 navtest::Block(-4, -3.5f, -4, 4), navtest::Block(3.5f, 4, -4, 4)})
    g.obstacles.push_back(wall);
  NavMesh mesh = navtest::BuiltMesh(g);
  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {0, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  // It ends outside the walls, on whichever side comes nearest the goal.
  const Vector3 end = path.corners().back();
  // The larger of |x| and |z| exceeds 4 exactly when the point is outside the square formed by the
  // walls' outer faces, whichever side the path ended on.
  EXPECT_GT(std::fmax(std::fabs(end.x), std::fabs(end.z)), 4.0f);
}

TEST(NavMeshQuery, ManyBendsAllStayClearOfTheWalls) {
  NavMeshGeometry g = navtest::Slalom();
  NavMesh mesh = navtest::BuiltMesh(g);
  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath({1, 0, 0}, {39, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  // The start, the goal and at least one bend for each of the seven walls, whose gaps lie
  // alternately at high and low z.
  EXPECT_GE(path.cornerCount(), 2 + 7);
  auto c = path.corners();
  for (size_t i = 1; i < c.size(); ++i) {
    // Every leg is tested against every wall, since two corners can both be clear while the line
    // between them cuts through one. The walls are not rotated, so centre plus or minus half
    // extent gives their exact outline.
    for (const NavMeshBox& w : g.obstacles) {
      EXPECT_FALSE(navtest::SegmentCrossesRect(c[i - 1], c[i], w.center.x - w.halfExtents.x, w.center.x + w.halfExtents.x,
                                               w.center.z - w.halfExtents.z, w.center.z + w.halfExtents.z))
          << "leg " << i;
    }
  }
}

TEST_F(RoomWithWall, SampleFindsTheNearestWalkablePointWithinTheDistance) {
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;  // when found
  };
  // The point inside the wall is 0.55 m from the mesh, which a reach of 1.0 covers and 0.3 does
  // not. A reach of zero finds nothing even for a point on the floor.
  const Case cases[] = {
      {"on the floor", {-5, 0, -5}, 0.5f, true, {-5, 0, -5}},
      {"above the floor", {-5, 1, -5}, 1.5f, true, {-5, 0, -5}},
      {"too far above", {-5, 1, -5}, 0.5f, false, {}},
      {"inside the wall", {-0.1f, 0, 0}, 1.0f, true, {-0.65f, 0, 0}},
      {"inside the wall, too short a reach", {-0.1f, 0, 0}, 0.3f, false, {}},
      {"zero distance", {-5, 0, -5}, 0.0f, false, {}},
      {"negative distance", {-5, 0, -5}, -1.0f, false, {}},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(mesh.SamplePosition(c.point, c.maxDistance, hit), c.found) << c.name;
    EXPECT_EQ(hit.hit, c.found) << c.name;
    if (c.found) {
      EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f) << c.name;
      EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f) << c.name;
      EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f) << c.name;
      // The distance includes height, so the sample taken 1 m above the floor reports about 1 and
      // not 0.
      EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.point), 1e-4f) << c.name;
      EXPECT_LE(hit.distance, c.maxDistance) << c.name;
    } else {
      // A miss hands back the query point, so the position is defined even without a hit.
      EXPECT_EQ(hit.position, c.point) << c.name;
    }
  }
}

TEST_F(RoomWithWall, RayStopsAtTheWallWithItsNormal) {
  NavMeshHit hit;
  EXPECT_TRUE(mesh.Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -kWallHalfThickness - 0.4f, 0.25f);
  // The ray runs along z = 0 and cannot drift sideways, so this tolerance is tight, while x
  // depends on which cell the wall's edge was rounded to.
  EXPECT_NEAR(hit.position.z, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 0.0f, 1e-3f);
  // The ray starts at x = -5, so a stop at x = -0.65 gives a distance of 4.35.
  EXPECT_NEAR(hit.distance, 5.0f + hit.position.x, 1e-3f);

  // From the other side the normal faces the other way.
  EXPECT_TRUE(mesh.Raycast({5, 0, 0}, {-5, 0, 0}, hit));
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);
}

TEST_F(RoomWithWall, RayPastTheWallEndOrAlongItReachesItsTarget) {
  NavMeshHit hit;
  EXPECT_FALSE(mesh.Raycast({-5, 0, 7}, {5, 0, 7}, hit));
  EXPECT_FALSE(hit.hit);
  // An unblocked ray reports its own target as the position and the full length as the distance.
  EXPECT_EQ(hit.position.x, 5.0f);
  EXPECT_EQ(hit.position.z, 7.0f);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  // Runs beside the wall, 1.75 m from its face, and must not be stopped by a wall it only passes.
  EXPECT_FALSE(mesh.Raycast({-2, 0, -8}, {-2, 0, 2}, hit));
}

TEST_F(RoomWithWall, RayIsStoppedByTheMeshEdgeAndAStartOffTheMeshIsBlocked) {
  NavMeshHit hit;
  EXPECT_TRUE(mesh.Raycast({-5, 0, -5}, {-5, 0, -15}, hit));
  EXPECT_NEAR(hit.position.z, -10.0f + 0.4f, 0.25f);
  // The normal points back into the mesh, here towards +z, just as it does at a wall.
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);

  EXPECT_TRUE(mesh.Raycast({40, 0, 40}, {-5, 0, -5}, hit));
  // With no mesh under the start the ray cannot begin, so it counts as blocked at distance zero,
  // at the start itself.
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.position, (Vector3{40, 0, 40}));
}

TEST(NavMeshQuery, AnUnbuiltMeshAnswersEveryQueryNegatively) {
  NavMesh mesh;
  NavMeshPath path;
  NavMeshHit hit;
  EXPECT_FALSE(mesh.CalculatePath({}, {1, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(mesh.SamplePosition({}, 10.0f, hit));
  EXPECT_TRUE(mesh.Raycast({}, {1, 0, 0}, hit)) << "nothing to walk on counts as blocked";
  EXPECT_EQ(mesh.polygonCount(), 0);
}

}  // namespace
}  // namespace redoubt
