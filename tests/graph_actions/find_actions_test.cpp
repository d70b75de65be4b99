// Finding cover: the nearest spot that passes the distance bounds, the enemy test and the path
// test, with the path's legs kept away from the enemy only when the enemy is farther than the
// avoid distance. The cover evaluation is a stand-in that stands at each cover's nearest point
// and refuses or invalidates the covers a test names, so only the action's own rules are tested.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "graph_ai/ai_cover.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::StandInEvaluation;

TEST(FindDeclarations, CoverFinders) {
  for (const char* name : {"FindCoverAgainst", "FindCoverFrom", "FindClosestCover"})
    testing::ExpectDeclared({name, "Find", "Found", "Failed", "", true, {"Object", "Position"}});
}

// A floor of 40 x 40 m; covers 2 m wide facing +z.
class FindActions : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    AICoverEvaluation::Install(&evaluation_);
    Floor();
  }
  void TearDown() override {
    AICoverEvaluation::Install(nullptr);
    ActionTest::TearDown();
  }
  StandInEvaluation evaluation_;
};

TEST_F(FindActions, TheNearestSpotThatPassesEveryTest) {
  kit::Cover* nearest = CoverAt("Nearest", {0, 0, 3});
  kit::Cover* second = CoverAt("Second", {-6, 0, 6});
  kit::Cover* third = CoverAt("Third", {6, 0, 9});
  Build();
  const Vector3 enemy{0, 0, 15};
  struct Case {
    const char* name;
    std::set<const kit::Cover*> refused, invalid;
    float minDistance, maxEnemyDistance;
    kit::Cover* found;
  };
  for (const Case& c : std::vector<Case>{
           {"the nearest", {}, {}, 0, 30, nearest},
           {"the evaluation finds no spot there", {nearest}, {}, 0, 30, second},
           {"it does not protect against the enemy", {}, {nearest, second}, 0, 30, third},
           {"nearer than MinDistance", {}, {}, 4, 30, second},
           {"farther from the enemy than MaxEnemyDistance", {}, {}, 0, 10, third},
           {"none left", {nearest, second, third}, {}, 0, 30, nullptr},
       }) {
    SCOPED_TRACE(c.name);
    evaluation_.refused = c.refused;
    evaluation_.invalid = c.invalid;
    Make("FindCoverAgainst");
    Set("EnemyPosition", Value(enemy));
    Set("MinDistance", Value(c.minDistance));
    Set("MaxEnemyDistance", Value(c.maxEnemyDistance));
    Set("MinEnemyDistance", Value(0.0f));
    const AIResult r = Update();
    if (!c.found) {
      EXPECT_EQ(r.Type, AIResultType::Failure);
      continue;
    }
    ASSERT_EQ(r.Type, AIResultType::Success);
    ASSERT_EQ(r.ValueCount, 2);
    EXPECT_EQ(r.Values[0].GetObject(), c.found->gameObject());
    EXPECT_EQ(r.Values[1].Type, ValueType::Vector3);
    EXPECT_LT(Vector3::Distance(r.Values[1].Vector, c.found->ClosestPointTo({}, 0.3f, 0.4f)), 1e-4f);
  }
}

// The way to the only cover runs 1.5 m past the enemy: refused while the enemy is farther than the
// avoid distance (+ 0.5), never looked at when he is nearer.
TEST_F(FindActions, ThePathKeepsAwayFromAnEnemyBeyondTheAvoidDistance) {
  kit::Cover* cover = CoverAt("Cover", {0, 0, 8});
  Build();
  struct Case {
    float avoid;
    bool found;
  };
  for (const Case& c : std::vector<Case>{{1.0f, true}, {3.0f, false}, {5.0f, true}}) {
    SCOPED_TRACE(c.avoid);
    Make("FindCoverAgainst");
    Set("EnemyPosition", Value(Vector3{1.5f, 0, 4}));
    Set("MinEnemyDistance", Value(0.0f));
    Set("AvoidDistance", Value(c.avoid));
    const AIResult r = Update();
    EXPECT_EQ(r.Type, c.found ? AIResultType::Success : AIResultType::Failure);
    if (c.found) {
      EXPECT_EQ(r.Values[0].GetObject(), cover->gameObject());
    }
  }
}

TEST_F(FindActions, ClosestCoverMindsOnlyTheSpot) {
  kit::Cover* nearest = CoverAt("Nearest", {0, 0, 3});
  CoverAt("Far", {0, 0, 20});
  Build();
  evaluation_.invalid = {nearest};
  Make("FindClosestCover");
  const AIResult r = Update();
  ASSERT_EQ(r.Type, AIResultType::Success);
  EXPECT_EQ(r.Values[0].GetObject(), nearest->gameObject());
  Set("MaxDistance", Value(1.0f));
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

TEST_F(FindActions, FindCoverFromReachesFartherEnemiesByDefault) {
  Make("FindCoverFrom");
  EXPECT_EQ(Get("MaxEnemyDistance").Float(), 90.0f);
  Make("FindCoverAgainst");
  EXPECT_EQ(Get("MaxEnemyDistance").Float(), 30.0f);
}

}  // namespace
}  // namespace redoubt::ai
