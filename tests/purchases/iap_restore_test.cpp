// The restore component: every success and failure it hears, and removing ads.

#include <gtest/gtest.h>

#include "monetisation/ad_controller.h"
#include "monetisation/purchases/remove_ads_offer.h"
#include "purchases/purchases_fixture.h"

namespace redoubt::testing {
namespace {

class IapRestoreTest : public PurchasesTest {};

TEST_F(IapRestoreTest, RestoringTheRemoveAdsProductRemovesAds) {
  SetPlatform(RuntimePlatform::IPhonePlayer);
  Store([](sdk::StoreSettings& s) { s.owned = {kRemoveAds}; });
  MakePurchaser();
  std::vector<std::string> restored;
  int failures = 0;
  auto* restore = MakeRestore(restored, failures);
  Run(0.1);
  // The default of 1 makes a missing key read as ads shown. Owning the product in the store has
  // not removed ads by itself; the restore call below does.
  ASSERT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 1);
  LogCapture log;
  restore->fetchRestoreIds();
  Run(1);
  EXPECT_EQ(restored, std::vector<std::string>{kRemoveAds});
  EXPECT_TRUE(log.Contains(std::string("OrdoIAPRestore: callRestoreSuccess() Product ID: ") + kRemoveAds));
  EXPECT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 0);
  EXPECT_FALSE(PlayerPrefs::IsDirty()) << "saved at once";
}

// The shop's remove-ads offer: shown while ads are, gone the next time the shop opens once they
// were removed (whether bought here or restored), and never back on later visits.
TEST_F(IapRestoreTest, TheRemoveAdsOfferGoesOnceAdsAreRemoved) {
  GameObject* shop = GameObject::Create("Shop");
  GameObject* offer = GameObject::Create("RemoveAds", shop->transform());
  offer->AddComponent<RemoveAdsOffer>();
  Run(0.1);
  EXPECT_TRUE(offer->activeSelf()) << "ads are shown: offered";
  // The preference changes while the shop is closed, so the offer can only notice it on being
  // enabled again.
  shop->SetActive(false);
  PlayerPrefs::SetInt("ADS_KEY", 0);
  shop->SetActive(true);
  // activeSelf ignores the parent, so false means the offer itself was switched off, and reopening
  // the shop cannot bring it back.
  EXPECT_FALSE(offer->activeSelf()) << "removed ads: not offered when the shop opens";
  shop->SetActive(false);
  shop->SetActive(true);
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(IapRestoreTest, BuyingRemoveAdsThroughAButtonRemovesAdsWhileARestoreComponentLives) {
  MakePurchaser();
  std::vector<std::string> restored;
  int failures = 0;
  MakeRestore(restored, failures);
  Counts counts;
  auto* button = MakeButton(kRemoveAds, counts);
  Run(0.1);
  button->purchaseProduct();
  Run(1);
  EXPECT_EQ(counts.success, 1);
  // No restore was requested: the component heard the button's purchase.
  EXPECT_EQ(restored, std::vector<std::string>{kRemoveAds});
  EXPECT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 0);
  EXPECT_TRUE(sdk::StoreSdk::Owns(kRemoveAds));
}

TEST_F(IapRestoreTest, OtherProductsKeepAdsAndFailuresComeWithTheEmptyText) {
  MakePurchaser();
  std::vector<std::string> restored;
  int failures = 0;
  auto* restore = MakeRestore(restored, failures);
  std::vector<std::string> failTexts;
  // The fixture's own listener only counts failures and drops the text, so a second one keeps it.
  restore->onRestoreFail.AddListener([&failTexts](std::string t) { failTexts.push_back(t); });
  Counts counts;
  auto* button = MakeButton(kCoins, counts);
  Run(0.1);
  button->purchaseProduct();
  Run(1);
  // Set after the first purchase has finished, so one success is followed by one failure.
  sdk::StoreSdk::SetOutcome(kCoins, sdk::PurchaseOutcome::Failed);
  button->purchaseProduct();
  Run(1);
  EXPECT_EQ(restored, std::vector<std::string>{kCoins});
  EXPECT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(failTexts, std::vector<std::string>{""});
}

TEST_F(IapRestoreTest, RemovingAdsHidesTheBanner) {
  GameObject* shell = GameObject::Create("Shell");
  shell->SetActive(false);
  auto* controller = shell->AddComponent<AdController>();
  shell->SetActive(true);
  ASSERT_EQ(AdController::instance.get(), controller);
  MakePurchaser();
  std::vector<std::string> restored;
  int failures = 0;
  MakeRestore(restored, failures);
  Counts counts;
  auto* button = MakeButton(kRemoveAds, counts);
  Run(0.1);
  // Raised by hand just before the purchase, so a false flag at the end comes from removing ads.
  controller->isBannerAdShowing = true;
  button->purchaseProduct();
  Run(1);
  EXPECT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 0);
  EXPECT_FALSE(controller->isBannerAdShowing);
}

}  // namespace
}  // namespace redoubt::testing
