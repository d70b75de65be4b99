// The search cache over a small level: points from covers and search zones, neighbours,
// visibility through the zones, blocks, and the generation spread over updates.

#include "platform/kit/search_cache.h"

#include <gtest/gtest.h>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/cover.h"
#include "platform/kit/zones.h"

namespace redoubt::kit {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class SearchCacheTest : public redoubt::testing::EngineTest {
 protected:
  // A cover whose box stands on the object's origin, facing +Z turned by `yaw`.
  Cover* MakeCover(const char* name, Vector3 position, Vector3 size, bool openLeft = true, bool openRight = true,
                   float yaw = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, yaw, 0});
    auto* c = go->AddComponent<Cover>();
    c->Size = size;
    c->Center = {0, size.y * 0.5f, 0};
    c->OpenLeft = openLeft;
    c->OpenRight = openRight;
    return c;
  }
  // A zone of kind T whose box stands on the object's origin.
  template <class T>
  T* MakeZone(const char* name, Vector3 position, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    box->RefreshShape();
    return go->AddComponent<T>();
  }
  static void RunToEnd(SearchCache& cache) {
    for (int i = 0; i < 10000 && !cache.Update(); ++i) {
    }
    ASSERT_TRUE(cache.IsDone());
  }
};

TEST_F(SearchCacheTest, CoverPointsAtOpenEndsAndOnTheFaceOfLowCovers) {
  // Low, 2 wide, both ends open: left end, face, right end. Its face is at z = -0.5.
  MakeCover("Low", {0, 0, 0}, {2, 1, 1});
  // Tall, open on the right only: one point, 2 m beyond its right corner at x = 22.
  MakeCover("TallRightOpen", {20, 0, 0}, {4, 2, 1}, false, true);
  // Tall and closed: nothing to search around.
  MakeCover("TallClosed", {40, 0, 0}, {4, 2, 1}, false, false);
  // Low and closed: the face only. Turned to face +X: its face is at x = 59.5.
  MakeCover("LowClosedEast", {60, 0, 0}, {2, 1, 1}, false, false, 90);

  SearchCache cache;
  RunToEnd(cache);
  const SearchPointData& points = cache.Points();
  ASSERT_EQ(points.Count(), 5);
  struct Expected {
    Vector3 position, normal, approach;
    std::int32_t left, right;
  } expected[] = {
      {{-3, 0, -0.5f}, {0, 0, 1}, {-3, 0, -1.5f}, -1, 1},
      {{0, 0, -0.5f}, {0, 0, 1}, {0, 0, -1.5f}, 0, 2},
      {{3, 0, -0.5f}, {0, 0, 1}, {3, 0, -1.5f}, 1, -1},
      {{24, 0, -0.5f}, {0, 0, 1}, {24, 0, -1.5f}, -1, -1},
      {{59.5f, 0, 0}, {1, 0, 0}, {58.5f, 0, 0}, -1, -1},
  };
  for (int i = 0; i < 5; ++i) {
    const SearchPoint& p = points.Get(i);
    SCOPED_TRACE(i);
    ExpectNear(p.Position, expected[i].position, "position");
    ExpectNear(p.Normal, expected[i].normal, "normal");
    ExpectNear(p.ApproachPosition, expected[i].approach, "approach");
    EXPECT_TRUE(p.HasNormal);
    EXPECT_FALSE(p.RequiresReaching);
    EXPECT_FLOAT_EQ(p.Visibility, kSearchVerifyDistance);
    EXPECT_EQ(p.Left, expected[i].left);
    EXPECT_EQ(p.Right, expected[i].right);
  }

  // The low cover's three points are 3 m apart: one block, by chaining. The others stand alone.
  std::span<const SearchBlock> blocks = cache.Blocks();
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].Count(), 3);
  EXPECT_EQ(blocks[0].Get(0), 0);
  EXPECT_EQ(blocks[0].Get(2), 2);
  ExpectNear(blocks[0].Center(), {0, 0, -0.5f}, "centre");
  EXPECT_EQ(blocks[1].Get(0), 3);
  EXPECT_EQ(blocks[2].Get(0), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks[static_cast<size_t>(i)].Index(), i);
}

