// The search action over a search memory that records what it is asked and answers what a test
// sets: how a search starts, which block is searched next, when a point counts as investigated and
// that a finished point is retired from the blocks (the starting point is not visited twice).

#include <gtest/gtest.h>

#include <algorithm>

#include "action_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::IsRunning;

class RecordedSearch final : public Component, public AISearch {
 public:
  std::vector<std::string> calls;
  bool investigable = false;  // canBeInvestigated answers this
  bool nearPoint = false;     // shouldAim answers this
  std::vector<Vector3> reports;
  kit::SearchBlock made[4];
  int used = 0;

  Component* SearchComponent() override { return this; }
  void startSearch() override {
    calls.push_back("start");
    _block = &made[used++];
    _blocks.clear();
  }
  void ClearSearchHistory() override { calls.push_back("clear"); }
  void MarkInvestigatedInRegion(Vector3, float radius) override {
    calls.push_back("region " + std::to_string(static_cast<int>(radius * 10)));
  }
  std::int32_t addPoint(kit::SearchPoint point) override {
    _points.Add(point);
    return _points.Count() - 1;
  }
  void setPoint(std::int32_t index, float) override {
    _point = _points.Get(index);
    _pointIndex = index;
    _hasPoint = true;
    _searchPosition = _point.Position;
    _hasApproached = true;
    calls.push_back("point " + std::to_string(index));
  }
  void finishInvestigatingThePoint() override {
    _hasPoint = false;
    calls.push_back("finish");
  }
  void markInvestigated(Vector3) override {}
  bool considerPoint(const InvestigatedPoint& p) override {
    reports.push_back(p.Position);
    return true;
  }
  bool takeBlock(int i) override {
    calls.push_back("block " + std::to_string(static_cast<int>(_blocks[i]->Center().x)));
    _blocks[i]->CopyTo(*_block);
    _blocks.erase(_blocks.begin() + i);
    return true;
  }
  bool retireBlock(int i) override {
    _blocks.erase(_blocks.begin() + i);
    return true;
  }
  bool findBestPoint(const kit::SearchBlock& block, int& pointIndex, float& value) const override {
    if (block.IsEmpty()) return false;
    pointIndex = 0, value = 1;
    return true;
  }
  float investigationDistance(const kit::SearchPoint&) const override { return 5; }
  bool canBeInvestigated(const kit::SearchPoint&, float, float, float) const override { return investigable; }
  void glimpse(kit::SearchBlock&, float, float, float) override {}
  bool shouldAim(float) const override { return nearPoint; }
  bool shouldMove(float, float) const override { return true; }
  bool shouldRun(float) const override { return false; }
  bool shouldApproach(const kit::SearchPoint&) const override { return false; }
  void walk() override { calls.push_back("walk"); }
  void run() override {}
  bool aim(float) override { return true; }
  void lookForward(float) override {}

  /// A pending block of one point at `at`.
  void Block(Vector3 at) {
    kit::SearchPoint p;
    p.Position = at;
    const std::int32_t index = addPoint(p);
    kit::SearchBlock* b = &made[used++];
    b->Add(index, at);
    _blocks.push_back(b);
  }
};

class SearchAction : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    search_ = self_->object->AddComponent<RecordedSearch>();
    self_->search = search_;
  }
  RecordedSearch* search_ = nullptr;
};

TEST_F(SearchAction, StartsFromTheInitialPositionAndRetiresEachFinishedPoint) {
  Make("Search");
  Set("InitialPosition", Value(Vector3{0, 0, 10}));
  Enter();
  EXPECT_EQ(search_->calls, (std::vector<std::string>{"clear", "start", "region 60", "point 0"}))
      << "the history cleared, a search started, the region within 0.6 x 10 m marked, the start point current";
  EXPECT_EQ(search_->_point.Position, (Vector3{0, 0, 10}));
  EXPECT_FALSE(search_->_point.RequiresReaching);

  search_->Block({-6, 0, 0});
  search_->Block({3, 0, 9});
  search_->calls.clear();
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(IsRunning(Update(0.05f))) << "out of sight: it walks on";
  EXPECT_EQ(search_->calls.back(), "walk");

  search_->investigable = true;  // in view, not yet close enough to aim: finished at once
  EXPECT_TRUE(IsRunning(Update(0.05f)));
  ASSERT_EQ(search_->reports.size(), 1u);
  EXPECT_EQ(search_->reports[0], (Vector3{0, 0, 10})) << "the finished point is retired from the blocks";

  // The next block is the one nearest to where the search stands, and its point the next one.
  search_->investigable = false;
  search_->calls.clear();
  Update(0.05f);
  ASSERT_GE(search_->calls.size(), 2u);
  EXPECT_EQ(search_->calls[0], "block 3");
  EXPECT_EQ(search_->calls[1], "point 2");
}

TEST_F(SearchAction, WhileAimingAPointCountsOnlyAfterBeingInViewForAMoment) {
  Make("Search");
  Enter();
  search_->nearPoint = true;
  for (int i = 0; i < 13; ++i) Update(0.04f);  // the decision to aim holds after 0.5 s
  ASSERT_TRUE(search_->_shouldAim.Value);
  search_->investigable = true;
  for (int i = 0; i < 7; ++i) Update(0.04f);
  EXPECT_TRUE(search_->reports.empty()) << "0.28 s of looking is not enough";
  Update(0.04f);
  EXPECT_EQ(search_->reports.size(), 1u) << "more than 0.3 s is";
  EXPECT_EQ(Update(0.04f).Type, AIResultType::Finish) << "no point or block left: done";
}

TEST_F(SearchAction, PointsOutOfReachAreGivenUpAndTheSearchEnds) {
  Make("Search");
  Enter();
  search_->investigable = true;
  Update(0.05f);  // the starting point, in view
  search_->investigable = false;
  search_->Block({-6, 0, 0});
  search_->Block({3, 0, 9});
  self_->canMove = false;  // both behind walls the character cannot pass
  search_->calls.clear();
  AIResult last;
  for (int i = 0; i < 10 && last.Type != AIResultType::Finish; ++i) last = Update(0.05f);
  EXPECT_EQ(last.Type, AIResultType::Finish) << "nothing left it can reach: done, not held for ever";
  EXPECT_EQ(std::count(search_->calls.begin(), search_->calls.end(), "finish"), 2);
  EXPECT_EQ(std::count(search_->calls.begin(), search_->calls.end(), "walk"), 0) << "no step toward them";
  EXPECT_EQ(search_->reports.size(), 1u) << "given up, not reported as investigated";
}

}  // namespace
}  // namespace redoubt::ai
