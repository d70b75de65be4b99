// The cover evaluation: where a character stands at a cover as seen from an observer (low covers
// slide past taken spots, tall covers give the nearer free corner, users of adjacent covers count),
// and whether a cover protects against an enemy.

#include <gtest/gtest.h>

#include <optional>

#include "actors/ai_cover_util.h"
#include "box_world.h"
#include "graph_ai/ai_cover.h"
#include "platform/engine/engine_fixture.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"

namespace redoubt {
namespace {

// A registered user of a cover: only its identity matters to the evaluation.
struct User final : kit::KitActor {
  Vector3 ActorPosition() const override { return {}; }
  std::int32_t ActorSide() const override { return 1; }
  bool IsActorAlive() const override { return true; }
  GameObject* ActorObject() const override { return nullptr; }
};

class CoverSpots : public testing::EngineTest {
 protected:
  // A cover `width` wide and `height` tall with its bottom centre at (x, 0, 0), facing +Z: users
  // stand on its -Z side, its user face is at z = -0.25, its right is +X.
  kit::Cover* MakeCover(float x, float width, float height) {
    GameObject* go = GameObject::Create("Cover");
    go->transform()->SetPosition({x, 0, 0});
    auto* c = go->AddComponent<kit::Cover>();
    c->Size = {width, height, 0.5f};
    c->Center = {0, height * 0.5f, 0};
    return c;
  }
  static std::optional<Vector3> Spot(const kit::Cover& cover, Vector3 observer, float threshold = 0.5f,
                                     const kit::KitActor* newcomer = nullptr, float maxDistance = 30.0f) {
    Vector3 p;
    if (!AICoverUtil::Consider(cover, p, observer, maxDistance, threshold, newcomer)) return std::nullopt;
    return p;
  }
  User users_[8];
};

void ExpectSpot(const std::optional<Vector3>& spot, std::optional<float> x) {
  ASSERT_EQ(spot.has_value(), x.has_value());
  if (!x) return;
  EXPECT_NEAR(spot->x, *x, 1e-4f);
  EXPECT_NEAR(spot->z, -0.25f, 1e-4f) << "on the user face";
  EXPECT_NEAR(spot->y, 0.0f, 1e-4f) << "at the bottom";
}

TEST_F(CoverSpots, ALowCoverSlidesPastTakenSpotsAwayFromTheObserversSide) {
  struct Case {
    const char* name;
    Vector3 observer;
    std::vector<float> takenAt;  // users along the face
    float threshold;
    std::optional<float> spot;
  };
  const std::vector<Case> cases = {
      {"free: the point nearest the observer", {1, 0, -5}, {}, 0.5f, 1.0f},
      {"ends are kept 0.3 away", {5, 0, -5}, {}, 0.5f, 1.7f},
      {"taken: half a metre to the left (observer straight ahead)", {1, 0, -5}, {1.0f}, 0.5f, 0.5f},
      {"a wider threshold slides further", {1, 0, -5}, {1.0f}, 1.0f, 0.0f},
      {"observer to the left: slides right", {-5, 0, -3}, {-1.7f}, 0.5f, -1.2f},
      {"every spot taken up to the end: none", {-5, 0, -3}, {-1.7f, -1.2f, -0.7f, -0.2f, 0.3f, 0.8f, 1.3f, 1.8f}, 0.3f,
       std::nullopt},
      {"farther than the maximum distance", {1, 0, -40}, {}, 0.5f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Cover* low = MakeCover(0, 4, 1);
    for (std::size_t i = 0; i < c.takenAt.size(); ++i) low->RegisterUser(&users_[i], {c.takenAt[i], 0, -0.25f});
    ExpectSpot(Spot(*low, c.observer, c.threshold), c.spot);
    // The newcomer's own registration never takes its spot.
    if (c.takenAt.size() == 1) ExpectSpot(Spot(*low, c.observer, c.threshold, &users_[0]), c.takenAt[0]);
    low->gameObject()->SetActive(false);
  }
}

TEST_F(CoverSpots, ATallCoverGivesTheNearerFreeCornerOfItsOpenEnds) {
  struct Case {
    const char* name;
    Vector3 observer;
    bool openLeft, openRight;
    std::vector<float> takenAt;
    std::optional<float> spot;
  };
  const std::vector<Case> cases = {
      {"observer to the right", {3, 0, -4}, true, true, {}, 1.7f},
      {"observer to the left", {-3, 0, -4}, true, true, {}, -1.7f},
      {"a tie goes to the right", {0, 0, -4}, true, true, {}, 1.7f},
      {"left end closed", {-3, 0, -4}, false, true, {}, 1.7f},
      {"nearer corner taken", {-3, 0, -4}, true, true, {-1.7f}, 1.7f},
      {"both corners taken", {-3, 0, -4}, true, true, {-1.7f, 1.7f}, std::nullopt},
      {"no open end", {-3, 0, -4}, false, false, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Cover* tall = MakeCover(0, 4, 2);
    tall->OpenLeft = c.openLeft;
    tall->OpenRight = c.openRight;
    for (std::size_t i = 0; i < c.takenAt.size(); ++i) tall->RegisterUser(&users_[i], {c.takenAt[i], 0, -0.25f});
    ExpectSpot(Spot(*tall, c.observer), c.spot);
    tall->gameObject()->SetActive(false);
  }
}

TEST_F(CoverSpots, UsersOfAnAdjacentCoverTakeTheSpotsNearTheJoint) {
  kit::Cover* a = MakeCover(0, 2, 1);
  kit::Cover* b = MakeCover(2, 2, 1);
  b->RegisterUser(&users_[0], {0.7f, 0, -0.25f});  // on b, but standing by a's right end
  ExpectSpot(Spot(*a, {0.7f, 0, -5}, 0.6f), 0.7f);  // unlinked covers know nothing of each other
  a->RightAdjacent = Ref<kit::Cover>(b);
  b->LeftAdjacent = Ref<kit::Cover>(a);
  ExpectSpot(Spot(*a, {0.7f, 0, -5}, 0.6f), -0.3f);
  EXPECT_FALSE(AICoverUtil::IsCoverPositionFree(*a, {0.7f, 0, -0.25f}, 0.6f, nullptr));
  EXPECT_TRUE(AICoverUtil::IsJustThisCoverPositionFree(*a, {0.7f, 0, -0.25f}, 0.6f, nullptr));

  // A tall cover continued by a neighbour has no open end on that side.
  kit::Cover* tall = MakeCover(10, 2, 2);
  kit::Cover* next = MakeCover(12, 2, 2);
  tall->RightAdjacent = Ref<kit::Cover>(next);
  ExpectSpot(Spot(*tall, {13, 0, -3}), 9.3f);
}

TEST_F(CoverSpots, TheGraphReachesTheEvaluationThroughItsSeam) {
  kit::Cover* low = MakeCover(0, 4, 1);
  Vector3 p;
  ASSERT_TRUE(ai::AICoverEvaluation::Get().Consider(*low, p, {1, 0, -5}, 30, 0.5f, nullptr))
      << "the actors subsystem installs its evaluation at start-up";
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
}

class CoverAgainst : public CoverSpots {};

TEST_F(CoverAgainst, ACoverProtectsWhenTheCharacterCanFireOverOrAroundIt) {
  struct Case {
    const char* name;
    float height;
    Vector3 ground, enemy;
    bool wall;  // a 4 m wall across z = 5 (x -10..10)
    bool valid;
  };
  const Case cases[] = {
      {"tall, left corner, enemy ahead to the left", 2, {-2, 0, -0.25f}, {-6, 0, 10}, false, true},
      {"tall, left corner, enemy to the right", 2, {-2, 0, -0.25f}, {6, 0, 10}, false, false},
      {"tall, right corner, enemy to the right", 2, {1.75f, 0, -0.25f}, {6, 0, 10}, false, true},
      {"tall, away from both corners", 2, {0, 0, -0.25f}, {-6, 0, 10}, false, false},
      {"tall, corner, enemy nearly abeam", 2, {-2, 0, -0.25f}, {-20, 0, 1}, false, false},
      {"low, enemy ahead: fires over it", 1, {0, 0, -0.25f}, {0, 0, 10}, false, true},
      {"low, a wall hides the enemy", 1, {0, 0, -0.25f}, {0, 0, 10}, true, false},
      {"low, enemy behind the character", 1, {0, 0, -0.25f}, {0, 0, -10}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Cover* cover = MakeCover(0, 4, c.height);
    kit::testing::BoxWorld world;
    world.Add({0, c.height * 0.5f, 0}, {2, c.height * 0.5f, 0.25f});
    if (c.wall) world.Add({0, 2, 5}, {10, 2, 0.25f});
    EXPECT_EQ(AICoverUtil::IsValidCoverAgainst(*cover, c.ground, c.enemy, &world), c.valid);
    cover->gameObject()->SetActive(false);
  }
  // An enemy within 2 m counts even when something stands in the line.
  kit::Cover* low = MakeCover(0, 4, 1);
  kit::testing::BoxWorld walled;
  walled.Add({0, 2, 1}, {10, 2, 0.1f});
  EXPECT_TRUE(AICoverUtil::IsValidCoverAgainst(*low, {0, 0, -0.25f}, {0, 0, 1.5f}, &walled));
  EXPECT_FALSE(AICoverUtil::IsValidCoverAgainst(*low, {0, 0, -0.25f}, {0, 0, 2.5f}, &walled));
}

TEST_F(CoverAgainst, ACoverFacesAnEnemyWithinSixtyDegrees) {
  kit::Cover* low = MakeCover(0, 4, 1);
  EXPECT_TRUE(AICoverUtil::IsValidCoverFrom(*low, {0, 0, -1}, {5, 0, 8}));
  EXPECT_FALSE(AICoverUtil::IsValidCoverFrom(*low, {0, 0, -1}, {10, 0, 2}));
  EXPECT_FALSE(AICoverUtil::IsValidCoverFrom(*low, {0, 0, -1}, {0, 0, -10}));
}

}  // namespace
}  // namespace redoubt