TEST_F(SearchCacheTest, AdjacentCoversContinueTheNeighbourChain) {
  Cover* a = MakeCover("A", {0, 0, 0}, {2, 1, 1}, true, false);
  Cover* b = MakeCover("B", {2, 0, 0}, {2, 1, 1}, false, true);
  a->RightAdjacent = b;
  b->LeftAdjacent = a;
  SearchCache cache;
  RunToEnd(cache);
  // A: left end (0), face (1). B: face (2), right end (3).
  const SearchPointData& p = cache.Points();
  ASSERT_EQ(p.Count(), 4);
  EXPECT_EQ(p.Get(1).Right, 2);
  EXPECT_EQ(p.Get(2).Left, 1);
  EXPECT_EQ(p.Get(0).Left, -1);
  EXPECT_EQ(p.Get(3).Right, -1);
}

TEST_F(SearchCacheTest, SearchZonesGiveAGridAndZonesSetVisibility) {
  // 8 by 4 at the floor: two cells along its width, 4 m apart; a second one 9 by 2 gives three.
  SearchZone* bush = MakeZone<SearchZone>("Bush", {40, 0, 0}, {8, 2, 4});
  bush->RequiresReaching = true;
  MakeZone<SearchZone>("Field", {0, 0, 40}, {9, 2, 2});
  MakeZone<DarkZone>("Night", {40, 0, 0}, {20, 4, 20});
  MakeZone<GrassZone>("Grass", {42, 0, 0}, {2, 2, 2});

  SearchCache cache;
  RunToEnd(cache);
  const SearchPointData& p = cache.Points();
  ASSERT_EQ(p.Count(), 5);
  ExpectNear(p.Get(0).Position, {38, 0, 0}, "bush west");
  ExpectNear(p.Get(1).Position, {42, 0, 0}, "bush east");
  EXPECT_FALSE(p.Get(0).HasNormal);
  ExpectNear(p.Get(0).ApproachPosition, p.Get(0).Position, "no approach needed");
  EXPECT_TRUE(p.Get(0).RequiresReaching);
  EXPECT_EQ(p.Get(0).Right, 1);
  EXPECT_EQ(p.Get(1).Left, 0);
  EXPECT_FLOAT_EQ(p.Get(0).Visibility, kSearchVerifyDistance * 0.5f) << "in darkness";
  EXPECT_FLOAT_EQ(p.Get(1).Visibility, kSearchVerifyDistance * 0.5f * 0.4f) << "in darkness and grass";

  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(p.Get(i).RequiresReaching);
    EXPECT_FLOAT_EQ(p.Get(i).Visibility, kSearchVerifyDistance) << "open ground";
  }
  ExpectNear(p.Get(2).Position, {-3, 0, 40}, "field west");
  ExpectNear(p.Get(4).Position, {3, 0, 40}, "field east");
  EXPECT_EQ(p.Get(2).Left, -1) << "rows of different zones are not linked";
  EXPECT_EQ(p.Get(3).Left, 2);

  // Bush: 4 apart, two blocks. Field: 3 apart, one block.
  ASSERT_EQ(cache.Blocks().size(), 3u);
  EXPECT_EQ(cache.Blocks()[0].Count(), 1);
  EXPECT_EQ(cache.Blocks()[2].Count(), 3);
}

