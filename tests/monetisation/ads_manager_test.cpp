// The placement helpers: nothing at all without a controller or hub; with one, each helper makes
// exactly its one request, and rewards are paid only by the controller.

#include <functional>

#include "monetisation/ads_manager.h"
#include "monetisation/fake_services.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {
namespace {

using AdsManagerTest = EngineTest;

// Runs the AdsManager helpers against recording fakes and compares the recorded calls with the
// expected text. A helper looks up the current ad or analytics service and passes its request on,
// or does nothing when there is none. The table of helpers serves both situations: with a fake
// controller each entry must leave its one line, and without one the same calls must leave no
// trace. The remaining tests cover rewards, events and the lifetime of the registered service.
struct HelperCase {
  const char* name;
  std::function<void()> call;
  const char* expected;  // the one request the controller receives
};

// The lambdas hold no state and look up the service when called, so the same entries can be run
// repeatedly. The expected text follows the fake's format, where the last word of ShowAd is
// "reward" if an action was passed and "none" if it was null.
const HelperCase kHelpers[] = {
    {"ShowBanner", [] { AdsManager::ShowBanner(); }, "ShowBannerAd(BANNER,Banner)"},
    {"HideBanner", [] { AdsManager::HideBanner(); }, "HideBannerAd(BANNER)"},
    {"ShowInterstitilAd", [] { AdsManager::ShowInterstitilAd("Inter_lvlcmplt"); },
     "ShowAd(INTERSTITIAL,Inter_lvlcmplt,none)"},
    {"ShowRewardedAd", [] { AdsManager::ShowRewardedAd([] {}, "Revive"); }, "ShowAd(REWARDED,Revive,reward)"},
    {"ShowRewardedAd without action", [] { AdsManager::ShowRewardedAd(nullptr, "x2_cshclaim"); },
     "ShowAd(REWARDED,x2_cshclaim,none)"},
    {"ShowMrec", [] { AdsManager::ShowMrec("Mrec_location"); }, "ShowBannerAd(NATIVE,Mrec_location)"},
    {"HideMrec", [] { AdsManager::HideMrec(); }, "HideBannerAd(NATIVE)"},
    {"IsInterstitialAvailable", [] { (void)AdsManager::IsInterstitialAvailable(); }, "IsInterstitialAdAvailable"},
    {"IsRewardedAvailable", [] { (void)AdsManager::IsRewardedAvailable(); }, "IsRewardedAdAvailable"},
};

TEST_F(AdsManagerTest, EachHelperMakesExactlyItsOneRequest) {
  FakeAdController* ads = MakeCurrentAdController();
  for (const HelperCase& c : kHelpers) {
    // Cleared for each entry, so the comparison with a one-element list also catches a helper that
    // makes a second request.
    ads->calls.clear();
    c.call();
    EXPECT_EQ(ads->calls, std::vector<std::string>{c.expected}) << c.name;
  }
}

TEST_F(AdsManagerTest, WithoutControllerOrHubNothingHappensAndQueriesAnswerFalse) {
  LogCapture log;
  int rewards = 0;
  for (const HelperCase& c : kHelpers) c.call();
  // The table's own reward action is empty, so this extra call carries one that would show up if
  // it were run.
  AdsManager::ShowRewardedAd([&] { ++rewards; }, "Specialbox_get");
  AdsManager::SendFirebaseEevents("Desert_Level_1_Play");
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  EXPECT_EQ(rewards, 0) << "no controller, no reward";
  EXPECT_TRUE(log.lines().empty()) << "not even a log line";
}

TEST_F(AdsManagerTest, AvailabilityIsTheControllersAnswer) {
  FakeAdController* ads = MakeCurrentAdController();
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  // The two flags are raised one after the other; a helper that asked about the wrong kind of ad
  // would give itself away in between.
  ads->interstitialReady = true;
  EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  ads->rewardedReady = true;
  EXPECT_TRUE(AdsManager::IsRewardedAvailable());
}

TEST_F(AdsManagerTest, TheRewardIsPaidOnlyByTheController) {
  FakeAdController* ads = MakeCurrentAdController();
  int rewards = 0;
  AdsManager::ShowRewardedAd([&] { ++rewards; }, "Health_free");
  EXPECT_EQ(rewards, 0) << "asking for the ad pays nothing";
  // The fake runs the action it stored from ShowAd, which shows that the helper handed over the
  // caller's action.
  ads->CloseWithReward();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, CustomEventsReachTheHubThenTheLog) {
  LogCapture log;
  FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
  // Lets the hub note how many lines the log holds when an event arrives. A count of 0 means the
  // event came before its own log line.
  hub->log = &log;
  AdsManager::SendFirebaseEevents("Desert_Level_3_Complete");
  EXPECT_EQ(hub->events, std::vector<std::string>{"Desert_Level_3_Complete"});
  EXPECT_EQ(hub->logLinesAtEvent, std::vector<size_t>{0}) << "the event is sent before the line is written";
  EXPECT_TRUE(log.Contains("Desert_Level_3_Complete", LogLevel::Info));
}

TEST_F(AdsManagerTest, AHubAloneServesNoAdsAndAControllerAloneSendsNoEvents) {
  LogCapture log;
  MakeCurrentAnalyticsHub();
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  // Removes the hub, so from here on only the controller is registered.
  World::Reset();
  FakeAdController* ads = MakeCurrentAdController();
  AdsManager::SendFirebaseEevents("Desert_Level_1_Play");
  EXPECT_TRUE(ads->calls.empty());
  EXPECT_FALSE(log.Contains("Desert_Level_1_Play"));
}

// The seam holds its service weakly: a destroyed controller is gone even if it never unregistered,
// and a duplicate leaving does not unregister the live one.
TEST_F(AdsManagerTest, TheCurrentServiceEndsWithItsComponent) {
  FakeAdController* first = MakeCurrentAdController();
  // Created but never made current, so clearing it must leave the first controller registered.
  auto* duplicate = GameObject::Create("AdController (duplicate)")->AddComponent<FakeAdController>();
  AdService::ClearCurrent(duplicate);
  EXPECT_EQ(AdService::Current(), first);

  Object::Destroy(first->gameObject());
  EXPECT_EQ(AdService::Current(), first) << "until the end of the frame";
  Frames(1);
  EXPECT_EQ(AdService::Current(), nullptr);
  AdsManager::ShowBanner();  // and no crash
  // The live duplicate is not promoted when the registered controller goes; the request is simply
  // dropped.
  EXPECT_TRUE(duplicate->calls.empty());

  FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
  // Clearing the service that is current takes effect at once, with no need to destroy the
  // component or run a frame.
  AnalyticsService::ClearCurrent(hub);
  EXPECT_EQ(AnalyticsService::Current(), nullptr);
}

}  // namespace
}  // namespace redoubt::testing
