// IsCoverValidAgainst given its enemy as an object: the built-in Target (whose kind the brain
// checker cannot know before run time) is measured at the target's position, not at the world
// origin.

#include <gtest/gtest.h>

#include "platform/engine/physics/physics_components.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"
#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActorDouble;
using testing::VocabTest;

class CoverEnemy : public VocabTest {
 protected:
  void SetUp() override {
    VocabTest::SetUp();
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
    VocabTest::TearDown();
  }
  testing::StandInEvaluation evaluation_;
  kit::Cover* cover_ = nullptr;
};

TEST_F(CoverEnemy, AnObjectEnemyStandsAtItsPosition) {
  ActorDouble enemy("Enemy", {0, 0, 10}, 2);
  const Vector3 spot{0, 0, -0.5f};
  const std::int32_t near = Expression("IsCoverValidAgainst", {{"Cover", Value(cover_->gameObject())},
                                                              {"PositionInCover", Value(spot)},
                                                              {"Enemy", Value::Builtin(BuiltinValue::Target)}});
  state_.SetTarget(enemy.object);
  EXPECT_TRUE(Eval(near).Bool());  // 10.5 m away: within 4 to 30 m
  enemy.SetPosition({0, 0, 40});
  EXPECT_FALSE(Eval(near).Bool());  // 40.5 m: too far (at the origin it would have been 0.5 m: too close)
}

}  // namespace
}  // namespace redoubt::ai
