// The native billing bridge: how it starts, what it asks, and that its purchases pass the same
// checks as the store's.

#include <gtest/gtest.h>

#include "monetisation/purchases/ordo_iap_android.h"
#include "platform/sdk/store/native_billing.h"
#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

using OrdoNativeIAP::OrdoIAPAndroid;
using OrdoNativeIAP::OrdoIAPListener;

// Talks to the native billing bridge and checks both directions. Outgoing requests are read from
// the recorded list of native calls, and answers are caught through the same static listener
// events that store purchases use. The bridge is one shared instance that sets itself up on first
// use, so its context and initialise calls come before any request. No purchaser is made, so the
// results seen here come from the bridge.
class NativeBridgeTest : public PurchasesTest {};

TEST_F(NativeBridgeTest, StartsTheBridgeOnceAndAnswersPrices) {
  std::vector<std::string> prices;
  OrdoIAPListener::OnProductPriceSuccess.Add(
      [&prices](const std::string& id, const std::string& p) { prices.push_back(id + "=" + p); });
  OrdoIAPAndroid& bridge = OrdoIAPAndroid::getInstance();
  EXPECT_EQ(&OrdoIAPAndroid::getInstance(), &bridge);
  EXPECT_NE(bridge.nativeBridge(), 0);
  bridge.getProductPrice(kCoins);
  Run(0.2);
  // Exact order and number matter: the context must be set before the initialise call, and asking
  // for the instance twice must not repeat either.
  const std::vector<std::string> calls = {"setContextAndActivity(com.redoubt.game, com.redoubt.game/.PlayerActivity)",
                                          "initializeIAPSdk()", std::string("getProductPrice(") + kCoins + ")"};
  EXPECT_EQ(sdk::NativeBilling::Calls(), calls);
  EXPECT_EQ(prices, std::vector<std::string>{std::string(kCoins) + "=$0.99"});
}

TEST_F(NativeBridgeTest, PurchasesAndRestoresComeBackThroughTheListener) {
  std::vector<std::string> results;
  OrdoIAPListener::purchaseSuccess.Add(
      [&results](const sdk::PurchaseEventArgs& a) { results.push_back("ok " + a.purchasedProduct.definition.id); });
  OrdoIAPListener::purchaseFail.Add([&results](const std::string& r) { results.push_back("fail " + r); });
  OrdoIAPListener::purchaseRestore.Add(
      [&results](const OrdoNativeIAP::IAPRestoreIDs& ids) { results.push_back(ids.ToString()); });
  Store([](sdk::StoreSettings& s) { s.owned = {kRemoveAds}; });
  OrdoIAPAndroid& bridge = OrdoIAPAndroid::getInstance();
  bridge.purchaseThisProduct(kStarter);
  // Lets the first purchase finish before the outcome is changed, so that it still succeeds.
  Run(0.1);
  sdk::StoreSdk::SetOutcome(kStarter, sdk::PurchaseOutcome::Cancelled);
  bridge.purchaseThisProduct(kStarter);
  // The store does not sell this id, so it fails with its own reason instead of going unanswered.
  bridge.purchaseThisProduct("com.redoubt.unknown");
  bridge.restorePurchases();
  Run(0.1);
  // Answers arrive in the order of the requests. The restore lists just the remove-ads product set
  // as owned, not the starter pack bought a moment earlier.
  const std::vector<std::string> expected = {std::string("ok ") + kStarter, "fail UserCancelled",
                                             "fail ProductUnavailable",
                                             std::string("status: 1 count: 1 productIds:  [0] ") + kRemoveAds + " : "};
  EXPECT_EQ(results, expected);
}

TEST_F(NativeBridgeTest, RestoreIsAskedOnlyOnAndroidAndAnUnknownClassIsAnError) {
  SetPlatform(RuntimePlatform::IPhonePlayer);
  OrdoIAPAndroid::getInstance().restorePurchases();
  // These two are the context and initialise calls, so the restore request was never passed on.
  EXPECT_EQ(sdk::NativeBilling::Calls().size(), 2u);

  World::Reset();
  // Changed after the reset, which would otherwise undo it; the usual class name is now one the
  // platform does not know.
  Store([](sdk::StoreSettings& s) { s.billingBridgeClass = "com.redoubt.Other"; });
  LogCapture log;
  EXPECT_EQ(sdk::NativeBilling::Create("com.redoubt.billing.Bridge"), 0);
  EXPECT_TRUE(log.Contains("billing: no native class \"com.redoubt.billing.Bridge\"", LogLevel::Error));
  // Handle 0 is what a failed creation returns, so a call on it must report failure rather than
  // reach a bridge.
  EXPECT_FALSE(sdk::NativeBilling::Call(0, "purchaseProduct", {"x"}));
}

}  // namespace
}  // namespace redoubt::testing
