// Building meshes: bad input, what floors and obstacles make walkable, and the content cache.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/navigation/nav_test_levels.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {
namespace {

using navtest::Block;
using navtest::Floor;

// Runs NavMesh::Build on small box levels and checks three things: the status and message it
// returns, where the finished mesh can be walked, and when a build is served from the content
// cache. Floor boxes add walkable surface and obstacle boxes take it away. The tests of geometry
// use Bypass, directly or through BuiltMesh, so that a mesh cached earlier cannot answer for them.
// The cache is shared by all NavMesh objects, so the tests that count its entries use a fixture
// that empties it. NaN serves as bad input because it compares false with everything, so a plain
// `value <= 0` test would not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(NavMeshBuild, RejectsSettingsOutsideTheirRangeAndNamesThem) {
  struct Case {
    const char* field;
    NavMeshSettings settings;
  };
  // Starts from the default settings and edits one field, so each case has a single fault and the
  // message has to name exactly that field.
  auto with = [](auto edit) {
    NavMeshSettings s;
    edit(s);
    return s;
  };
  const Case cases[] = {
      {"cellSize", with([](NavMeshSettings& s) { s.cellSize = 0.0f; })},
      {"cellSize", with([](NavMeshSettings& s) { s.cellSize = kNaN; })},
      {"cellHeight", with([](NavMeshSettings& s) { s.cellHeight = -0.1f; })},
      {"agentRadius", with([](NavMeshSettings& s) { s.agentRadius = kNaN; })},
      {"agentHeight", with([](NavMeshSettings& s) { s.agentHeight = 0.0f; })},
      {"maxSlope", with([](NavMeshSettings& s) { s.maxSlope = 90.0f; })},
      {"maxClimb", with([](NavMeshSettings& s) { s.maxClimb = 2.0f; })},  // not below the agent height
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    NavMeshBuildResult r = mesh.Build(navtest::RoomWithWall(), c.settings, NavMeshCacheUse::Bypass);
    EXPECT_EQ(r.status, NavMeshBuildStatus::InvalidSettings) << c.field;
    // The status is the same for every case, so only the field name in the message shows that the
    // right check fired.
    EXPECT_NE(r.message.find(c.field), std::string::npos) << r.message;
    EXPECT_FALSE(mesh.isBuilt());
  }
}

TEST(NavMeshBuild, RejectsBadBoxesAndNamesTheBox) {
  struct Case {
    const char* name;
    NavMeshGeometry geometry;
    const char* expected;
  };
  NavMeshGeometry nanFloor = navtest::RoomWithWall();
  nanFloor.floors[0].center.y = kNaN;
  NavMeshGeometry negativeObstacle = navtest::RoomWithWall();
  // The room already holds its wall as obstacle 0, so this block becomes obstacle 1. The reported
  // index counts from zero within its own list, not over floors and obstacles together.
  negativeObstacle.obstacles.push_back(Block(1, 2, 1, 2));
  negativeObstacle.obstacles[1].halfExtents.x = -1.0f;
  NavMeshGeometry zeroRotation = navtest::RoomWithWall();
  // A quaternion of length zero cannot be normalised, so it describes no rotation at all.
  zeroRotation.obstacles[0].rotation = Quaternion{0, 0, 0, 0};
  NavMeshGeometry infiniteRotation = navtest::RoomWithWall();
  infiniteRotation.floors[0].rotation.w = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"NaN floor centre", nanFloor, "floor box 0"},
      {"negative extent", negativeObstacle, "obstacle box 1"},
      {"zero rotation", zeroRotation, "obstacle box 0"},
      {"infinite rotation", infiniteRotation, "floor box 0"},
  };
  for (const Case& c : cases) {
    NavMesh mesh;
    NavMeshBuildResult r = mesh.Build(c.geometry, {}, NavMeshCacheUse::Bypass);
    EXPECT_EQ(r.status, NavMeshBuildStatus::InvalidGeometry) << c.name;
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << c.name << ": " << r.message;
  }
}

