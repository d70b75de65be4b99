// The ad policy holder: its stored switches, the session counter and the first-app-open rule, the
// network test, the coloured log text, and the seam through which the ad controller reads it.

#include <limits>

#include "monetisation/policy/ad_constants.h"
#include "monetisation/ads_manager.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using AdPolicy = PolicyTest;

// The ad policy's stored switches, session counter and helpers are checked here, along with how
// the ad controller responds to them. State lives in two places: the switches and the session
// count are kept in PlayerPrefs, while the flags and delays are static fields that World::Reset
// returns to their defaults. Banner visibility is read from the SDK's own view and not from the
// controller, and a banner without a view counts as hidden. The banner tests need a ready
// controller first, then a request to show the banner and some time run before it is looked for.
bool BannerVisible() {
  const sdk::AdViewState* v = sdk::AdSdk::View(sdk::AdSdk::Settings().adUnit(sdk::AdFormat::Banner));
  return v && v->visible;
}

TEST_F(AdPolicy, StoredSwitchesDefaultToOnAndAreSavedWhenWritten) {
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
  EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
  // Unlike the three switches above, this one starts off and has to be set.
  EXPECT_FALSE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());

  AdConstants::disableAds();
  EXPECT_FALSE(AdConstants::shouldDisplayAds());
  EXPECT_FALSE(PlayerPrefs::IsDirty());  // saved at once
  AdConstants::EnableAds();
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  AdConstants::userHasRatedApp();
  EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  GoogleAppTrackingConstants::setAppTracking(1);
  EXPECT_TRUE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());
  EXPECT_FALSE(PlayerPrefs::IsDirty());

  // Only exactly 1 counts as on.
  PlayerPrefs::SetInt("ADS_KEY", 2);
  PlayerPrefs::SetInt("CP_Menu", 0);
  EXPECT_FALSE(AdConstants::shouldDisplayAds());
  EXPECT_FALSE(AdConstants::shouldDisplayCPMenu());
}

TEST_F(AdPolicy, SessionsAreCountedWithoutASaveAndTheFirstAppOpenRuleTakesEvenCounts) {
  EXPECT_EQ(AdConstants::getGameSession(), 0);
  EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());  // 0 is a multiple of 2
  AdConstants::CountGameSession();
  EXPECT_EQ(AdConstants::getGameSession(), 1);
  // The new count is held in PlayerPrefs but not yet saved, in contrast to the switches, which
  // save as they are written.
  EXPECT_TRUE(PlayerPrefs::IsDirty());
  EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());
  AdConstants::CountGameSession();
  EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());

  // The stored count is 2 here, which is no multiple of 3.
  AdConstants::firstAppOpenSession = 3;
  EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());
  AdConstants::firstAppOpenSession = 0;  // no multiples, and no division by zero
  EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());

  // A stored count at its maximum stays there instead of wrapping negative.
  PlayerPrefs::SetInt("GameSession", std::numeric_limits<int32_t>::max());
  AdConstants::CountGameSession();
  EXPECT_EQ(AdConstants::getGameSession(), std::numeric_limits<int32_t>::max());
}

TEST_F(AdPolicy, TheNetworkIsReachableThroughCarrierDataOrALocalNetwork) {
  const struct {
    NetworkReachability reach;
    bool reachable;
  } cases[] = {{NetworkReachability::NotReachable, false},
               {NetworkReachability::ReachableViaCarrierDataNetwork, true},
               {NetworkReachability::ReachableViaLocalAreaNetwork, true}};
  for (const auto& c : cases) {
    Network(c.reach);
    EXPECT_EQ(AdConstants::isInternetReachable(), c.reachable);
    EXPECT_EQ(AdConstants::GetInternetStatus(), c.reachable);
  }
}

TEST_F(AdPolicy, ColorizeFramesTheTextWithColourAndBold) {
  EXPECT_EQ(AdConstants::Colorize("Rate Us operation successfull", "green", false),
            "<color=green>Rate Us operation successfull</color>");
  // The bold tag goes inside the colour tag, and the colour name keeps the case it was given.
  // Empty text, as below, still gets its tags.
  EXPECT_EQ(AdConstants::Colorize("Fetched", "Green", true), "<color=Green><b>Fetched</b></color>");
  EXPECT_EQ(AdConstants::Colorize("", "orange", false), "<color=orange></color>");
}

