// The ad controller's start-up: one controller, consent and session count when it is created, the
// start with or without an analytics hub, the order in which the formats start, and the switches
// that turn formats off.

#include <algorithm>
#include <string>
#include <vector>

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/ads_manager.h"
#include "monetisation/fake_services.h"

namespace redoubt::testing {
namespace {

using AdStartup = AdControllerTest;
using sdk::AdFormat;

// Builds controllers under different stored preferences, unit identifiers and services, then
// checks what starts, in which order and what stays off. Creating a controller registers it and
// counts a session at once; the SDK start follows when frames run, or waits for StartAdController
// when an analytics hub is current. Preferences and settings therefore have to be in place before
// MakeController. Later tests follow the controller through a scene change and through its
// destruction while loads are pending.
TEST_F(AdStartup, StartsTheSdkWithoutAHubAndSetsItsFlags) {
  AdController* c = MakeController([](AdController& c) { c.adStatus = AdController::AdStatus::Test; });
  // Created: consent given, do-not-sell off, one game session counted; not started yet.
  EXPECT_TRUE(sdk::AdSdk::HasUserConsent());
  EXPECT_FALSE(sdk::AdSdk::IsDoNotSell());
  EXPECT_EQ(PlayerPrefs::GetInt("GameSession", 0), 1);
  EXPECT_EQ(AdController::instance.get(), c);
  EXPECT_EQ(AdService::Current(), c);
  EXPECT_FALSE(c->isSdkInitialized);

  LogCapture log;
  Run(1);
  EXPECT_TRUE(c->isSdkInitialized);
  EXPECT_EQ(sdk::AdSdk::ExtraParameter("pisw"), "true");
  EXPECT_EQ(PlayerPrefs::GetInt("AppOpenSplash", 0), 1);
  // False although AppOpenSplash already reads 1: the flag reflects what was stored before this
  // launch, and the launch then stores 1 for the next one.
  EXPECT_FALSE(c->showMaxOpenAdOnSplashSecondTime);  // first launch
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_TRUE(log.Contains("MAX SDK Initialized"));
  EXPECT_TRUE(log.Contains("mediation debugger"));
}

TEST_F(AdStartup, TheLogcatSwitchDecidesTheSdkLogsAndLiveStatusOpensNoDebugger) {
  // The SDK parameter is the inverse of the switch: logcat on gives "false" for disabling the
  // logs. The controller keeps its default status here, so no debugger line may appear with either
  // value.
  for (bool logcat : {false, true}) {
    Fresh(settings);
    OrdoRemoteConfig::logcat = logcat;
    LogCapture log;
    MakeController();
    Run(1);
    EXPECT_EQ(sdk::AdSdk::ExtraParameter("disable_all_logs"), logcat ? "false" : "true");
    EXPECT_FALSE(log.Contains("mediation debugger"));
  }
}

TEST_F(AdStartup, ASecondControllerDestroysItselfButCountsASession) {
  AdController* first = MakeController();
  AdController* second = MakeController();
  // The Ref turns empty once the duplicate is gone, whereas the raw pointer would dangle after the
  // next frames.
  Ref<AdController> secondRef(second);
  Run(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AdController::instance.get(), first);
  EXPECT_EQ(AdService::Current(), first);
  EXPECT_EQ(PlayerPrefs::GetInt("GameSession", 0), 2);
  // The SDK was started once.
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Rewarded), 1);
}

TEST_F(AdStartup, WithAnAnalyticsHubItWaitsToBeStarted) {
  // The hub has to be current before the controller's first frame, since that is when it decides
  // whether to start by itself.
  MakeCurrentAnalyticsHub();
  AdController* c = MakeController();
  Run(1);
  EXPECT_FALSE(c->isSdkInitialized);
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  c->StartAdController();
  c->StartAdController();  // once only
  Run(3);
  EXPECT_TRUE(c->isSdkInitialized);
  EXPECT_TRUE(AdsManager::IsRewardedAvailable());
  // A single load shows that the second StartAdController call was ignored.
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Rewarded), 1);
}

TEST_F(AdStartup, TheAppOpenAdStartsLastOnTheFirstLaunchAndFirstLater) {
  struct Case {
    // 0 leaves the preference absent, as on a first launch; 1 is what an earlier launch would have
    // stored.
    int storedLaunch;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {0, {"banner", "mrec", "interstitial", "rewarded", "appOpen"}},
      {1, {"banner", "mrec", "appOpen", "interstitial", "rewarded"}},
  };
  for (const Case& k : cases) {
    Fresh(settings);
    PlayerPrefs::DeleteAll();
    if (k.storedLaunch) PlayerPrefs::SetInt("AppOpenSplash", k.storedLaunch);
    std::vector<std::string> seen;
    // The observer is called with each trace line and the `user` pointer. The lambda captures
    // nothing and reaches `seen` through that pointer.
    Trace::SetObserver(
        [](std::string_view line, void* user) {
          if (line.find("\"kind\":\"ads\"") == std::string_view::npos) return;
          // A format counts as started at its first load or its first created view, whichever is
          // traced first.
          bool first = line.find("\"event\":\"load\"") != std::string_view::npos ||
                       line.find("\"event\":\"created\"") != std::string_view::npos;
          if (!first) return;
          // 10 is the length of the searched text `"format":"`, so `at` points to the first letter
          // of the value and the next quote ends it. A line holding "format":"mrec" yields mrec.
          auto at = line.find("\"format\":\"") + 10;
          auto& out = *static_cast<std::vector<std::string>*>(user);
          std::string f(line.substr(at, line.find('"', at) - at));
          // Later events of a format already in the list are skipped, which leaves the order of
          // first appearance.
          if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
        },
        &seen);
    AdController* c = MakeController([](AdController& c) { c.showBannerOnIntialization = true; });
    Run(1);
    // Removed before `seen` goes out of scope, because the observer still holds its address.
    Trace::SetObserver(nullptr, nullptr);
    EXPECT_EQ(seen, k.order) << "stored AppOpenSplash " << k.storedLaunch;
    EXPECT_EQ(c->showMaxOpenAdOnSplashSecondTime, k.storedLaunch != 0);
  }
}

