// OrdoAnalysisManager: registration, start-up, custom events and ad reports. The remote
// configuration is in ordo_analysis_manager_remote.cpp.

#include "analytics/ordo_analysis_manager.h"

#include <map>

#include "monetisation/ordo_debuger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/sdk/analytics/analytics_sdk.h"

namespace redoubt {
namespace {

const ReflectEnum<AnalyticsType> kAnalyticsType("AnalyticsType", {{"ENGINE", AnalyticsType::ENGINE},
                                                                  {"FIREBASE", AnalyticsType::FIREBASE},
                                                                  {"FACEBOOK", AnalyticsType::FACEBOOK},
                                                                  {"NONE", AnalyticsType::NONE},
                                                                  {"FIREBASE_AND_GAMEANALYTICS",
                                                                   AnalyticsType::FIREBASE_AND_GAMEANALYTICS}});

// The strings are the names by which scene data and scenarios reach the members, so a member can
// be renamed freely in code while its string has to stay.
const TypeRegistration<OrdoAnalysisManager> kOrdoAnalysisManager =
    Reflect<OrdoAnalysisManager>("OrdoAnalysisManager")
        .Field("adController", &OrdoAnalysisManager::adController)
        .Field("analyticsType", &OrdoAnalysisManager::analyticsType)
        .Field("remote_Data", &OrdoAnalysisManager::remote_Data)
        .Field("OnFirebaseInitialized", &OrdoAnalysisManager::OnFirebaseInitialized)
        .Field("OnRemoteConfigInitialized", &OrdoAnalysisManager::OnRemoteConfigInitialized)
        // Run-time state, readable by name (scenarios, the trace).
        .Field("sendAnalytics", &OrdoAnalysisManager::sendAnalytics)
        // Scene events and scenarios.
        .Method("FetchFireBase", &OrdoAnalysisManager::FetchFireBase)
        .Method("CustomEvent", &OrdoAnalysisManager::CustomEvent)
        .Method("OnGameAnalyticsInitialized", &OrdoAnalysisManager::OnGameAnalyticsInitialized)
        .Method("OnRemoteDataFetched", &OrdoAnalysisManager::OnRemoteDataFetched)
        .Method("SetupPluginRemoteData", &OrdoAnalysisManager::SetupPluginRemoteData)
        // The ad-show report by its text (the enumeration forms are for the ad controller).
        .Method("AdAnalysis",
                static_cast<void (OrdoAnalysisManager::*)(std::string_view)>(&OrdoAnalysisManager::AdAnalysis));

}  // namespace

OrdoAnalysisManager* OrdoAnalysisManager::instance() {
  OrdoAnalysisManager* hub = Instance.get();
  if (!hub)
    Debug::LogError("OrdoAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
  return hub;
}

// Start-up ------------------------------------------------------------------------------------------

void OrdoAnalysisManager::Awake() {
  // A second hub leaves before it touches `Instance` or the services, and its `primary_` stays
  // false, so Start does nothing should it still run.
  if (Instance.get() && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  primary_ = true;
  // From here on the ad controller waits for this hub to start it, and reports to it.
  AnalyticsService::SetCurrent(this);
  AdReportService::SetCurrent(this);
}

void OrdoAnalysisManager::Start() {
  if (!primary_) return;
  Ref<OrdoAnalysisManager> self(this);
  // Hooked before the coroutine starts: a dependency check that is already complete lets the
  // coroutine reach the event without waiting a frame, and a listener added later could miss it.
  // The hub is looked up when the event comes, so a destroyed hub is skipped.
  OnFirebaseInitialized.AddListener([self] {
    if (OrdoAnalysisManager* hub = self.get()) hub->StartController();
  });
  StartCoroutine(InitializeFirebase());
  SetupPluginRemoteData();
}

void OrdoAnalysisManager::OnDestroy() {
  // A rejected second hub is destroyed too; the test keeps it from clearing the first hub's
  // `Instance`.
  if (Instance.get() == this) Instance.reset();
  AnalyticsService::ClearCurrent(this);
  AdReportService::ClearCurrent(this);
}

// Looked up anew on each call, so a controller that appears after the hub is still found; null
// when there is neither a scene-set nor a current one.
AdController* OrdoAnalysisManager::Controller() const {
  if (AdController* c = adController.get()) return c;
  return AdController::instance.get();
}

void OrdoAnalysisManager::StartController() {
  if (AdController* c = Controller()) c->StartAdController();
}

// A coroutine: consents first, then the dependency check, then the outcome and the event. Both
// outcomes run through to the end, and they differ in whether `sendAnalytics` is set.
Routine OrdoAnalysisManager::InitializeFirebase() {
  using sdk::ConsentStatus;
  using sdk::ConsentType;
  sdk::FirebaseAnalytics::SetConsent({{ConsentType::AdUserData, ConsentStatus::Granted},
                                      {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                                      {ConsentType::AdPersonalization, ConsentStatus::Granted},
                                      {ConsentType::AdStorage, ConsentStatus::Granted}});
  OrdoDebuger::Log("Checking Dependencies");
  // Polled once a frame; everything below, the ad controller's start included, waits for as long
  // as the check takes.
  const sdk::SdkTask<sdk::DependencyStatus> check = sdk::FirebaseAnalytics::CheckAndFixDependenciesAsync();
  while (!check.IsCompleted()) co_await NextFrame{};
  // Comes before the outcome is examined, so crash collection is on after a failed check as well.
  sdk::Crashlytics::SetCollectionEnabled(true);
  // The result is read only once the task is known to have succeeded. A task that succeeded with a
  // status other than Available still counts as a failed start-up.
  if (check.IsCompletedSuccessfully() && check.Result() == sdk::DependencyStatus::Available) {
    sdk::FirebaseAnalytics::DefaultApp();
    // Set before the event is raised, so its listeners can already send events. Whatever was
    // reported earlier was dropped, not queued.
    sendAnalytics = true;
    OrdoDebuger::Log("=================> Firebase Initialized Successfully =================>");
  } else {
    OrdoDebuger::Log("=================> Firebase Initialization Failed =================>");
  }
  // Whatever the outcome: the ad controller starts even when analytics could not.
  OnFirebaseInitialized.Invoke();
}

// Leaves `sendAnalytics` alone: this path starts the controller but does not open the way for
// reports.
void OrdoAnalysisManager::OnGameAnalyticsInitialized() {
  OrdoDebuger::Log("GameAnalytics Initialized");
  StartController();
}

// Events --------------------------------------------------------------------------------------------

void OrdoAnalysisManager::CustomEvent(std::string_view eventName) {
  if (!sendAnalytics) return;
  // The prefix marks the log line only; the event goes out under its own name.
  OrdoDebuger::Log("Ordo_Firebase_" + std::string(eventName));
  // A refused event ends as a warning in the log; it is not kept or sent again.
  std::string error;
  if (!sdk::FirebaseAnalytics::LogEvent(eventName, &error)) Debug::LogWarning(error);
}

// An empty name means "report nothing" to AdAnalysis. IDLE_NATIVE leaves the switch to get it, as
// would a value outside the enumeration.
std::string_view OrdoAnalysisManager::BannerAdTypeEventName(BannerAdTypes adType) {
  switch (adType) {
    case BannerAdTypes::BANNER:
      return "ad_banner";
    case BannerAdTypes::ADAPTIVE:
      return "ad_adaptive_banner";
    case BannerAdTypes::NATIVE:
      return "ad_native";
    case BannerAdTypes::IDLE_NATIVE:
      break;
  }
  return "";
}

// NO_AD has a name of its own, so it is reported like a shown ad, as "ad_no_reward". Only a value
// that matches no case gives the empty name.
std::string_view OrdoAnalysisManager::AdTypeEventName(AdType adType) {
  switch (adType) {
    case AdType::STATIC:
      return "ad_static";
    case AdType::INTERSTITIAL:
      return "ad_interstitial";
    case AdType::REWARDED:
      return "ad_rewarded";
    case AdType::REWARDED_INTERSTITIAL:
      return "ad_rewarded_interstitial";
    case AdType::NO_AD:
      return "ad_no_reward";
    case AdType::OPEN_AD:
      return "ad_app_open";
    case AdType::OPEN_AD_MAX:
      return "ad_app_open_max";
    case AdType::INTERSTITIAL_LIMITED:
      return "ad_limited_interstitial";
  }
  return "";
}

// ADAPTIVE, for example, goes on to the text form as "ad_adaptive_banner". IDLE_NATIVE stops here,
// before the service is chosen, so it does not even log "No analytics sent".
void OrdoAnalysisManager::AdAnalysis(BannerAdTypes adType) {
  if (!sendAnalytics) return;
  const std::string_view name = BannerAdTypeEventName(adType);
  if (!name.empty()) AdAnalysis(name);
}

void OrdoAnalysisManager::AdAnalysis(AdType adType) {
  if (!sendAnalytics) return;
  const std::string_view name = AdTypeEventName(adType);
  if (!name.empty()) AdAnalysis(name);
}

// Both enumeration forms end here, and the gate is tested again because this form can also be
// called directly by name. Types other than NONE and ENGINE fall through without a log line.
void OrdoAnalysisManager::AdAnalysis(std::string_view adType) {
  if (!sendAnalytics) return;
  if (analyticsType == AnalyticsType::NONE) {
    OrdoDebuger::Log("No analytics sent");
  } else if (analyticsType == AnalyticsType::ENGINE) {
    // One parameter, named after the application's version, whose value is the ad's name.
    std::string error;
    // With version "1.2" and a rewarded ad this sends "Ads_Analysis" {"1.2": "ad_rewarded"}, so
    // the counts are separated by application version.
    if (!sdk::EngineAnalytics::CustomEvent("Ads_Analysis", {{Application::version(), Variant(adType)}}, &error))
      Debug::LogWarning(error);
  }
}

void OrdoAnalysisManager::PaidAdAnalytics(std::string_view /*adString*/, const sdk::AdInfo& adInfo) {
  if (!sendAnalytics) return;
  if (analyticsType == AnalyticsType::NONE) {
    OrdoDebuger::Log("No analytics sent");
    return;
  }
  // NONE was handled above because it logs; the remaining types, FIREBASE_AND_GAMEANALYTICS
  // included, return silently.
  if (analyticsType != AnalyticsType::FIREBASE) return;
  // Platform and currency are fixed texts, whatever `adInfo` holds; the revenue is passed on
  // unrounded and unconverted.
  const sdk::AnalyticsParameter parameters[] = {
      {"ad_platform", Variant("AppLovin")},
      {"ad_source", Variant(adInfo.networkName)},
      {"ad_unit_name", Variant(adInfo.adUnitIdentifier)},
      {"ad_format", Variant(adInfo.adFormat)},
      {"value", Variant(adInfo.revenue)},
      {"currency", Variant("USD")},
  };
  std::string error;
  // Returns on failure, so an impression line in the log below stands for an event that was
  // accepted.
  if (!sdk::FirebaseAnalytics::LogEvent("ad_impression", parameters, &error)) {
    Debug::LogWarning(error);
    return;
  }
  // OrdoDebuger would stay silent without this switch anyway; testing it here saves building the
  // text for each impression.
  if (OrdoRemoteConfig::logcat) {
    // "ad_impression ad_platform=AppLovin, ad_source=..., value=0.002, currency=USD"
    std::string text = "ad_impression";
    const char* separator = " ";
    for (auto& p : parameters) {
      // A text value is shown as it is; one that holds no text is formatted as a number.
      const std::string* word = p.value.as<std::string>();
      text += separator + p.name + "=" + (word ? *word : FormatText("{0}", p.value.toDouble()));
      separator = ", ";
    }
    OrdoDebuger::Log(text);
  }
}

// Stored values ---------------------------------------------------------------------------------------

void OrdoAnalysisManager::setAdValue(std::string_view str, std::string_view val) {
  // The value is stored as text, unparsed: `str` "A" with `val` "0.5" puts "0.5" under the key
  // "tROASA".
  PlayerPrefs::SetString("tROAS" + std::string(str), std::string(val));
}

std::string OrdoAnalysisManager::getAdValue(std::string_view str) {
  // The key has to be built exactly as in setAdValue, or a stored value would read as "0".
  return PlayerPrefs::GetString("tROAS" + std::string(str), "0");
}

}  // namespace redoubt
