// What the hub sends once the service is ready: custom events under their own names, ad-show reports
// and paid impressions to the service `analyticsType` names, and the reports of a real ad shown by the
// controller.

#include <filesystem>
#include <fstream>

#include "analytics/ordo_analysis_manager.h"
#include "analytics_fixture.h"
#include "monetisation/ads_manager.h"

namespace redoubt::testing {
namespace {

// Checks what the hub passes on to the analytics services by calling it, or the ads manager in
// front of it, and reading the shared log. ReadyHub builds the game shell with a chosen
// AnalyticsType and runs it until the hub may send, and the type then decides which service hears
// about ad shows and paid impressions. The ads controller also writes to the log, so the ad tests
// that count events note its size first and look only at what comes later.
class HubEvents : public AnalyticsTest {
 protected:
  // The type is set in the shell's setup callback, so it is part of the hub's configuration before
  // the run begins. The readiness check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  OrdoAnalysisManager* ReadyHub(AnalyticsType type) {
    OrdoAnalysisManager* hub = MakeShell([type](OrdoAnalysisManager& h) { h.analyticsType = type; });
    Run(3);
    EXPECT_TRUE(hub->sendAnalytics);
    return hub;
  }
  /// The first event of that service and name from the `from`-th on.
  static const sdk::AnalyticsEvent* Find(std::string_view service, std::string_view name, size_t from = 0) {
    const auto& events = sdk::AnalyticsLog::Events();
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].service == service && events[i].name == name) return &events[i];
    // Null means that no such event was sent, which the ad tests use as a result in its own right.
    return nullptr;
  }
};

TEST_F(HubEvents, CustomEventsGoOutUnderTheirOwnNamesInOrder) {
  OrdoAnalysisManager* hub = ReadyHub(AnalyticsType::FIREBASE);
  LogCapture log;
  // Goes in through the ads manager while the next two call the hub directly; both ways must end
  // in the same log, in call order.
  AdsManager::SendFirebaseEevents("Desert_Level_1_Play");
  hub->CustomEvent("Desert_Level_1_Complete");
  hub->CustomEvent("Test Event Sent");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Desert_Level_1_Play", "Desert_Level_1_Complete", "Test Event Sent"}));
  // The prefix is the log line's only.
  EXPECT_TRUE(log.Contains("Ordo_Firebase_Desert_Level_1_Play"));
  EXPECT_TRUE(sdk::AnalyticsLog::Events()[0].parameters.empty());

  // They are kept, in order, in the data folder's analytics log too.
  std::ifstream journal(DataPath() + "/analytics.jsonl");
  // Read while the game is still up, so the event has to be on disk by now and not only when the
  // run ends.
  std::string first;
  std::getline(journal, first);
  EXPECT_NE(first.find("\"event\":\"Desert_Level_1_Play\""), std::string::npos) << first;
}

TEST_F(HubEvents, TheDataFoldersAnalyticsLogIsRotatedAtItsSize) {
  OrdoAnalysisManager* hub = ReadyHub(AnalyticsType::FIREBASE);
  const std::string journal = DataPath() + "/analytics.jsonl";
  // The temporary stream replaces the journal and closes at the end of the statement, so the file
  // is complete before the next event. With its newline it is one byte over the rotation size.
  std::ofstream(journal) << std::string(sdk::AnalyticsSdk::kJournalRotateBytes, 'x') << "\n";
  hub->CustomEvent("After_The_Rotation");
  // The old journal is moved whole: still the rotation size plus one, so the new event was not
  // appended before the move.
  EXPECT_EQ(std::filesystem::file_size(DataPath() + "/analytics.1.jsonl"), sdk::AnalyticsSdk::kJournalRotateBytes + 1);
  std::ifstream fresh(journal);
  std::string first;
  std::getline(fresh, first);
  EXPECT_NE(first.find("\"event\":\"After_The_Rotation\""), std::string::npos) << first;
}