TEST_F(AdPolicy, EnableGCSwitchesTheCollectorOnAndCollects) {
  // The collector is switched off first so that the change of mode shows. The count is read just
  // before the call, so a rise of exactly 1 is the collection made by EnableGC.
  GarbageCollector::SetMode(GCMode::Disabled);
  const int before = GC::CollectionCount(0);
  AdConstants::EnableGC();
  EXPECT_EQ(GarbageCollector::mode(), GCMode::Enabled);
  EXPECT_EQ(GC::CollectionCount(0), before + 1);
}

TEST_F(AdPolicy, TheControllerReadsAndWritesThePolicyThroughItsSeam) {
  AdControllerPolicy& seam = AdControllerPolicy::Current();
  // The policy has put its own seam in place of the default one; without that, the controller
  // would not see the values set below.
  EXPECT_NE(&seam, &DefaultAdControllerPolicy::Instance());

  // Values are written on the holder and read through the seam, then the other way round, so both
  // must share the same fields and neither may keep a copy.
  AdConstants::showInterstitialAd = false;
  AdConstants::adDelay = 4;
  AdConstants::AdDelayReward = 6;
  EXPECT_FALSE(seam.showInterstitialAd());
  EXPECT_EQ(seam.adDelay(), 4);
  EXPECT_EQ(seam.AdDelayReward(), 6);
  seam.SetIsAdWasShowing(true);
  seam.SetSawRewarded(true);
  seam.SetResumeFromAds(true);
  EXPECT_TRUE(AdConstants::IsAdWasShowing && AdConstants::sawRewarded && AdConstants::resumeFromAds);
  AdConstants::disableAds();
  EXPECT_FALSE(seam.shouldDisplayAds());
  seam.CountGameSession();
  EXPECT_EQ(AdConstants::getGameSession(), 1);

  // A fresh process starts from the defaults.
  AdConstants::isLowEndDevice = AdConstants::limitAds = true;
  // The reset stands for a new process: flags raised above and delays changed to 4 and 6 must be
  // back at false, 1 and 2.
  World::Reset();
  EXPECT_FALSE(AdConstants::isLowEndDevice || AdConstants::limitAds || AdConstants::IsAdWasShowing);
  EXPECT_TRUE(AdConstants::showInterstitialAd);
  EXPECT_EQ(AdConstants::adDelay, 1);
  EXPECT_EQ(AdConstants::AdDelayReward, 2);
  EXPECT_EQ(AdConstants::firstAppOpenSession, 2);
}

TEST_F(AdPolicy, RemovingAdsHidesTheBannerAtOnceAndStopsEveryFormatButRewarded) {
  AdController* c = ReadyController();
  AdsManager::ShowBanner();
  Run(1);
  ASSERT_TRUE(BannerVisible());

  AdConstants::disableAds();
  // No time is run between switching ads off and looking, so the banner must be hidden within the
  // call itself. Each showing, in contrast, is given a second to take effect.
  EXPECT_FALSE(BannerVisible());
  EXPECT_FALSE(c->isBannerAdShowing);
  AdsManager::ShowBanner();
  Run(1);
  EXPECT_FALSE(BannerVisible());
  EXPECT_FALSE(c->IsInterstitialAdAvailable());
  // Rewarded ads stay available with the switch off, while interstitials do not.
  EXPECT_TRUE(c->IsRewardedAdAvailable());

  // Ads back: the banner is not made again by EnableAds, only at its next showing.
  AdConstants::EnableAds();
  // Half a second is given here so that a banner brought back late by EnableAds would also be
  // noticed.
  Run(0.5);
  EXPECT_FALSE(BannerVisible());
  AdsManager::ShowBanner();
  Run(1);
  EXPECT_TRUE(BannerVisible());
  EXPECT_TRUE(c->IsInterstitialAdAvailable());
}

TEST_F(AdPolicy, RatingTheAppHidesTheBannerToo) {
  ReadyController();
  AdsManager::ShowBanner();
  Run(1);
  ASSERT_TRUE(BannerVisible());
  AdConstants::userHasRatedApp();
  EXPECT_FALSE(BannerVisible());
  // The fallback of 1 makes a missing key fail the check, so 0 can only come from a value really
  // stored.
  EXPECT_EQ(PlayerPrefs::GetInt("RATE_KEY", 1), 0);
  // Without a controller the switches are still stored.
  World::Reset();
  // The reset has removed the controller, so there is no banner to hide; the switch must be
  // written all the same.
  AdConstants::disableAds();
  EXPECT_EQ(PlayerPrefs::GetInt("ADS_KEY", 1), 0);
}

}  // namespace
}  // namespace redoubt::testing
