// The search memory: the next point chosen (nearest, ahead before behind, the previous point's
// neighbours first), reports of points investigated elsewhere, what counts as investigating a point,
// and a search started from the level's generated points.

#include "actor_fixture.h"

#include "actors/ai_search_state.h"
#include "platform/kit/cover.h"
#include "platform/kit/search_cache.h"

namespace redoubt::testing {
namespace {

// A single searcher at the origin has its search memory exercised one step at a time, mostly
// without running a whole search. Points are kept in a store and known by index, while blocks
// group the ones still to search; a block used up or taken moves on to the investigated list.
// Adding a point also files it under a block, so tests that count blocks depend on how far apart
// their points lie. The tests set and read the component's inner state directly, such as the
// current point and the search direction.
class Search : public ActorYard {
 protected:
  void SetUp() override {
    ActorYard::SetUp();
    actor_ = Soldier<AISearchState>("Searcher", {0, 0, 0});
    search_ = actor_->gameObject()->GetComponent<AISearchState>();
  }
  // Returns the point's index in the store, which neighbour links and setPoint use.
  std::int32_t Point(Vector3 p, bool requiresReaching = false) {
    kit::SearchPoint point;
    point.Position = p;
    point.ApproachPosition = p;
    point.RequiresReaching = requiresReaching;
    return search_->addPoint(point);
  }
  // A block of the given store points, in order.
  kit::SearchBlock Block(std::initializer_list<std::int32_t> indices) {
    // This block is a local one outside the search's own list, so candidates can be offered in any
    // combination and order.
    kit::SearchBlock block;
    for (std::int32_t i : indices) block.Add(i, search_->_points.Get(i).Position);
    return block;
  }
  Vector3 Best(const kit::SearchBlock& block) {
    int index = -1;
    float value = 0;
    EXPECT_TRUE(search_->findBestPoint(block, index, value));
    // The index found is a place within the block, not in the store, so the same block must turn
    // it into a position.
    return block.PositionOf(index);
  }
  Actor* actor_ = nullptr;
  AISearchState* search_ = nullptr;
};

TEST_F(Search, TheNextPointIsTheNearestWithPointsAheadBeforePointsBehind) {
  // Searching forward (+Z) from the origin.
  const auto ahead = Point({0, 0, 2});     // weight 1: 2
  const auto behind = Point({0, 0, -1.5f});  // weight 2: 3
  const auto beside = Point({1.8f, 0, 0});   // weight 1.5: 2.7
  search_->_searchPosition = {0, 0, 0};
  search_->_hasSearchDirection = true;
  search_->_searchDirection = {0, 0, 1};
  // By plain distance the point behind would win with 1.5, then the one beside with 1.8, then the
  // one ahead with 2. The weighted values 3, 2.7 and 2 reverse that order.
  EXPECT_EQ(Best(Block({behind, beside, ahead})), Vector3(0, 0, 2)) << "the search carries on the way it goes";
  EXPECT_EQ(Best(Block({behind, beside})), Vector3(1.8f, 0, 0));

  // Without a direction yet, the head's direction serves (the body faces +Z).
  search_->_hasSearchDirection = false;
  EXPECT_EQ(Best(Block({behind, ahead})), Vector3(0, 0, 2));

  int index = 7;
  float value = 0;
  // An empty block has no best point and gives false; index and value are not looked at
  // afterwards, so nothing is promised about them.
  EXPECT_FALSE(search_->findBestPoint(kit::SearchBlock{}, index, value));
}

TEST_F(Search, NeighboursOfThePreviousPointComeFirstNearestFirst) {
  const auto previous = Point({0, 0, 0});
  const auto farNeighbour = Point({20, 0, 0});
  const auto nearNeighbour = Point({0, 0, 25});
  const auto unrelated = Point({1, 0, 0});
  // The left neighbour lies 20 m from the previous point and the right one 25 m, so the left is
  // expected first. Both beat the unrelated point only 1 m away, which is taken when no neighbour
  // is on offer.
  search_->_points.At(previous)->Left = farNeighbour;
  search_->_points.At(previous)->Right = nearNeighbour;
  search_->setPoint(previous, 8);
  EXPECT_EQ(Best(Block({unrelated, nearNeighbour, farNeighbour})), Vector3(20, 0, 0));
  EXPECT_EQ(Best(Block({unrelated, nearNeighbour})), Vector3(0, 0, 25));
  EXPECT_EQ(Best(Block({unrelated})), Vector3(1, 0, 0));
}

TEST_F(Search, ReportsFromElsewhereInvestigateTheirPointsUnlessOlderThanTheReset) {
  const auto current = Point({0, 0, 5});
  Point({10, 0, 10});  // a block of its own, a single point
  search_->setPoint(current, 8);
  Run(0.5f);
  // Read in the same frame as the reset below, so it equals the reset's time. The half second run
  // before keeps the older report's time above zero.
  const float afterReset = static_cast<float>(Time::time());
  search_->ClearSearchHistory();
  ASSERT_TRUE(search_->_blocks.empty()) << "the history reset empties the blocks";
  Point({10, 0, 10});

  // The report names the stored point's exact position, so its age alone can be the ground for
  // refusing it.
  EXPECT_FALSE(search_->considerPoint({{10, 0, 10}, afterReset - 0.1f})) << "older than the reset";
  EXPECT_EQ(search_->_blocks.size(), 1u);

  // Within 0.5 of the point being investigated (the bound included): that investigation ends.
  search_->setPoint(current, 8);
  EXPECT_TRUE(search_->considerPoint({{0, 0, 5.5f}, afterReset + 1}));
  EXPECT_FALSE(search_->_hasPoint);

  // A point of a block still to search: investigated, and the emptied block moves on.
  EXPECT_TRUE(search_->considerPoint({{10.4f, 0, 10}, afterReset + 1}));
  EXPECT_TRUE(search_->_blocks.empty());
  EXPECT_EQ(search_->_investigatedBlocks.size(), 1u);
  EXPECT_FALSE(search_->considerPoint({{-10, 0, -10}, afterReset + 1})) << "nothing there";
  // One is the point that was being investigated, the other the single point of the block; the two
  // refused reports add nothing.
  EXPECT_EQ(search_->_investigated.size(), 2u);
}

TEST_F(Search, APointThatRequiresReachingIsInvestigatedOnlyFromHalfAMetre) {
  struct Case {
    const char* name;
    Vector3 point;
    bool requiresReaching;
    bool investigated;
  };
  const Case cases[] = {
      {"in plain sight", {0, 0, 3}, false, true},
      {"in plain sight but must be reached", {0, 0, 3}, true, false},
      {"reached", {0, 0, 0.4f}, true, true},
      {"behind the searcher", {0, 0, -3}, false, false},
  };
  // The points are built by hand and never added to the store. The first two cases differ only in
  // the flag: 3 m away is enough without it and too far with it, while 0.4 m satisfies it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::SearchPoint p;
    p.Position = c.point;
    p.Visibility = 16;
    p.RequiresReaching = c.requiresReaching;
    EXPECT_EQ(search_->canBeInvestigated(p, 16, 0.7f, 90), c.investigated);
  }
}

TEST_F(Search, AGlimpseInvestigatesWhatIsInViewButNotTheCurrentPoint) {
  const auto current = Point({0, 0, 4});
  // About 0.36 m from the current point. The three points ahead lie within 2.3 m of one another
  // and share the first block; the one behind gets the second.
  Point({0.3f, 0, 4.2f});  // beside the current point: left for it
  Point({2, 0, 5});        // in view
  Point({0, 0, -5});       // behind the searcher
  ASSERT_EQ(search_->_blocks.size(), 2u);
  search_->setPoint(current, 8);
  for (kit::SearchBlock* block : search_->_blocks) search_->glimpse(*block, 16, 0.7f, 180);
  EXPECT_EQ(search_->_blocks[0]->InvestigatedCount(), 1) << "only the one in view, away from the current point";
  EXPECT_EQ(search_->_blocks[0]->Count(), 2);
  EXPECT_EQ(search_->_blocks[1]->InvestigatedCount(), 0) << "behind";
  EXPECT_EQ(search_->_investigated.size(), 1u);
}

TEST_F(Search, APointWellAboveOrBelowNeedsMovingToEvenFromBesideIt) {
  // Both points are 0.5 m to the side, well within the 3 asked for, so only the 2 m of height
  // makes the first one need a move.
  search_->setPoint(Point({0.5f, 2, 0}), 8);
  EXPECT_TRUE(search_->shouldMove(3, 0.7f));
  search_->setPoint(Point({0.5f, 0, 0}), 8);
  EXPECT_FALSE(search_->shouldMove(3, 0.7f));
  EXPECT_TRUE(search_->shouldMove(0.2f, 0.7f)) << "farther than asked";
}

TEST_F(Search, ASustainedFlagChangesOncePerThreshold) {
  ai::SustainedBool flag;
  // Time adds up while the wanted value differs: 0.25 + 0.25 reaches 0.5 and flips the flag,
  // leaving 0. On the way back 0.3 + 0.3 = 0.6 flips it and leaves 0.1, since the threshold is
  // subtracted and the timer not cleared.
  flag.Set(true, 0.25f, 0.5f);
  EXPECT_FALSE(flag.Value);
  flag.Set(true, 0.25f, 0.5f);
  EXPECT_TRUE(flag.Value);
  EXPECT_FLOAT_EQ(flag.Timer, 0.0f);
  flag.Set(false, 0.3f, 0.5f);
  EXPECT_TRUE(flag.Value);
  flag.Set(false, 0.3f, 0.5f);
  EXPECT_FALSE(flag.Value);
  EXPECT_NEAR(flag.Timer, 0.1f, 1e-5f);
}

TEST_F(Search, ASearchCopiesTheLevelsPointsAndReusesItsBlocks) {
  GameObject* go = GameObject::Create("Low");
  go->transform()->SetPosition({0, 0, 6});
  auto* low = go->AddComponent<kit::Cover>();
  low->Size = {2, 1, 0.5f};
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition({15, 0, 6});
  far->AddComponent<kit::Cover>()->Size = {2, 1, 0.5f};
  kit::SearchCache& cache = kit::SearchCache::Global();
  // The cache is restarted after the covers are placed, so that it takes them in. Update does a
  // part of the work per call and returns true once finished.
  cache.Restart();
  while (!cache.Update()) {
  }
  ASSERT_GT(cache.Blocks().size(), 1u);

  search_->startSearch();
  EXPECT_TRUE(search_->_isSearching);
  EXPECT_EQ(search_->_points.Count(), cache.Points().Count());
  EXPECT_EQ(search_->_blocks.size(), cache.Blocks().size());

  // Around the searcher's own cover: its points are investigated already.
  search_->MarkInvestigatedInRegion({0, 0, 6}, 4);
  // The emptied block stays in the list here, so the next one is still found at index 1.
  EXPECT_TRUE(search_->_blocks[0]->IsEmpty());
  ASSERT_TRUE(search_->takeBlock(1));
  // Taking a block gives the search a working block with as many points as the one now listed as
  // investigated.
  EXPECT_EQ(search_->_block->Count(), search_->_investigatedBlocks.back()->Count());
  EXPECT_FALSE(search_->takeBlock(5));

  const int made = search_->BlockCache().Made();
  // Two restarts in a row: the second can only manage without making new blocks if those handed
  // out to the first have come back.
  search_->startSearch();
  search_->startSearch();
  EXPECT_EQ(search_->BlockCache().Made(), made) << "blocks come back to the cache";
  EXPECT_EQ(search_->_blocks.size(), cache.Blocks().size());
  EXPECT_TRUE(search_->_investigatedBlocks.empty());
}

TEST_F(Search, PointsAddedBySearchersJoinTheBlockTheyAreCloseTo) {
  Point({0, 0, 0});
  Point({2, 0, 0});
  Point({20, 0, 0});
  // Points 2 m apart share a block, while one 18 m from the nearest starts its own.
  ASSERT_EQ(search_->_blocks.size(), 2u);
  EXPECT_EQ(search_->_blocks[0]->Count(), 2);
  EXPECT_EQ(search_->_blocks[1]->Count(), 1);
}

TEST_F(Search, TheActionReachesTheSearchThroughTheActorAddingOneWhenMissing) {
  Actor* other = Soldier("Other", {5, 0, 0});
  // With false the actor only looks for a search; with true it adds one if there is none, and
  // later calls return that same one.
  EXPECT_EQ(other->GetSearchState(false), nullptr);
  ai::AISearch* added = other->GetSearchState(true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(other->GetSearchState(false), added);
  EXPECT_EQ(ai::AISearch::Of(added->SearchComponent()), added);
  // This soldier was made with a search, so asking with true returns it and does not add a second.
  // The cast brings the component to the interface type that the actor returns.
  EXPECT_EQ(actor_->GetSearchState(true), static_cast<ai::AISearch*>(search_));
}

}  // namespace
}  // namespace redoubt::testing
