// The store purchaser: start-up, buying, prices and restore as the log and the events tell them.

#include <gtest/gtest.h>

#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

using OrdoNativeIAP::OrdoIAPListener;

// Drives a StorePurchaser against a simulated store and judges it by its log lines, the listener's
// events and the store's own counts. Cases that change the platform or the store settings do so
// before MakePurchaser, so that the start sees them. MakePurchaser(false) returns with the start
// still pending, and Run(1) lets it finish. Log captures and event handlers must be in place
// before the call they observe, and Run(1) gives the store time to answer before the checks.
class StorePurchaserTest : public PurchasesTest {};

TEST_F(StorePurchaserTest, InitialisesWithTheProductsTheStoreKnows) {
  // Opened before the start, since the PASS line is written during it.
  LogCapture log;
  Store([](sdk::StoreSettings& s) { s.products.pop_back(); });  // the starter pack is unknown now
  MakePurchaser();
  EXPECT_TRUE(StorePurchaser::IsInitialized());
  EXPECT_TRUE(log.Contains("OnInitialized: PASS"));
  EXPECT_NE(StorePurchaser::m_StoreController->WithID(kCoins), nullptr);
  EXPECT_EQ(StorePurchaser::m_StoreController->WithID(kStarter), nullptr);
  EXPECT_EQ(StorePurchaser::Instance(), purchaser);
}

TEST_F(StorePurchaserTest, AFailedStartIsLoggedAndNothingBuys) {
  LogCapture log;
  Store([](sdk::StoreSettings& s) {
    s.initialiseFails = true;
    s.initialiseFailure = sdk::InitializationFailureReason::AppNotKnown;
  });
  MakePurchaser();
  EXPECT_FALSE(StorePurchaser::IsInitialized());
  EXPECT_TRUE(log.Contains("OnInitializeFailed InitializationFailureReason:AppNotKnown"));

  int failures = 0;
  OrdoIAPListener::purchaseFail.Add([&failures](const std::string&) { ++failures; });
  purchaser->BuyProductID(kCoins);
  purchaser->RestorePurchases();
  // Time passes before the counts are read, so a zero means no event came, not that one was still
  // on its way.
  Run(1);
  EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not initialized."));
  EXPECT_EQ(failures, 0);
  // The start check comes before the ad mark and the store call, so a refused purchase leaves both
  // untouched.
  EXPECT_FALSE(AdWasShowing());
  EXPECT_EQ(sdk::StoreSdk::PurchaseCount(), 0);
}

TEST_F(StorePurchaserTest, AProductUnknownToTheStoreIsNotBoughtAndRaisesNothing) {
  MakePurchaser();
  LogCapture log;
  int failures = 0;
  OrdoIAPListener::purchaseFail.Add([&failures](const std::string&) { ++failures; });
  purchaser->BuyProductID("com.redoubt.unknown");
  Run(1);
  EXPECT_TRUE(log.Contains(
      "BuyProductID:com.redoubt.unknown FAIL. Not purchasing product, either is not found or is not available for "
      "purchase"));
  EXPECT_EQ(failures, 0);
  // The id is kept even though the purchase is refused; only the log tells of the refusal.
  EXPECT_EQ(purchaser->_currentProductID, "com.redoubt.unknown");
  EXPECT_TRUE(AdWasShowing()) << "the mark is set for an unavailable product too";
  EXPECT_EQ(sdk::StoreSdk::PurchaseCount(), 0);
}