TEST(NavMeshBuild, ReportsLevelsWithNothingToWalkOn) {
  NavMesh mesh;
  EXPECT_EQ(mesh.Build({}, {}, NavMeshCacheUse::Bypass).status, NavMeshBuildStatus::NoWalkableGeometry);

  // Narrower than the agent once the radius is taken off its edges.
  NavMeshGeometry ledge;
  // With the default radius of 0.4 m taken off both long edges, 0.6 - 2 * 0.4 leaves less than
  // nothing.
  ledge.floors.push_back(Floor(0, 0.6f, 0, 10));
  EXPECT_EQ(mesh.Build(ledge, {}, NavMeshCacheUse::Bypass).status, NavMeshBuildStatus::NoWalkableGeometry);

  // Buried under an obstacle with no head room.
  NavMeshGeometry covered;
  covered.floors.push_back(Floor(0, 10, 0, 10));
  // The block stands directly on the floor and overhangs it by 1 m on every side, so no uncovered
  // rim is left to walk on.
  covered.obstacles.push_back(Block(-1, 11, -1, 11));
  EXPECT_EQ(mesh.Build(covered, {}, NavMeshCacheUse::Bypass).status, NavMeshBuildStatus::NoWalkableGeometry);
  EXPECT_FALSE(mesh.isBuilt());
}

TEST(NavMeshBuild, RefusesFloorsTooLargeForOneMeshWithoutTryingToVoxeliseThem) {
  NavMeshGeometry huge;
  // A million metres a side is 5 million cells a side at 0.2 m per cell, about 2.5e13 columns. The
  // size has to be judged from the bounds, before memory is reserved for cells.
  huge.floors.push_back(Floor(-5e5f, 5e5f, -5e5f, 5e5f));
  NavMesh mesh;
  NavMeshBuildResult r = mesh.Build(huge, {}, NavMeshCacheUse::Bypass);
  EXPECT_EQ(r.status, NavMeshBuildStatus::TooLarge);
  EXPECT_FALSE(r.message.empty());
}