TEST_F(HubEvents, AnEventTheServiceRefusesIsReportedAndTheCallerGoesOn) {
  OrdoAnalysisManager* hub = ReadyHub(AnalyticsType::FIREBASE);
  LogCapture log;
  hub->CustomEvent("");
  // One character over the limit of 40. The valid event after it shows that neither refusal stops
  // the hub.
  hub->CustomEvent(std::string(41, 'x'));
  hub->CustomEvent("Desert_Level_2_Play");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Desert_Level_2_Play"}));
  EXPECT_TRUE(log.Contains("an event needs a name", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("at most 40 characters", LogLevel::Warning));
}

TEST_F(HubEvents, AdReportsFollowTheAnalyticsType) {
  const sdk::AdInfo paid{"00000000000000e4", "REWARDED", "Redoubt Test Network", "Revive", 0.002};
  struct Case {
    AnalyticsType type;
    bool showsToEngine;
    bool paidToService;
    bool noneLine;
  };
  // Ad shows and paid impressions are switched separately: ENGINE reports only the show and
  // FIREBASE only the impression. NONE logs that nothing was sent, while the last two types send
  // nothing and log no such line.
  const Case cases[] = {
      {AnalyticsType::ENGINE, true, false, false},
      {AnalyticsType::FIREBASE, false, true, false},
      {AnalyticsType::NONE, false, false, true},
      {AnalyticsType::FACEBOOK, false, false, false},
      {AnalyticsType::FIREBASE_AND_GAMEANALYTICS, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Fresh();
    OrdoAnalysisManager* hub = ReadyHub(c.type);
    // Taken after the hub is ready, so events logged during start-up do not count towards the
    // case.
    const size_t before = sdk::AnalyticsLog::Events().size();
    LogCapture log;
    hub->AdAnalysis(AdType::INTERSTITIAL);
    hub->PaidAdAnalytics("Rewarded", paid);
    const sdk::AnalyticsEvent* show = Find("engine", "Ads_Analysis", before);
    const sdk::AnalyticsEvent* impression = Find("analytics", "ad_impression", before);
    EXPECT_EQ(show != nullptr, c.showsToEngine);
    EXPECT_EQ(impression != nullptr, c.paidToService);
    EXPECT_EQ(log.Contains("No analytics sent"), c.noneLine);
    // The exact growth catches events that the two lookups would miss, such as a report under
    // another name: one more for ENGINE, none for FACEBOOK.
    EXPECT_EQ(sdk::AnalyticsLog::Events().size() - before, (c.showsToEngine ? 1u : 0u) + (c.paidToService ? 1u : 0u));
    if (show) {
      // One parameter named after the application's version; its value is the ad's name.
      ASSERT_EQ(show->parameters.size(), 1u);
      EXPECT_EQ(show->parameters[0].first, Application::version());
      EXPECT_EQ(show->parameters[0].second, Variant("ad_interstitial"));
    }
    if (impression) {
      // The platform and currency are not taken from the AdInfo, and neither its "Revive" nor the
      // "Rewarded" argument appears in the record.
      const VariantRecord expected = {{"ad_platform", Variant("AppLovin")},
                                      {"ad_source", Variant("Redoubt Test Network")},
                                      {"ad_unit_name", Variant("00000000000000e4")},
                                      {"ad_format", Variant("REWARDED")},
                                      {"value", Variant(0.002)},
                                      {"currency", Variant("USD")}};
      EXPECT_EQ(impression->parameters, expected);
      EXPECT_TRUE(log.Contains("ad_impression ad_platform=AppLovin, ad_source=Redoubt Test Network"));
    }
  }
}

TEST_F(HubEvents, TheAdShowNamesOfEachType) {
  const std::pair<AdType, const char*> full[] = {
      {AdType::STATIC, "ad_static"},
      {AdType::INTERSTITIAL, "ad_interstitial"},
      {AdType::REWARDED, "ad_rewarded"},
      {AdType::REWARDED_INTERSTITIAL, "ad_rewarded_interstitial"},
      {AdType::NO_AD, "ad_no_reward"},
      {AdType::OPEN_AD, "ad_app_open"},
      {AdType::OPEN_AD_MAX, "ad_app_open_max"},
      {AdType::INTERSTITIAL_LIMITED, "ad_limited_interstitial"},
  };
  const std::pair<BannerAdTypes, const char*> banners[] = {
      {BannerAdTypes::BANNER, "ad_banner"},
      {BannerAdTypes::ADAPTIVE, "ad_adaptive_banner"},
      {BannerAdTypes::NATIVE, "ad_native"},
  };
  // ENGINE is the type that reports ad shows, as AdReportsFollowTheAnalyticsType checks; with
  // another one there would be no names to collect.
  OrdoAnalysisManager* hub = ReadyHub(AnalyticsType::ENGINE);
  const size_t before = sdk::AnalyticsLog::Events().size();  // the controller's own banner reports
  std::vector<std::string> expected;
  for (auto& [type, name] : full) {
    hub->AdAnalysis(type);
    expected.push_back(name);
  }
  for (auto& [type, name] : banners) {
    hub->AdAnalysis(type);
    expected.push_back(name);
  }
  // Sent last, so a report for it would be a twelfth entry after the eleven expected names.
  hub->AdAnalysis(BannerAdTypes::IDLE_NATIVE);  // no name, no report
  std::vector<std::string> sent;
  const auto& events = sdk::AnalyticsLog::Events();
  // No frame runs between the count and this loop, so the events found here come from the calls
  // above and not from the controller.
  for (size_t i = before; i < events.size(); ++i) {
    ASSERT_EQ(events[i].name, "Ads_Analysis");
    // Copied into a string because the view refers to text held by the log.
    sent.push_back(std::string(events[i].parameters.at(0).second.toStringView()));
  }
  EXPECT_EQ(sent, expected);
}

TEST_F(HubEvents, ARewardedAdShownByTheControllerIsReportedAndItsRevenueCounted) {
  ReadyHub(AnalyticsType::FIREBASE);
  bool rewarded = false;
  // The callback writes to a local variable, so the ad has to finish within the Run below.
  AdsManager::ShowRewardedAd([&] { rewarded = true; }, "Revive");
  Run(3);
  EXPECT_TRUE(rewarded);
  const sdk::AnalyticsEvent* impression = Find("analytics", "ad_impression");
  ASSERT_NE(impression, nullptr);
  // Index 3 is ad_format in the order the hub writes. The search began at the log's first event,
  // so this also shows that no other format's impression came earlier.
  EXPECT_EQ(impression->parameters[3].second, Variant("REWARDED"));
}

TEST_F(HubEvents, TheStoredAdValuesDefaultToZero) {
  // The default is the text "0", not a number: the values are stored and returned as strings,
  // under the name with "tROAS" put in front.
  EXPECT_EQ(OrdoAnalysisManager::getAdValue("Top10"), "0");
  OrdoAnalysisManager::setAdValue("Top10", "0.25");
  EXPECT_EQ(OrdoAnalysisManager::getAdValue("Top10"), "0.25");
  EXPECT_EQ(PlayerPrefs::GetString("tROASTop10"), "0.25");
}

}  // namespace
}  // namespace redoubt::testing
