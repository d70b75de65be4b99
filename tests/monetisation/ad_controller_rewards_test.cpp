// Rewarded ads pay out once, after they close, and only when the network reported the reward; an ad
// that is not there, fails to display or closes without the reward pays nothing and says so.

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/ads_manager.h"

namespace redoubt::testing {
namespace {

using AdRewards = AdControllerTest;
using sdk::AdFormat;

// Drives a rewarded ad from request to close in simulated time and checks what reaches the caller,
// the game's hooks, the log and the analytics hub. A test builds a controller, lets game time pass
// until an ad is loaded, asks for it through AdsManager or directly through the controller, then
// runs on past the close. A local counter raised by the reward action shows whether and when the
// payout came. Hooks listens to the controller's static events, so it has to be built before the
// request whose effects it counts.
struct Hooks {
  int noVideo = 0, cancelled = 0;
  std::vector<bool> sound;
  Hooks() {
    // The handlers capture `this`, so a Hooks object has to stay alive and in place while these
    // events can be raised.
    AdController::noRewardedVideoMethod.Add([this] { ++noVideo; });
    AdController::cancelRewardedAdMethod.Add([this] { ++cancelled; });
    AdController::updateGameSoundMethod.Add([this](bool on) { sound.push_back(on); });
  }
};

TEST_F(AdRewards, TheRewardIsPaidOnceWhenTheAdClosesAfterTheNetworkGrantedIt) {
  AdController* c = ReadyController();
  auto* hub = GameObject::Create("Hub")->AddComponent<FakeAdReports>();
  AdReportService::SetCurrent(hub);
  Hooks hooks;
  LogCapture log;
  int paid = 0;
  bool rewardSeenBeforePayout = false;
  // Looks at the counter at the moment the network grants the reward. Finding it still 0 there,
  // and 1 after the close, proves that the grant is only remembered and that closing the ad pays.
  sdk::AdSdk::Rewarded().rewardReceived.Add(
      [&](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { rewardSeenBeforePayout = paid == 0; });
  ASSERT_TRUE(AdsManager::IsRewardedAvailable());
  AdsManager::ShowRewardedAd([&] { ++paid; }, "Revive");
  EXPECT_TRUE(AdControllerPolicy::Current().resumeFromAds());
  Run(0.5);
  EXPECT_EQ(paid, 0);  // on screen: nothing yet
  Run(1);
  EXPECT_TRUE(rewardSeenBeforePayout);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(AdControllerPolicy::Current().resumeFromAds());
  EXPECT_TRUE(AdControllerPolicy::Current().IsAdWasShowing());
  // Sound goes off once when the ad opens and on once when it closes; an extra or missing switch
  // would change the list.
  EXPECT_EQ(hooks.sound, (std::vector<bool>{false, true}));
  EXPECT_TRUE(log.Contains("-------- Gave Reward --------"));
  EXPECT_EQ(hub->reports, (std::vector<std::string>{"AdAnalysis(REWARDED)", "PaidAdAnalytics(Rewarded)"}));
  // Loaded again; a stray second close of the same ad pays nothing more.
  Run(3);
  EXPECT_TRUE(c->IsRewardedAdAvailable());
  // Raised by hand with no new grant before it, so the reward already paid must not be left over
  // for this close.
  sdk::AdSdk::Rewarded().hidden.Raise(Unit(AdFormat::Rewarded), sdk::AdInfo{});
  EXPECT_EQ(paid, 1);
}

// The ad displays and closes normally, but the network never reports a reward. The close must then
// raise the cancel event once instead of running the action.
TEST_F(AdRewards, AnAdClosedWithoutTheRewardCancels) {
  Network([](sdk::AdSettings& s) { s.format(AdFormat::Rewarded).grantReward = false; });
  ReadyController();
  Hooks hooks;
  LogCapture log;
  int paid = 0;
  AdsManager::ShowRewardedAd([&] { ++paid; }, "x2_cshclaim");
  Run(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(hooks.cancelled, 1);
  EXPECT_TRUE(log.Contains("-------- Reward Skipped --------"));
  EXPECT_FALSE(log.Contains("-------- Gave Reward --------"));
}

TEST_F(AdRewards, NoAdOrAFailedDisplayOpensTheAlertAndPaysNothing) {
  // In the first row no frame runs between creating the controller and the request, so no ad can
  // be loaded yet. In the second, 3 s pass first, so an ad is there and the failure comes from
  // displaying it.
  const struct {
    const char* name;
    bool displayFails;
    bool sdkStarted;
  } cases[] = {{"not loaded yet", false, false}, {"display fails", true, true}};
  for (auto k : cases) {
    sdk::AdSettings s = TestSettings();
    s.format(AdFormat::Rewarded).displayFails = k.displayFails;
    Fresh(s);
    AdController* c = MakeController();
    if (k.sdkStarted) Run(3);
    Hooks hooks;
    LogCapture log;
    int paid = 0;
    c->ShowAd(AdType::REWARDED, "Health_free", [&] { ++paid; });
    Run(2);
    EXPECT_EQ(paid, 0) << k.name;
    EXPECT_EQ(hooks.noVideo, 1) << k.name;
    EXPECT_EQ(sdk::NativeAlert::Title(), "Try Later") << k.name;
    EXPECT_EQ(sdk::NativeAlert::Message(), "Ad is Not Available right now.") << k.name;
    // A nonzero `alert` means the dialog is open; pressing its button brings it back to 0.
    EXPECT_NE(c->alert, 0) << k.name;
    sdk::NativeAlert::Press();
    EXPECT_EQ(c->alert, 0) << k.name;
    EXPECT_TRUE(log.Contains("-------- No Rewarded Ad Available --------")) << k.name;
    EXPECT_FALSE(AdControllerPolicy::Current().resumeFromAds()) << k.name;
  }
}

TEST_F(AdRewards, ASecondRequestWhileAnAdIsUpDoesNotTakeOverItsReward) {
  ReadyController();
  Hooks hooks;
  int first = 0, second = 0;
  AdsManager::ShowRewardedAd([&] { ++first; }, "Revive");
  // At 0.3 s the first ad is still on screen. The second request is turned away as if no ad
  // existed, and its action must not replace the one stored for the first ad.
  Run(0.3);
  AdsManager::ShowRewardedAd([&] { ++second; }, "Specialbox_get");
  Run(1.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(hooks.noVideo, 1);
}

TEST_F(AdRewards, WithoutARewardActionItWarnsAndStillShows) {
  ReadyController();
  OrdoRemoteConfig::logcat = false;  // the warning is printed in any case
  LogCapture log;
  AdsManager::ShowRewardedAd(nullptr, "x2_cshclaim");
  EXPECT_TRUE(log.Contains("Your Reward Action is null User will not Get any Reward"));
  // No frame has run since the request, so the show is issued within the call itself.
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Rewarded), 1);
  // Back on before the ad closes, because the payout line is looked for below.
  OrdoRemoteConfig::logcat = true;
  Run(2);
  EXPECT_TRUE(log.Contains("-------- Gave Reward --------"));
}

TEST_F(AdRewards, TheRewardedGapAndTheOtherTypesOfRequest) {
  AdController* c = MakeController();
  Run(1);  // loaded, but the 2 s gap since the rewarded clock started has not passed
  EXPECT_TRUE(sdk::AdSdk::IsRewardedAdReady(Unit(AdFormat::Rewarded)));
  EXPECT_FALSE(c->IsRewardedAdAvailable());
  Run(1.5);
  EXPECT_TRUE(c->IsRewardedAdAvailable());
  // Rewarded interstitials are served by the rewarded unit; the analytics-only types do nothing.
  int paid = 0;
  // Both the show and the load entry points are tried for each type, and the sum of all show
  // counts must stay 0.
  for (AdType t : {AdType::NO_AD, AdType::OPEN_AD, AdType::OPEN_AD_MAX, AdType::INTERSTITIAL_LIMITED}) {
    c->ShowAd(t, "reward_test", [&] { ++paid; });
    c->LoadAd(t);
  }
  Run(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Rewarded) + sdk::AdSdk::ShowCount(AdFormat::Interstitial) +
                sdk::AdSdk::ShowCount(AdFormat::AppOpen),
            0);
  c->ShowAd(AdType::REWARDED_INTERSTITIAL, "reward_test", [&] { ++paid; });
  Run(2);
  EXPECT_EQ(paid, 1);
}

TEST_F(AdRewards, APaidRewardCanRestartTheInterstitialClocks) {
  // The same payout is run with the option off and on. The clock must move past its earlier value
  // exactly when `reset` is true, so one comparison covers both cases.
  for (bool reset : {false, true}) {
    Fresh(settings);
    AdController* c = ReadyController([&](AdController& c) { c.shouldResetIntersititialTimeOnReward = reset; });
    const double before = c->currentTime_Interstitial;
    c->ShowAd(AdType::REWARDED, "Revive", [] {});
    Run(2);
    EXPECT_EQ(c->currentTime_Interstitial > before, reset);
    // The close starts the interstitial cap either way.
    EXPECT_GT(c->interstitialCappingTime, before);
  }
}

}  // namespace
}  // namespace redoubt::testing
