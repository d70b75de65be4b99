// The hub's start-up: it makes the ad controller wait, grants the consents, checks the service's
// dependencies, turns crash collection on, and starts the controller whatever the check said; one hub
// per process.

#include "analytics/ordo_analysis_manager.h"
#include "analytics_fixture.h"
#include "monetisation/ads_manager.h"

namespace redoubt::testing {
namespace {

using HubStartup = AnalyticsTest;

// Each pass sets one dependency outcome and a one-second check, then looks at the hub twice: at
// 0.5 seconds, before the check settles, and at 4.5 seconds, well after it. The availability
// decides whether analytics may send, but not whether crash collection and the ad controller
// start.
TEST_F(HubStartup, TheControllerWaitsForTheDependencyCheckAndStartsAfterIt) {
  for (auto status : {sdk::DependencyStatus::Available, sdk::DependencyStatus::UnavailableMissing}) {
    SCOPED_TRACE(std::string(sdk::DependencyStatusName(status)));
    Fresh();
    // The outcome has to be in place before MakeShell, because the hub begins its check during the
    // frames that follow.
    Remote([&](sdk::RemoteConfigFile& f) {
      f.service.dependencies = status;
      f.service.checkSeconds = 1;
    });
    LogCapture log;
    OrdoAnalysisManager* hub = MakeShell();
    // One object answers under three names: the hub's own static reference and the two service
    // interfaces it registers itself as.
    EXPECT_EQ(OrdoAnalysisManager::Instance.get(), hub);
    EXPECT_EQ(AnalyticsService::Current(), hub);
    EXPECT_EQ(AdReportService::Current(), hub);

    // Before the check settles: consents handed over, the controller not started.
    Run(0.5);
    EXPECT_EQ(sdk::FirebaseAnalytics::Consent(sdk::ConsentType::AdUserData), sdk::ConsentStatus::Granted);
    EXPECT_EQ(sdk::FirebaseAnalytics::Consent(sdk::ConsentType::AnalyticsStorage), sdk::ConsentStatus::Granted);
    EXPECT_EQ(sdk::FirebaseAnalytics::Consent(sdk::ConsentType::AdPersonalization), sdk::ConsentStatus::Granted);
    EXPECT_EQ(sdk::FirebaseAnalytics::Consent(sdk::ConsentType::AdStorage), sdk::ConsentStatus::Granted);
    EXPECT_TRUE(log.Contains("Checking Dependencies"));
    EXPECT_FALSE(sdk::Crashlytics::IsCollectionEnabled());
    EXPECT_FALSE(sdk::AdSdk::IsInitialized());
    EXPECT_FALSE(hub->sendAnalytics);

    // Together with the first half second this makes 4.5 seconds, past the one-second check and
    // the controller's start.
    Run(4);
    const bool available = status == sdk::DependencyStatus::Available;
    EXPECT_TRUE(sdk::Crashlytics::IsCollectionEnabled());
    // Comparing with the flag tests both directions: exactly one of the two result lines below may
    // appear on each pass.
    EXPECT_EQ(hub->sendAnalytics, available);
    EXPECT_EQ(log.Contains("=================> Firebase Initialized Successfully =================>"), available);
    EXPECT_EQ(log.Contains("=================> Firebase Initialization Failed =================>"), !available);
    // Ads start either way.
    EXPECT_TRUE(controller->isSdkInitialized);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
  }
}

TEST_F(HubStartup, TheSceneListenersOfTheReadyEventRunAndACustomHandlerStartsTheControllerToo) {
  GameObject* probe = GameObject::Create("Probe");
  probe->SetActive(false);
  OrdoAnalysisManager* hub = MakeShell([&](OrdoAnalysisManager& h) {
    // A scene-style listener is stored as target, method name and argument. The probe starts
    // inactive, so finding it active later proves that the call was resolved by name and made.
    h.OnFirebaseInitialized.calls.push_back({Ref<Object>(probe), "", "SetActive", Variant(true)});
  });
  Run(1);
  EXPECT_TRUE(probe->activeSelf());
  EXPECT_TRUE(controller->isSdkInitialized);

  // The alternative start-up's handler starts the controller (once, as it only starts once).
  LogCapture log;
  hub->OnGameAnalyticsInitialized();
  EXPECT_TRUE(log.Contains("GameAnalytics Initialized"));
  // The ordinary start-up has already loaded one rewarded ad by now. A second real start from the
  // handler would raise the count to 2.
  EXPECT_EQ(sdk::AdSdk::LoadCount(sdk::AdFormat::Rewarded), 1);
}

TEST_F(HubStartup, AHubWithoutItsControllerSetStartsTheCurrentOne) {
  // With the reference cleared before start-up, the hub has to fall back on the current
  // controller.
  MakeShell([](OrdoAnalysisManager& h) { h.adController.reset(); });
  Run(1);
  EXPECT_TRUE(controller->isSdkInitialized);
}

TEST_F(HubStartup, ASecondHubDestroysItsObjectAndTheFirstStaysCurrent) {
  OrdoAnalysisManager* first = MakeShell();
  GameObject* other = GameObject::Create("Shell (2)");
  auto* second = other->AddComponent<OrdoAnalysisManager>();
  // The reference is taken before the frames run, as it turns false once the object is destroyed;
  // the raw pointers would dangle and can't be tested.
  Ref<GameObject> otherRef(other);
  Run(1);
  EXPECT_FALSE(otherRef);
  (void)second;
  EXPECT_EQ(OrdoAnalysisManager::Instance.get(), first);
  EXPECT_EQ(AnalyticsService::Current(), first);
}

TEST_F(HubStartup, TheAccessorSaysWhenThereIsNoHub) {
  LogCapture log;
  // No shell is made in this test, so the accessor returns null and reports it at error level
  // instead of creating a hub.
  EXPECT_EQ(OrdoAnalysisManager::instance(), nullptr);
  EXPECT_TRUE(
      log.Contains("OrdoAnalysisManager instance is null. Make sure the instance is initialized before "
                   "accessing it.",
                   LogLevel::Error));
}

TEST_F(HubStartup, NothingIsSentWhileTheServiceIsNotReady) {
  Remote([](sdk::RemoteConfigFile& f) { f.service.dependencies = sdk::DependencyStatus::UnavailableOther; });
  // Type NONE has its own log line when the service is ready, so the absence of that line below
  // shows that readiness is tested before the type.
  OrdoAnalysisManager* hub = MakeShell([](OrdoAnalysisManager& h) { h.analyticsType = AnalyticsType::NONE; });
  Run(2);
  // Capturing begins after start-up, so the lines checked below can come from the sends alone.
  LogCapture log;
  hub->CustomEvent("Desert_Level_1_Play");
  AdsManager::SendFirebaseEevents("Desert_Level_1_Complete");
  hub->AdAnalysis(AdType::REWARDED);
  hub->AdAnalysis(BannerAdTypes::BANNER);
  hub->AdAnalysis("ad_rewarded");
  hub->PaidAdAnalytics("Rewarded", sdk::AdInfo{"00000000000000e4", "REWARDED", "Net", "", 0.01});
  EXPECT_TRUE(sdk::AnalyticsLog::Events().empty());
  // Not even a line: "No analytics sent" and the event's own line need a ready service.
  EXPECT_FALSE(log.Contains("No analytics sent"));
  EXPECT_FALSE(log.Contains("Ordo_Firebase_"));
}

}  // namespace
}  // namespace redoubt::testing
