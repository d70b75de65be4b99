#pragma once
// OrdoAnalysisManager: the analytics hub. It lives on the shell object of the first scene, beside the
// ad controller and the device-settings manager, and survives with it.
//
// Start-up. When it wakes, the first hub becomes `Instance` and the current AnalyticsService and
// AdReportService, so the ad controller waits for it instead of starting itself; a second hub
// destroys its object. Before its first frame it hooks the controller's start onto
// `OnFirebaseInitialized`, starts the analytics start-up (consents granted, dependency check, crash
// collection on) and, without waiting for it, registers the remote entries "Device_Settings" and
// "LowEndDevices" of the device-settings manager. When the start-up ends, successfully or not,
// `OnFirebaseInitialized` is raised, and with it `AdController::StartAdController()`.
//
// Events. `CustomEvent`, the ad-show reports (`AdAnalysis`) and the paid-impression reports
// (`PaidAdAnalytics`) do nothing at all until the dependency check reported the service available
// (`sendAnalytics`); `analyticsType` decides which service gets the ad reports.
//
// Remote configuration. `FetchFireBase()` fetches (the scene calls it, for instance from
// `OnFirebaseInitialized`). After a successful fetch the values are activated, then handed to the
// entries of `remote_Data` (an entry takes the value of every fetched key that is part of its name),
// to the ad controller's hook, and to the switches of OrdoRemoteConfig; then
// `OnRemoteConfigInitialized` is raised. The values are handed on once activation has completed, so
// what a fetch brings takes effect with that fetch. A failed fetch leaves everything as it was and
// raises `OnRemoteConfigInitialized` too.
//
// Logging goes through OrdoDebuger, silent unless the remote switch "logcat" is on; the missing
// instance and the two empty device texts are written to the log in any case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/firebase_remote_data.h"
#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_reports.h"
#include "monetisation/analytics_service.h"
#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/sdk/analytics/remote_config_sdk.h"

namespace redoubt {

/// Which service receives the ad reports, numbered from 0 in this order.
enum class AnalyticsType : int32_t { ENGINE, FIREBASE, FACEBOOK, NONE, FIREBASE_AND_GAMEANALYTICS };

class OrdoAnalysisManager : public Component, public AnalyticsService, public AdReportService {
 public:
  // Scene-set fields --------------------------------------------------------------------------------
  /// The controller to start; when the scene leaves it unset, the current controller.
  Ref<AdController> adController;
  /// `ENGINE`: ad shows go to the engine's analytics; `FIREBASE`: paid impressions go to the analytics
  /// service; `NONE`: "No analytics sent" instead of either; the others send neither.
  AnalyticsType analyticsType = AnalyticsType::FIREBASE;
  /// Remote values distributed after each fetch; the two device entries are added at start.
  std::vector<FirebaseRemoteData> remote_Data;
  /// Raised when analytics start-up has finished, whatever its outcome.
  SceneEvent OnFirebaseInitialized;
  /// Raised after each fetch that succeeded or failed.
  SceneEvent OnRemoteConfigInitialized;

  // Run-time state ----------------------------------------------------------------------------------
  /// The two entries built at start (also in `remote_Data` when their default text is not empty).
  FirebaseRemoteData remote_adsSettings, remote_LowEndDevices;
  /// True once the dependency check reported the service available; never false again.
  bool sendAnalytics = false;

  static inline Ref<OrdoAnalysisManager> Instance;
  /// The hub, or null with the error line "OrdoAnalysisManager instance is null. ..." in the log.
  static OrdoAnalysisManager* instance();

  // Lifecycle ---------------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Events ------------------------------------------------------------------------------------------
  /// The event `eventName` without parameters ("Desert_Level_3_Play").
  void CustomEvent(std::string_view eventName) override;
  /// "ad_banner", "ad_adaptive_banner", "ad_native"; nothing for IDLE_NATIVE.
  void AdAnalysis(BannerAdTypes adType) override;
  /// "ad_static", "ad_interstitial", "ad_rewarded", ... (AdTypeEventName).
  void AdAnalysis(AdType adType) override;
  /// An ad-show report by name: to the engine's analytics as "Ads_Analysis" {version: adType}.
  void AdAnalysis(std::string_view adType);
  /// "ad_impression" with the ad's platform, source, unit, format, revenue and currency.
  void PaidAdAnalytics(std::string_view adString, const sdk::AdInfo& adInfo) override;
  /// A handler for another analytics start-up that nothing subscribes: logs and starts the controller.
  void OnGameAnalyticsInitialized();

  static std::string_view AdTypeEventName(AdType adType);
  static std::string_view BannerAdTypeEventName(BannerAdTypes adType);

  // Remote configuration ----------------------------------------------------------------------------
  /// Starts one fetch with a cache age of zero.
  void FetchFireBase();
  /// The fetch's outcome (called on the main loop when the fetch settles).
  void FetchComplete(const sdk::SdkTask<bool>& task);
  /// Hands the active values to `remote_Data`, then to the ad controller.
  void OnRemoteDataFetched();
  /// Registers the two device entries when the device-settings manager on this object has its
  /// settings (its working copy, or else the template it copies).
  void SetupPluginRemoteData();
  void OnFetchAdsSettings(FirebaseRemoteData& data);
  void OnFetchLowEndDevicesSettings(FirebaseRemoteData& data);

  /// The stored text "tROAS" + `str` ("0" when never stored). Nothing in the game calls them.
  static void setAdValue(std::string_view str, std::string_view val);
  static std::string getAdValue(std::string_view str);

 private:
  Routine InitializeFirebase();
  void StartController();
  AdController* Controller() const;
  /// Stores `value` in `entry` by its type; false (with an error line) when it does not fit.
  static bool StoreValue(FirebaseRemoteData& entry, std::string_view key, const sdk::RemoteConfigValue& value);
  /// The device-settings manager on this object, or null.
  Component* DeviceSettings() const;
  /// Copies the two device entries back from `remote_Data` after a fetch changed them.
  void SyncDeviceEntries();

  static constexpr size_t kNotListed = static_cast<size_t>(-1);
  bool primary_ = false;
  /// Where the two device entries sit in `remote_Data`.
  size_t adsSettingsIndex_ = kNotListed, lowEndIndex_ = kNotListed;
};

}  // namespace redoubt