TEST(NavMeshBuild, AFailedBuildLeavesNoStaleMeshBehind) {
  NavMesh mesh = navtest::BuiltMesh(navtest::RoomWithWall());
  ASSERT_TRUE(mesh.isBuilt());
  NavMeshSettings bad;
  bad.cellSize = -1.0f;
  EXPECT_FALSE(mesh.Build(navtest::RoomWithWall(), bad).ok());
  EXPECT_FALSE(mesh.isBuilt());
  NavMeshPath path;
  // The old mesh could join these two points round the wall, so a failure here shows that it was
  // dropped and is not still answering queries.
  EXPECT_FALSE(mesh.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

// Whether the mesh covers `p`: the nearest mesh point lies straight below or above it, within the
// surface's rounding to whole cells.
bool WalkableAt(const NavMesh& mesh, Vector3 p) {
  NavMeshHit hit;
  // A point just off an edge still finds the mesh sideways, and the 0.02 m limit on the horizontal
  // offset turns that into a no. The 0.25 m reach also bounds the height difference, so `p` must
  // be given at the height of the surface being asked about. `hit` is read only when the sample
  // succeeded.
  return mesh.SamplePosition(p, 0.25f, hit) && std::hypot(hit.position.x - p.x, hit.position.z - p.z) < 0.02f;
}

TEST(NavMeshBuild, ObstaclesCutTheFloorByTheAgentRadiusAndAreNeverWalkedOn) {
  NavMeshGeometry g;
  g.floors.push_back(Floor(-10, 10, -10, 10));
  g.obstacles.push_back(Block(-6, -2, -2, 2, 1.0f));      // a crate, 1 m tall, 4 m wide
  g.obstacles.push_back(Block(3, 5, -1, 1, 0.2f));        // a kerb lower than the step height
  g.obstacles.push_back(NavMeshBox::Yawed({0, 1, 7}, {4, 1, 0.25f}, 90.0f));  // a wall turned to run along z
  NavMesh mesh = navtest::BuiltMesh(g);

  EXPECT_TRUE(WalkableAt(mesh, {0, 0, -6}));
  EXPECT_FALSE(WalkableAt(mesh, {-4, 1, 0})) << "top of the crate";
  EXPECT_FALSE(WalkableAt(mesh, {-4, 0, 0})) << "under the crate";
  // The crate's face is at x = -2 and the radius moves the edge of the mesh to about x = -1.6.
  // This point is 0.2 m from the face, and the next one, at 0.8 m, is clear even after rounding to
  // cells.
  EXPECT_FALSE(WalkableAt(mesh, {-1.8f, 0, 0})) << "within the agent radius of the crate";
  EXPECT_TRUE(WalkableAt(mesh, {-1.2f, 0, 0})) << "clear of the crate";
  // The point is 1 m from every side of the kerb, so open floor is far beyond the sample's reach
  // and only the kerb's top or the floor beneath it could answer.
  EXPECT_FALSE(WalkableAt(mesh, {4, 0.2f, 0})) << "top of the kerb, though it could be stepped on";
  EXPECT_FALSE(WalkableAt(mesh, {4, 0, 0})) << "under the kerb";
  // Unturned, the wall would cover only z in [6.75, 7.25] and this point would be open floor, so
  // the check fails if the yaw is ignored.
  EXPECT_FALSE(WalkableAt(mesh, {0, 0, 9})) << "the turned wall covers z in [3, 11] at x = 0";
  EXPECT_TRUE(WalkableAt(mesh, {2, 0, 9}));
}

TEST(NavMeshBuild, FloorsAreWalkedOnWhereFlatEnoughAndJoinWithinTheStepHeight) {
  NavMeshGeometry g;
  g.floors.push_back(Floor(-10, 10, -10, 10));
  g.floors.push_back(Floor(-10, -5, -10, 10, 0.3f));  // a step up lower than maxClimb
  g.floors.push_back(Floor(5, 10, -10, 0, 1.0f));     // a platform too high to step on
  // A 20-degree ramp from the floor up to a 2 m platform at x in [5, 10], z in [2, 10].
  g.floors.push_back(Floor(5, 10, 2, 10, 2.0f));
  // For a 2 m rise at 20 degrees the slope is about 5.85 m long and covers about 5.50 m of ground,
  // so the ramp starts near x = -0.5 and meets the platform at x = 5.
  const float rampLength = 2.0f / std::sin(20.0f * Mathf::Deg2Rad);
  const float rampRun = 2.0f / std::tan(20.0f * Mathf::Deg2Rad);
  // The centre is lowered by the half thickness so that the top face, not the middle of the box,
  // passes through about y = 1 halfway up. The extra 0.05 m of half length makes both ends overlap
  // the floor and the platform, leaving no gap at the joins.
  g.floors.push_back({{5.0f - rampRun * 0.5f, 1.0f - 0.1f, 6.0f}, {rampLength * 0.5f + 0.05f, 0.1f, 2.0f},
                      Quaternion::Euler(0, 0, 20.0f)});
  NavMesh mesh = navtest::BuiltMesh(g);

  NavMeshPath path;
  ASSERT_TRUE(mesh.CalculatePath({0, 0, 0}, {-7, 0.3f, 0}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << "step";
  // The tolerance is half the step's height, so an end left on the lower floor at y = 0 would
  // fail.
  EXPECT_NEAR(path.corners().back().y, 0.3f, 0.15f);

  ASSERT_TRUE(mesh.CalculatePath({0, 0, 0}, {8, 2.0f, 6}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << "ramp";
  EXPECT_NEAR(path.corners().back().y, 2.0f, 0.15f);

  // CalculatePath also returns true for a partial path, so only the status tells that the platform
  // was not reached.
  ASSERT_TRUE(mesh.CalculatePath({0, 0, 0}, {8, 1.0f, -5}, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial) << "platform without a way up";
}

TEST(NavMeshBuild, TooSteepARampIsNotWalkable) {
  NavMeshGeometry g;
  g.floors.push_back(Floor(-10, 10, -10, 10));
  const NavMeshBox ramp{{0, 1, 0}, {3, 0.1f, 2}, Quaternion::Euler(0, 0, 60.0f)};
  g.floors.push_back(ramp);
  NavMesh mesh = navtest::BuiltMesh(g);
  // Rotating the half thickness along with the box gives the middle of its tilted top face, at
  // about y = 1.05. The flat floor is then more than the 0.3 m reach away and cannot satisfy the
  // sample in the ramp's place.
  const Vector3 topMiddle = ramp.center + ramp.rotation * Vector3{0, 0.1f, 0};
  NavMeshHit hit;
  EXPECT_FALSE(mesh.SamplePosition(topMiddle, 0.3f, hit)) << hit.position.y;
}

TEST(NavMeshBuild, SameInputBuildsTheSameMesh) {
  NavMesh a = navtest::BuiltMesh(navtest::Slalom());
  // BuiltMesh bypasses the cache, so this is a second full build and not a copy of the first
  // result.
  NavMesh b = navtest::BuiltMesh(navtest::Slalom());
  EXPECT_EQ(a.polygonCount(), b.polygonCount());
  NavMeshPath pa, pb;
  ASSERT_TRUE(a.CalculatePath({1, 0, 0}, {39, 0, 0}, pa));
  ASSERT_TRUE(b.CalculatePath({1, 0, 0}, {39, 0, 0}, pb));
  // The counts must agree before the loop, which uses one index for both corner lists.
  ASSERT_EQ(pa.cornerCount(), pb.cornerCount());
  for (int i = 0; i < pa.cornerCount(); ++i) EXPECT_EQ(pa.corners()[i], pb.corners()[i]) << i;
}

// Empties the shared cache before each test, so that counts start at zero whatever ran earlier,
// and again afterwards, so that no entry reaches later tests.
class NavMeshCache : public ::testing::Test {
 protected:
  void SetUp() override { NavMesh::ClearCache(); }
  void TearDown() override { NavMesh::ClearCache(); }
};

TEST_F(NavMeshCache, ReloadingTheSameSceneReusesItsMeshEvenAfterTheOldOneWasDropped) {
  {
    // The inner scope destroys this mesh before the second build, so a hit is possible only if the
    // cache keeps the mesh data alive by itself.
    NavMesh first;
    NavMeshBuildResult r = first.Build(navtest::RoomWithWall());
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.fromCache);
  }
  NavMesh second;
  NavMeshBuildResult r = second.Build(navtest::RoomWithWall());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.fromCache);
  EXPECT_GT(r.polygonCount, 0);
  NavMeshPath path;
  EXPECT_TRUE(second.CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
  EXPECT_EQ(NavMesh::cachedMeshCount(), 1);
}

TEST_F(NavMeshCache, AnyChangeToBoxesOrSettingsBuildsAfresh) {
  NavMesh mesh;
  ASSERT_FALSE(mesh.Build(navtest::RoomWithWall()).fromCache);

  NavMeshGeometry moved = navtest::RoomWithWall();
  // One centimetre is far less than a cell and may well give the same mesh, but the cache goes by
  // the input numbers and not by the result.
  moved.obstacles[0].center.z += 0.01f;
  EXPECT_FALSE(mesh.Build(moved).fromCache);

  NavMeshSettings wider;
  wider.agentRadius = 0.5f;
  EXPECT_FALSE(mesh.Build(navtest::RoomWithWall(), wider).fromCache);

  // A box moved from the obstacles to the floors is different content even with equal numbers.
  NavMeshGeometry swapped = navtest::RoomWithWall();
  swapped.floors.push_back(swapped.obstacles[0]);
  swapped.obstacles.clear();
  EXPECT_FALSE(mesh.Build(swapped).fromCache);

  EXPECT_TRUE(mesh.Build(navtest::RoomWithWall()).fromCache);
  // The four entries are the plain room, the moved wall, the wider agent and the swapped box. The
  // last build was a hit and added none.
  EXPECT_EQ(NavMesh::cachedMeshCount(), 4);
}

TEST_F(NavMeshCache, NegativeZeroIsTheSameContentAsZero) {
  NavMesh mesh;
  NavMeshGeometry g = navtest::RoomWithWall();
  g.floors[0].center.x = 0.0f;
  ASSERT_FALSE(mesh.Build(g).fromCache);
  // The two zeros compare equal but differ in their sign bit, so a key taken from the raw bytes
  // would miss here.
  g.floors[0].center.x = -0.0f;
  EXPECT_TRUE(mesh.Build(g).fromCache);
}

TEST_F(NavMeshCache, BypassNeitherReadsNorFillsTheCacheAndFailuresAreNotCached) {
  NavMesh mesh;
  EXPECT_FALSE(mesh.Build(navtest::RoomWithWall(), {}, NavMeshCacheUse::Bypass).fromCache);
  EXPECT_EQ(NavMesh::cachedMeshCount(), 0);
  // This build is allowed to use the cache, so the count staying at zero shows that a failed
  // result is not stored.
  EXPECT_FALSE(mesh.Build({}).ok());
  EXPECT_EQ(NavMesh::cachedMeshCount(), 0);
}

TEST_F(NavMeshCache, KeepsTheMostRecentlyUsedMeshes) {
  auto level = [](int i) {
    NavMeshGeometry g;
    // The width depends on `i`, which makes every level different content with an entry of its
    // own.
    g.floors.push_back(Floor(0, 4.0f + static_cast<float>(i), 0, 4));
    return g;
  };
  NavMesh mesh;
  for (int i = 0; i < NavMesh::kCacheCapacity; ++i) ASSERT_TRUE(mesh.Build(level(i)).ok());
  // The hit itself must refresh the entry. If age were counted from insertion, level 0 would still
  // be the oldest and the next build would push it out instead of level 1.
  EXPECT_TRUE(mesh.Build(level(0)).fromCache);  // level 0 is now the most recent
  ASSERT_TRUE(mesh.Build(level(NavMesh::kCacheCapacity)).ok());  // pushes out level 1
  EXPECT_EQ(NavMesh::cachedMeshCount(), NavMesh::kCacheCapacity);
  EXPECT_TRUE(mesh.Build(level(0)).fromCache);
  // This has to come last, because the miss builds level 1 again and stores it, which pushes out
  // another entry.
  EXPECT_FALSE(mesh.Build(level(1)).fromCache);
}

}  // namespace
}  // namespace redoubt
