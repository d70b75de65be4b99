// The two expressions the soldier's graph asks: whether a cover spot still protects against the
// enemy, and whether the enemy's last position lies behind a cover.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;

class CoverExpressions : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    AICoverEvaluation::Install(&evaluation_);
    GameObject* go = GameObject::Create("Cover");
    go->SetLayer(kit::LayerIndex::Cover);
    cover_ = go->AddComponent<kit::Cover>();
    auto* box = go->AddComponent<BoxCollider>();
    box->size = cover_->Size;
    box->center = cover_->Center;
    box->RefreshShape();
    Physics::SyncTransforms();
  }
  void TearDown() override {
    AICoverEvaluation::Install(nullptr);
    ActionTest::TearDown();
  }
  /// Evaluates a fresh expression of class `name` with the parameters given.
  Value Evaluate(const char* name, std::initializer_list<std::pair<const char*, Value>> params) {
    std::unique_ptr<NodeBehaviour> made = NodeClasses::Create(name);
    auto* e = dynamic_cast<BaseExpression*>(made.get());
    EXPECT_NE(e, nullptr);
    for (const auto& [field, value] : params) *FieldAddress<Value>(*e, *e->Class()->FindField(field)) = value;
    state_.Setup(&brain_, self_.get());
    return e->Evaluate(1, state_);
  }
  testing::StandInEvaluation evaluation_;
  kit::Cover* cover_ = nullptr;
};

TEST_F(CoverExpressions, IsCoverValidAgainstBoundsTheEnemyDistance) {
  struct Case {
    float enemyDistance;
    bool valid;
  };
  const Vector3 spot{0, 0, -0.5f};
  for (const Case& c : std::vector<Case>{{30.4f, true}, {30.6f, false}, {4.0f, true}, {3.9f, false}}) {
    SCOPED_TRACE(c.enemyDistance);
    const Value v = Evaluate("IsCoverValidAgainst", {{"Cover", Value(cover_->gameObject())},
                                                     {"PositionInCover", Value(spot)},
                                                     {"Enemy", Value(spot + Vector3{0, 0, c.enemyDistance})}});
    EXPECT_EQ(v.Type, ValueType::Boolean);
    EXPECT_EQ(v.Bool(), c.valid);
  }
  evaluation_.invalid = {cover_};
  EXPECT_FALSE(Evaluate("IsCoverValidAgainst", {{"Cover", Value(cover_->gameObject())},
                                                {"PositionInCover", Value(spot)},
                                                {"Enemy", Value(Vector3{0, 0, 10})}})
                   .Bool());
  EXPECT_FALSE(Evaluate("IsCoverValidAgainst", {{"Enemy", Value(Vector3{0, 0, 10})}}).Bool()) << "no cover";
}

TEST_F(CoverExpressions, AnyInvisibleCoverAtCountsOnlyCoversThatHideThePosition) {
  struct Case {
    Vector3 self, position;
    bool hidden;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 0, 10}, {0, 0, -0.5f}, true},   // the character beyond the cover, the position behind it
           {{0, 0, -6}, {0, 0, -0.5f}, false},  // the character on the users' side sees behind it
           {{0, 0, 10}, {0, 0, -6}, false},     // no cover near the position
       }) {
    self_->SetPosition(c.self);
    EXPECT_EQ(Evaluate("AnyInvisibleCoverAt", {{"Position", Value(c.position)}}).Bool(), c.hidden);
  }
}

}  // namespace
}  // namespace redoubt::ai
