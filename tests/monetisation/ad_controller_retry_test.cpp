// Failed loads are retried after 2, 4, 8, 16, 32 and then 64 s of game time; a success starts the
// delays over, except for the app-open ad, whose count never goes back.

#include <vector>

#include "monetisation/ad_controller_fixture.h"

namespace redoubt::testing {
namespace {

using AdRetry = AdControllerTest;
using sdk::AdFormat;

TEST(AdRetryDelay, DoublesFromTwoSecondsUpToSixtyFour) {
  const struct {
    int attempt;
    float seconds;
  } cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto c : cases) EXPECT_EQ(AdController::RetryDelay(c.attempt), c.seconds) << "attempt " << c.attempt;
}

// Seconds between the starts of consecutive loads of `format`, over the next `loads` loads; the
// first gap runs from the load before them, or from now when there was none.
std::vector<double> GapsBetweenLoads(AdFormat format, int loads) {
  std::vector<double> gaps;
  int seen = sdk::AdSdk::LoadCount(format);
  double last = Time::clock().unscaledTime;
  while (static_cast<int>(gaps.size()) < loads && Time::clock().unscaledTime - last < 400) {
    World::Frame(AdControllerTest::kFrame);
    if (sdk::AdSdk::LoadCount(format) > seen) {
      seen = sdk::AdSdk::LoadCount(format);
      gaps.push_back(Time::clock().unscaledTime - last);
      last = Time::clock().unscaledTime;
    }
  }
  return gaps;
}

void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(gaps.size(), expected.size()) << what;
  // A load takes 0.5 s to fail, then the retry waits; frames are 0.05 s.
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 0.5 + expected[i], 0.11) << what << " gap " << i;
}

TEST_F(AdRetry, FailedLoadsWaitLongerEachTimeUpToTheCapAndASuccessStartsOver) {
  // One table row per format the rule retries, each driven on its own.
  const struct {
    AdFormat format;
    const char* name;
  } formats[] = {
      {AdFormat::Banner, "banner"}, {AdFormat::Interstitial, "interstitial"}, {AdFormat::Rewarded, "rewarded"}};
  for (auto f : formats) {
    Fresh(settings);
    sdk::AdSdk::ForceLoadFailures(f.format, 8);
    AdController* c = MakeController([](AdController& c) { c.showBannerOnIntialization = true; });
    ASSERT_EQ(GapsBetweenLoads(f.format, 1).size(), 1u) << f.name;  // the first load
    ExpectGaps(GapsBetweenLoads(f.format, 8), {2, 4, 8, 16, 32, 64, 64, 64}, f.name);
    // The ninth load fills and resets the count: the next failure waits 2 s again.
    Run(1);
    EXPECT_EQ(f.format == AdFormat::Banner     ? c->bannerRetryAttempt
              : f.format == AdFormat::Rewarded ? c->rewardedRetryAttempt
                                               : c->interstitialRetryAttempt,
              0)
        << f.name;
    sdk::AdSdk::ForceLoadFailures(f.format, 1);
    if (f.format == AdFormat::Banner) c->LoadBanner();
    if (f.format == AdFormat::Rewarded) c->LoadRewardedAd();
    if (f.format == AdFormat::Interstitial) c->LoadInterstitial();
    ASSERT_EQ(sdk::AdSdk::LoadCount(f.format), 10) << f.name;
    ExpectGaps(GapsBetweenLoads(f.format, 1), {2}, f.name);
  }
}

TEST_F(AdRetry, TheAppOpenCountNeverGoesBack) {
  sdk::AdSdk::ForceLoadFailures(AdFormat::AppOpen, 6);
  AdController* c = MakeController();
  ASSERT_EQ(GapsBetweenLoads(AdFormat::AppOpen, 1).size(), 1u);
  ExpectGaps(GapsBetweenLoads(AdFormat::AppOpen, 6), {2, 4, 8, 16, 32, 64}, "app-open");
  Run(1);
  ASSERT_TRUE(sdk::AdSdk::IsAppOpenAdReady(Unit(AdFormat::AppOpen)));
  EXPECT_EQ(c->appOpenRetryAttempt, 6);
  // Shown, closed and loaded again; the next load fails: its retry waits the longest delay.
  c->ShowAppLovinAppOpen("AppOpenOnResume");
  Run(2);
  ASSERT_TRUE(sdk::AdSdk::IsAppOpenAdReady(Unit(AdFormat::AppOpen)));
  sdk::AdSdk::ForceLoadFailures(AdFormat::AppOpen, 1);
  const int before = sdk::AdSdk::LoadCount(AdFormat::AppOpen);
  c->reloadAppOpen();
  ASSERT_EQ(sdk::AdSdk::LoadCount(AdFormat::AppOpen), before + 1);
  ExpectGaps(GapsBetweenLoads(AdFormat::AppOpen, 1), {64}, "app-open after success");
}

TEST_F(AdRetry, MRecFailuresAreCountedAndAskedForAgainOnlyByTheNextShow) {
  sdk::AdSdk::ForceLoadFailures(AdFormat::MRec, 2);
  AdController* c = MakeController();
  Run(3);
  EXPECT_EQ(c->mRecRetryAttempt, 1);
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::MRec), 1);
  c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
  Run(1);
  EXPECT_EQ(c->mRecRetryAttempt, 2);
  c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
  Run(1);
  EXPECT_EQ(c->mRecRetryAttempt, 0);
  EXPECT_TRUE(c->isMRECBannerAdShowing);
  EXPECT_TRUE(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
}

TEST_F(AdRetry, ARetryThatNoLongerPassesItsLoadCheckIsDropped) {
  sdk::AdSdk::ForceLoadFailures(AdFormat::Interstitial, 1);
  MakeController();
  Run(1);  // failed once; the retry is due in 2 s
  PlayerPrefs::SetInt("ADS_KEY", 0);
  Run(5);
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Interstitial), 1);
}

TEST_F(AdRetry, RetriesCountGameTimeAndStandStillWhileTheGameIsPaused) {
  sdk::AdSdk::ForceLoadFailures(AdFormat::Rewarded, 1);
  MakeController();
  Run(1);
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Rewarded), 1);
  Time::SetTimeScale(1);
  Run(2);
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Rewarded), 2);
}

TEST_F(AdRetry, AnUnansweredRewardedLoadStopsBlockingAfterSixtySeconds) {
  Network([](sdk::AdSettings& s) { s.format(AdFormat::Rewarded).loadSeconds = 1000; });
  AdController* c = MakeController();
  Run(1);
  EXPECT_TRUE(c->isRewardedAdisbeingLoaded);
  EXPECT_FALSE(c->IsRewardedAdReadyToLoad());
  Run(60);
  EXPECT_FALSE(c->isRewardedAdisbeingLoaded);
  EXPECT_TRUE(c->IsRewardedAdReadyToLoad());
}

}  // namespace
}  // namespace redoubt::testing
