// Search points, blocks and the block cache as plain records: the store, closeness, investigation,
// copies and reuse.

#include <gtest/gtest.h>

#include "platform/kit/search_cache.h"

namespace redoubt::kit {
namespace {

// Point indices count up from 0 in the order given, so a point's index equals its slot until the
// first Investigate shifts the slots.
SearchBlock BlockOf(std::initializer_list<Vector3> positions) {
  SearchBlock b;
  std::int32_t i = 0;
  for (Vector3 p : positions) b.Add(i++, p);
  return b;
}

TEST(SearchPointData, AddGetCopyAndClear) {
  SearchPointData store;
  SearchPoint p;
  p.Position = {1, 0, 2};
  p.Visibility = 7;
  EXPECT_EQ(store.Add(p), 0);
  p.Position = {3, 0, 4};
  EXPECT_EQ(store.Add(p), 1);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Get(1).Position, Vector3(3, 0, 4));

  // Outside the store: a neutral point, never a crash.
  for (std::int32_t bad : {-1, 2, 1000}) {
    EXPECT_EQ(store.Get(bad).Visibility, 0.0f);
    EXPECT_EQ(store.Get(bad).Left, -1);
    EXPECT_EQ(store.At(bad), nullptr);
  }

  SearchPointData copy;
  copy.Add(SearchPoint{});
  // The point already in the copy has to go: the count is 2 afterwards, not 3.
  copy.CopyFrom(store);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get(0).Position, Vector3(1, 0, 2));
  store.At(0)->Visibility = 1;
  EXPECT_EQ(copy.Get(0).Visibility, 7.0f) << "a copy, not a view";
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.Count(), 2) << "copying onto itself keeps it";
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
}

TEST(SearchBlock, IsCloseWithinTheThresholdOfAnyOfItsPoints) {
  SearchBlock b = BlockOf({{0, 0, 0}, {2.5f, 0, 0}});
  // The second point lies at x = 2.5, so 5.4 is 2.9 away and 5.6 is 3.1 away. The last row guards
  // against comparing squares alone: the point is 1 from the origin, and a threshold of -1 squared
  // would also be 1 and wrongly match.
  struct Case {
    Vector3 point;
    float threshold;
    bool close;
  } cases[] = {
      {{5.4f, 0, 0}, kSearchBlockThreshold, true},   // near the second point only
      {{5.6f, 0, 0}, kSearchBlockThreshold, false},
      {{-3, 0, 0}, kSearchBlockThreshold, true},     // the boundary counts
      {{-3.01f, 0, 0}, kSearchBlockThreshold, false},
      {{0, 2.9f, 0}, kSearchBlockThreshold, true},   // 3D distance
      {{1, 0, 0}, 0.5f, false},
      {{1, 0, 0}, -1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(b.IsClose(c.point, c.threshold), c.close) << c.point.x << "," << c.point.y;
  EXPECT_FALSE(SearchBlock{}.IsClose(Vector3()));

  // Investigated points still belong to the block's place.
  ASSERT_TRUE(b.Investigate(1));
  // The only point still to search is now the one at the origin, 5.4 away, so the match can come
  // only from the investigated point.
  EXPECT_TRUE(b.IsClose({5.4f, 0, 0}));
  SearchPoint p;
  p.Position = {5.4f, 0, 0};
  EXPECT_TRUE(b.IsClose(p));
}

TEST(SearchBlock, InvestigateMovesOnePointAndKeepsTheOrderOfTheRest) {
  SearchBlock b;
  b.Add(10, {0, 0, 0});
  b.Add(11, {1, 0, 0});
  b.Add(12, {2, 0, 0});
  b.SetIndex(4);
  EXPECT_EQ(b.Center(), Vector3(1, 0, 0));

  // Investigate takes a slot in the list of remaining points, not a point index. Slot 1 holds
  // index 11, and once it is moved out, index 12 slides down into slot 1. Callers that loop over
  // slots have to allow for this shift.
  EXPECT_TRUE(b.Investigate(1));
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Get(0), 10);
  EXPECT_EQ(b.Get(1), 12);
  EXPECT_EQ(b.PositionOf(1), Vector3(2, 0, 0));
  ASSERT_EQ(b.InvestigatedCount(), 1);
  EXPECT_EQ(b.GetInvestigated(0), 11);
  EXPECT_EQ(b.Center(), Vector3(1, 0, 0)) << "the centre is of every point";

  // Two points remain, so slot 2 is already past the end. A refused call changes nothing.
  EXPECT_FALSE(b.Investigate(2));
  EXPECT_FALSE(b.Investigate(-1));
  EXPECT_EQ(b.Get(5), -1);
  EXPECT_EQ(b.Count(), 2);

  // Slot 0 is given twice because the first call moves the last remaining point into it.
  EXPECT_TRUE(b.Investigate(0));
  EXPECT_TRUE(b.Investigate(0));
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.InvestigatedCount(), 3);

  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.InvestigatedCount(), 0);
  EXPECT_EQ(b.Index(), -1);
  // An empty block has no points to average, so its centre is the zero vector.
  EXPECT_EQ(b.Center(), Vector3());
  EXPECT_FALSE(b.IsClose(Vector3()));
}

TEST(SearchBlock, CopyToReplacesEverything) {
  SearchBlock source = BlockOf({{0, 0, 0}, {2, 0, 0}});
  source.SetIndex(3);
  source.Investigate(0);
  SearchBlock target = BlockOf({{50, 0, 0}, {51, 0, 0}, {52, 0, 0}});
  source.CopyTo(target);
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Get(0), 1);
  EXPECT_EQ(target.InvestigatedCount(), 1);
  EXPECT_EQ(target.Index(), 3);
  // The centre still counts the investigated point: (0 + 2) / 2 = 1, where the remaining point
  // alone would give 2. The copy must therefore carry both lists.
  EXPECT_EQ(target.Center(), Vector3(1, 0, 0));
  EXPECT_FALSE(target.IsClose({50, 0, 0}));
  target.Investigate(0);
  EXPECT_EQ(source.Count(), 1) << "the copy is independent";
}

TEST(SearchBlockCache, ReusesGivenBlocksClearedAndRefusesStrangersAndDoubles) {
  SearchBlockCache cache;
  SearchBlock* a = cache.Take();
  SearchBlock* b = cache.Take();
  ASSERT_NE(a, b);
  a->Add(1, {1, 0, 0});
  a->SetIndex(2);
  cache.Give(a);
  cache.Give(a);  // twice: must not be handed out twice
  SearchBlock stranger;
  // This block lives on the stack and did not come from Take. Keeping it would leave the cache
  // with a dangling pointer after the test, so only blocks the cache made are accepted.
  cache.Give(&stranger);
  cache.Give(nullptr);
  EXPECT_EQ(cache.Available(), 1);

  SearchBlock* again = cache.Take();
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->IsEmpty());
  EXPECT_EQ(again->Index(), -1);
  SearchBlock* fresh = cache.Take();
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  // Three blocks were made: a, b and fresh. Taking a again made none, and b was never given back,
  // so the last Take had to make a new one.
  EXPECT_EQ(cache.Made(), 3);
}

}  // namespace
}  // namespace redoubt::kit