TEST_F(StorePurchaserTest, PricesComeOnlyForKnownProductsOnceInitialised) {
  // Entries are kept as id=price, so one comparison shows which products were answered and how
  // often.
  std::vector<std::string> prices;
  OrdoIAPListener::OnProductPriceSuccess.Add(
      [&prices](const std::string& id, const std::string& price) { prices.push_back(id + "=" + price); });
  MakePurchaser(false);
  LogCapture log;
  purchaser->getProductPrice(kCoins);  // not initialised yet
  Run(1);
  purchaser->getProductPrice("");
  purchaser->getProductPrice("com.redoubt.unknown");
  purchaser->getProductPrice(kStarter);
  EXPECT_TRUE(log.Contains("getProductPrice: Fail..."));
  // Four requests give one entry: the early one for kCoins is not answered later when the start
  // completes, and the empty and unknown ids raise no event.
  EXPECT_EQ(prices, std::vector<std::string>{std::string(kStarter) + "=€4,99"});
  EXPECT_TRUE(log.Contains("ProductPriceInfoClassData: €4,99"));
}

TEST_F(StorePurchaserTest, RestoreOnAndroidIsNotSupported) {
  MakePurchaser();
  LogCapture log;
  purchaser->RestorePurchases();
  EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not supported on this platform. Current = Android"));
}

TEST_F(StorePurchaserTest, RestoreOnAnIPhoneHandsOwnedProductsBackAsSuccesses) {
  SetPlatform(RuntimePlatform::IPhonePlayer);
  Store([](sdk::StoreSettings& s) {
    s.store = "AppleAppStore";
    s.owned = {kRemoveAds};
  });
  MakePurchaser();
  std::vector<std::string> succeeded;
  // Subscribed after the start, so the list holds only what is raised from here on; the exact
  // match below also rules out a second delivery.
  OrdoIAPListener::purchaseSuccess.Add(
      [&succeeded](const sdk::PurchaseEventArgs& a) { succeeded.push_back(a.purchasedProduct.definition.id); });
  LogCapture log;
  purchaser->RestorePurchases();
  Run(1);
  EXPECT_TRUE(log.Contains("RestorePurchases started ..."));
  EXPECT_TRUE(
      log.Contains("RestorePurchases continuing: True. If no further messages, no purchases available to restore."));
  EXPECT_EQ(succeeded, std::vector<std::string>{kRemoveAds});
}

TEST_F(StorePurchaserTest, WithoutAListenerAPurchaseStaysPendingWithTheStore) {
  MakePurchaser();
  purchaser->_ordoIAPListener.reset();
  LogCapture log;
  purchaser->BuyProductID(kCoins);
  Run(1);
  EXPECT_TRUE(log.Contains("stays pending with the store", LogLevel::Error));
  // The assertion also guards the [0] index below.
  ASSERT_EQ(sdk::StoreSdk::Transactions().size(), 1u);
  // Once a listener is back, the store hands the same transaction over again and it is granted.
  int granted = 0;
  OrdoIAPListener::purchaseSuccess.Add([&granted](const sdk::PurchaseEventArgs&) { ++granted; });
  // Only the purchaser's reference was cleared, so the component is still on its object and can be
  // fetched again.
  purchaser->_ordoIAPListener = Ref<OrdoIAPListener>(purchaser->GetComponent<OrdoIAPListener>());
  EXPECT_TRUE(sdk::StoreSdk::DeliverAgain(sdk::StoreSdk::Transactions()[0]));
  EXPECT_EQ(granted, 1);
}

TEST_F(StorePurchaserTest, ReceiptsNeverReachTheLog) {
  LogCapture log;
  MakePurchaser();
  std::string receipt;
  OrdoIAPListener::purchaseSuccess.Add(
      [&receipt](const sdk::PurchaseEventArgs& a) { receipt = a.purchasedProduct.receipt; });
  purchaser->BuyProductID(kCoins);
  Run(1);
  // An empty receipt would let the log checks below pass without proving a thing.
  ASSERT_FALSE(receipt.empty());
  EXPECT_NE(receipt.find("\"Store\":\"GooglePlay\""), std::string::npos);
  for (auto& line : log.lines()) EXPECT_EQ(line.text.find("purchaseToken"), std::string::npos) << line.text;
  for (auto& line : log.lines()) EXPECT_EQ(line.text.find("signature"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace redoubt::testing
