// Taking and leaving cover: the spot, the one second allowed to enter it, and the bound of 0.7 m.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::IsRunning;

TEST(CoverDeclarations, TakeAndLeave) {
  testing::ExpectDeclared({"TakeCover", "Cover", "Done", "Failed", "AFC"});
  testing::ExpectDeclared({"LeaveCover", "Cover", "Done", "", "", true});
}

class CoverActions : public ActionTest {
 protected:
  // A low cover 2 m wide whose user-side face runs along z = -0.15 (users on the -z side), so that
  // its spots lie at z = -0.25.
  kit::Cover* MakeCover() {
    GameObject* go = GameObject::Create("Cover");
    go->SetLayer(kit::LayerIndex::Cover);
    kit::Cover* cover = go->AddComponent<kit::Cover>();
    cover->Size = {2.0f, 1.0f, 0.3f};
    return cover;
  }
};

TEST_F(CoverActions, WithoutACoverItFails) {
  Make("TakeCover");
  EXPECT_EQ(Update().Type, AIResultType::Failure);
  GameObject* plain = GameObject::Create("Crate");
  Set("Cover", Value(plain));
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

TEST_F(CoverActions, WalksToTheSpotThenTakesTheCover) {
  kit::Cover* cover = MakeCover();
  self_->SetPosition({0.5f, 0, -5});
  Make("TakeCover");
  Set("Cover", Value(cover->gameObject()));
  Set("Speed", testing::SpeedValueForTest(1));
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.takeCover, 0);
  EXPECT_NEAR(self_->calls.moveTarget.x, 0.5f, 1e-4f);
  EXPECT_NEAR(self_->calls.moveTarget.z, -0.25f, 1e-4f) << "0.1 m out from the face";
  EXPECT_EQ(self_->calls.moveSpeed, 1.0f);

  self_->SetPosition({0.5f, 0, -0.95f});  // 0.7 m from the spot: the bound counts
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.takeCover, 1);
  self_->cover = cover;
  EXPECT_EQ(Update().Type, AIResultType::Finish);
}

TEST_F(CoverActions, FailsWhenTheCoverIsNotEnteredWithinASecondOfReachingIt) {
  kit::Cover* cover = MakeCover();
  self_->SetPosition({0.5f, 0, -0.8f});
  Make("TakeCover");
  Set("Cover", Value(cover->gameObject()));
  AIResult r;
  int frames = 0;
  for (; frames < 120; ++frames) {
    r = Update(0.125f);
    if (!IsRunning(r)) break;
  }
  EXPECT_EQ(r.Type, AIResultType::Failure);
  EXPECT_EQ(frames, 8) << "the clock starts in the update that comes close and fails when it reaches 1 s";

  // Stepping away starts the second over.
  Make("TakeCover");
  Set("Cover", Value(cover->gameObject()));
  for (int i = 0; i < 7; ++i) Update(0.125f);
  self_->SetPosition({0.5f, 0, -3});
  EXPECT_TRUE(IsRunning(Update(0.125f)));
  self_->SetPosition({0.5f, 0, -0.8f});
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(IsRunning(Update(0.125f)));
}

TEST_F(CoverActions, LeaveCoverIsDoneAtOnce) {
  Make("LeaveCover");
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_EQ(self_->calls.leaveCover, 1);
}

}  // namespace
}  // namespace redoubt::ai