TEST_F(SearchCacheTest, GenerationIsSpreadOverUpdatesAndRestartsFromScratch) {
  // 100 low covers, 3 points each, 10 m apart: 300 points in 100 blocks.
  for (int i = 0; i < 100; ++i) MakeCover("Low", {i * 10.0f, 0, 0}, {2, 1, 1});
  SearchCache cache;
  EXPECT_FALSE(cache.IsDone());
  int updates = 0;
  while (!cache.Update()) {
    ++updates;
    ASSERT_LT(updates, 1000);
    EXPECT_LE(cache.Points().Count(), 300);
  }
  // 300 points placed and 300 grouped, 64 units of work per call.
  EXPECT_GE(updates + 1, (300 + 300) / SearchCache::kWorkPerUpdate);
  EXPECT_EQ(cache.Points().Count(), 300);
  EXPECT_EQ(cache.Blocks().size(), 100u);
  EXPECT_TRUE(cache.Update()) << "nothing more once done";
  EXPECT_EQ(cache.Points().Count(), 300);

  // Same level, same result: deterministic.
  SearchCache other;
  RunToEnd(other);
  ASSERT_EQ(other.Points().Count(), cache.Points().Count());
  for (int i = 0; i < 300; ++i) EXPECT_EQ(other.Points().Get(i).Position, cache.Points().Get(i).Position);

  // A restart forgets everything and regenerates from the covers enabled then, in the same
  // storage.
  const SearchPoint* pointStorage = cache.Points().All().data();
  const SearchBlock* blockStorage = cache.Blocks().data();
  Cover::All()[0]->gameObject()->SetActive(false);
  cache.Restart();
  EXPECT_FALSE(cache.IsDone());
  EXPECT_EQ(cache.Points().Count(), 0);
  EXPECT_TRUE(cache.Blocks().empty());
  RunToEnd(cache);
  EXPECT_EQ(cache.Points().Count(), 297);
  EXPECT_EQ(cache.Blocks().size(), 99u);
  EXPECT_EQ(cache.Points().All().data(), pointStorage);
  EXPECT_EQ(cache.Blocks().data(), blockStorage);
}

TEST_F(SearchCacheTest, ACoverGoneDuringTheGenerationIsSkipped) {
  for (int i = 0; i < 60; ++i) MakeCover("Low", {i * 10.0f, 0, 0}, {2, 1, 1});
  SearchCache cache;
  cache.Update();  // the covers are taken now; the first ones are done
  int before = cache.Points().Count();
  ASSERT_GT(before, 0);
  ASSERT_LT(before, 180);
  Object::DestroyImmediate(Cover::All()[59]->gameObject());
  MakeCover("Late", {1000, 0, 0}, {2, 1, 1});  // not in this generation
  RunToEnd(cache);
  EXPECT_EQ(cache.Points().Count(), 59 * 3);
}

TEST_F(SearchCacheTest, TheGlobalCacheRestartsWithTheWorld) {
  MakeCover("Low", {0, 0, 0}, {2, 1, 1});
  SearchCache& global = SearchCache::Global();
  global.Restart();
  RunToEnd(global);
  EXPECT_EQ(global.Points().Count(), 3);
  World::Reset();
  EXPECT_FALSE(global.IsDone());
  EXPECT_EQ(global.Points().Count(), 0);
  RunToEnd(global);
  EXPECT_EQ(global.Points().Count(), 0) << "an empty world has nothing to search";
}

TEST_F(SearchCacheTest, ASearcherCopiesTheGeneratedPointsAndBlocks) {
  MakeCover("Low", {0, 0, 0}, {2, 1, 1});
  MakeCover("Far", {30, 0, 0}, {2, 1, 1});
  SearchCache cache;
  RunToEnd(cache);

  // What a searcher does at the start of a search: copy the points, and each block into one of
  // its reusable blocks.
  SearchPointData mine;
  SearchBlockCache blockCache;
  std::vector<SearchBlock*> blocks;
  for (int round = 0; round < 2; ++round) {
    for (SearchBlock* b : blocks) blockCache.Give(b);
    blocks.clear();
    mine.CopyFrom(cache.Points());
    for (const SearchBlock& generated : cache.Blocks()) {
      SearchBlock* b = blockCache.Take();
      generated.CopyTo(*b);
      blocks.push_back(b);
    }
    ASSERT_EQ(blocks.size(), 2u);
    blocks[0]->Investigate(0);
  }
  EXPECT_EQ(blockCache.Made(), 2) << "the second search reuses the first one's blocks";
  EXPECT_EQ(blocks[0]->Count(), 2);
  EXPECT_EQ(cache.Blocks()[0].Count(), 3) << "the generated blocks stay whole";
  EXPECT_EQ(mine.Count(), 6);
  EXPECT_TRUE(blocks[1]->IsClose(mine.Get(blocks[1]->Get(0))));
}

}  // namespace
}  // namespace redoubt::kit
