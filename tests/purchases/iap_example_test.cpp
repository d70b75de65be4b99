// The sample purchase screen, the loading overlay and the scene's purchase reward.

#include <gtest/gtest.h>

#include <limits>

#include "monetisation/purchases/ordo_iap_example.h"
#include "monetisation/purchases/purchase_reward.h"
#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

using OrdoNativeIAP::InAppLoadingMenu;
using OrdoNativeIAP::OrdoIAPExample;

// Calls the sample screen, the loading overlay and the purchase reward directly, with no store or
// purchaser involved. Each component gets its text labels first and then a few frames to start,
// after which its methods are called as scene events would call them. The results are read from
// both the label and PlayerPrefs, because the coin totals live in the saved values and the labels
// only mirror them.
class IapExampleTest : public PurchasesTest {};

TEST_F(IapExampleTest, ThePurchasedItemAddsItsCoinsAndSaysSo) {
  GameObject* go = GameObject::Create("Example");
  auto* coins = go->AddComponent<Text>();
  auto* status = GameObject::Create("Status")->AddComponent<Text>();
  auto* example = go->AddComponent<OrdoIAPExample>();
  example->coinsText = Ref<Text>(coins);
  example->statusText = Ref<Text>(status);
  Run(0.1);
  EXPECT_EQ(coins->text, "0");
  struct Case {
    int id;
    const char* status;
    int total;
  };
  // The totals run on from row to row, so the order matters: 0, then 120, 120 + 30 = 150, 150 +
  // 100 = 250. Item 0 reports success without adding coins, and item 4 leaves even the status text
  // of the row before.
  const Case cases[] = {{0, "Item Purchase Successfully", 0},
                        {1, "120 coins purchased", 120},
                        {2, "30 coins purchased", 150},
                        {3, "100 coins purchased", 250},
                        {4, "100 coins purchased", 250}};  // no such item: nothing changes
  for (const Case& c : cases) {
    example->itemPurchaseSuccess(c.id);
    EXPECT_EQ(status->text, c.status) << c.id;
    EXPECT_EQ(PlayerPrefs::GetInt("dummycoins", 0), c.total) << c.id;
    EXPECT_EQ(coins->text, std::to_string(c.total)) << c.id;
  }
  example->itemPurchaseFail();
  EXPECT_EQ(status->text, "Fail To Purchase Item");
  OrdoNativeIAP::IAPRestoreIDs ids;
  ids.status = 1;
  ids.count = 1;
  ids.productIds = {"a"};
  example->callThisEventResponse(ids);
  EXPECT_EQ(status->text, "status: 1 count: 1 productIds:  [0] a : ");
}

// The component sits on the child, yet the root must go: removing only its own object would leave
// the overlay on screen.
TEST_F(IapExampleTest, TheLoadingOverlayRemovesItsWholeHierarchy) {
  GameObject* root = GameObject::Create("Overlay");
  GameObject* child = GameObject::Create("Spinner", root->transform());
  child->AddComponent<InAppLoadingMenu>()->destroyMe();
  // Destroyed objects leave the scene as frames run, so the lookup has to wait.
  Run(0.1);
  EXPECT_EQ(GameObject::Find("Overlay"), nullptr);
}

TEST_F(IapExampleTest, ARewardAddsToItsCurrencySavedAtOnceAndNeverWraps) {
  GameObject* go = GameObject::Create("Cash");
  auto* label = go->AddComponent<Text>();
  auto* reward = go->AddComponent<PurchaseReward>();
  reward->amount = 500;
  reward->label = Ref<Text>(label);
  // Stored before the first frame, so the label shows the existing balance of 20 when the
  // component starts.
  PlayerPrefs::SetInt("Cash", 20);
  Run(0.1);
  EXPECT_EQ(label->text, "20");
  reward->Grant();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), 520);
  EXPECT_EQ(label->text, "520");
  // A clean state means the grant was written out at once, so a paid reward does not hang on a
  // later save.
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  // Adding 500 to a balance 10 below the limit would overflow a 32-bit integer and turn negative;
  // the sum stops at 2147483647 instead.
  PlayerPrefs::SetInt("Cash", std::numeric_limits<int32_t>::max() - 10);
  reward->Grant();
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace redoubt::testing