TEST_F(AdStartup, AnEmptyUnitIdentifierSwitchesItsFormatOff) {
  const AdFormat formats[] = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded,
                              AdFormat::AppOpen};
  for (AdFormat off : formats) {
    sdk::AdSettings s = TestSettings();
    // Each round begins with a full set of units and blanks just one, so a format that stays
    // unused can be put down to its own empty identifier.
    s.adUnits[static_cast<size_t>(off)].clear();
    Fresh(s);
    AdController* c = MakeController([](AdController& c) { c.showBannerOnIntialization = true; });
    Run(3);
    // Every format is asked for, so that a load count of 0 cannot come from nobody having wanted
    // the ad.
    c->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
    c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
    c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
    c->ShowAd(AdType::REWARDED, "Revive", [] {});
    c->ShowAppLovinAppOpen("AppOpenOnResume");
    Run(0.2);
    const std::string name(sdk::AdFormatKey(off));
    for (AdFormat f : formats) {
      const bool used = sdk::AdSdk::LoadCount(f) > 0;
      EXPECT_EQ(used, f != off) << name << " off: " << sdk::AdFormatKey(f);
    }
    EXPECT_EQ(sdk::AdSdk::ShowCount(off), 0) << name;
  }
  // Every readiness check of a format without a unit says no.
  sdk::AdSettings none = TestSettings();
  for (auto& id : none.adUnits) id.clear();
  Fresh(none);
  AdController* c = ReadyController();
  // The checks are joined with ||, so one true answer among the ten fails the expectation.
  EXPECT_FALSE(c->IsBannerAdReadyToLoad() || c->IsBannerAdAvailable() || c->IsMRecBannerAdReadToLoad() ||
               c->IsMRecBannerAdAvailable() || c->IsInterstitialReadyToLoad() || c->IsInterstitialAdAvailable() ||
               c->IsRewardedAdReadyToLoad() || c->IsRewardedAdAvailable() || c->IsAppOpenAdReadyToLoad() ||
               c->IsAppOpenAdAvailable());
}

TEST_F(AdStartup, RemovedAdsKeepOnlyRewardedAds) {
  // Set before the controller exists, so the start-up loads are held back too and the load counts
  // below can be exactly 0.
  PlayerPrefs::SetInt("ADS_KEY", 0);
  AdController* c = ReadyController([](AdController& c) { c.showBannerOnIntialization = true; });
  c->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
  c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_location");
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  c->ShowAppLovinAppOpen("AppOpenOnResume");
  int paid = 0;
  c->ShowAd(AdType::REWARDED, "Revive", [&] { ++paid; });
  Run(2);
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::AppOpen}) {
    EXPECT_EQ(sdk::AdSdk::LoadCount(f), 0) << sdk::AdFormatKey(f);
    EXPECT_EQ(sdk::AdSdk::View(Unit(f)), nullptr) << sdk::AdFormatKey(f);
  }
  EXPECT_EQ(paid, 1);
}

TEST_F(AdStartup, InstanceAccessorComplainsWithoutAController) {
  LogCapture log;
  // The accessor returns null to its caller and also writes an error, so code that uses a
  // controller too early leaves a trace in the log.
  EXPECT_EQ(AdController::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("AdController instance is null. Make sure the instance is initialized before accessing it.",
                           LogLevel::Error));
}

TEST_F(AdStartup, TheControllerSurvivesASceneLoad) {
  WriteContent("scenes/build.json", R"({"scenes": ["First", "Second"]})");
  // Only First holds a controller. One that is alive after Second has loaded must have been
  // carried over, as Second cannot create it.
  WriteContent("scenes/First.json", R"({"objects": [{"name": "Shell", "components": [{"type": "AdController"}]}]})");
  WriteContent("scenes/Second.json", R"({"objects": [{"name": "Level"}]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("First"));
  Run(1);
  SceneManager::LoadScene("Second");
  Run(3);
  ASSERT_NE(AdController::instance.get(), nullptr);
  int paid = 0;
  // The payout shows that the surviving controller still works and is still the current service,
  // not merely that the object exists.
  AdsManager::ShowRewardedAd([&] { ++paid; }, "Revive");
  Run(2);
  EXPECT_EQ(paid, 1);
}

TEST_F(AdStartup, DestroyedMidwayItLeavesNoCallbackBehindAndASuccessorStartsOnTheRunningSdk) {
  AdController* c = MakeController();
  Run(0.3);  // initialised; loads of every format on their way
  Object::Destroy(c->gameObject());
  // Long enough for the pending loads to be answered with their controller gone; a callback left
  // registered would run on a destroyed object.
  Run(3);
  EXPECT_EQ(AdService::Current(), nullptr);
  EXPECT_EQ(AdController::instance.get(), nullptr);
  AdController* next = MakeController();
  Run(3);
  // The SDK is already running by now, so the new controller must reach its initialised state
  // without a first-time start.
  EXPECT_TRUE(next->isSdkInitialized);
  int paid = 0;
  next->ShowAd(AdType::REWARDED, "Revive", [&] { ++paid; });
  Run(2);
  EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace redoubt::testing
