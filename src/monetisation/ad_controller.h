#pragma once
// AdController: the one component that talks to the ad-mediation SDK (platform/sdk/ads/ad_sdk.h).
// It starts the SDK, creates and loads the banner, the medium rectangle (MREC), the interstitial,
// the rewarded ad (which also serves rewarded interstitials) and the app-open ad, shows them at
// named placements, retries failed loads with a growing delay, keeps full-screen ads apart, hides
// the banner and raises the game-sound hook around full-screen ads, pays out or cancels rewards, and
// reports shown ads and revenue to the analytics hub.
//
// Gameplay never holds it: the `AdsManager` helpers reach it through `AdService`, and the
// controller is the current `AdService` from the moment it becomes `instance`.
//
// Start-up. When created: a second controller destroys its own object; the first becomes
// `instance` (and survives scene loads while `dontDestroyOnLoad`). Either way it then sets the SDK's
// consent flags and counts a game session. `StartAdController()` runs once: the analytics hub calls it
// when its own start-up has finished. While the build has no hub, the controller starts itself
// before its first frame — when no analytics hub is current by then (a hub registers itself when it
// wakes, and wakes with the scene, before any first frame). A second call does nothing.
//
// Clocks. The gap and cap clocks (`currentTime_*`, `*CappingTime`) are timestamps in seconds of the
// device's clock, which here is the engine's unscaled clock (so headless runs repeat and a changed
// phone clock never holds ads back); they start at the lowest value, so a clock never set never
// blocks. Load retries and the rewarded watchdog are delayed calls by name, in game (scaled) time.
//
// Logging goes through OrdoDebuger (silent unless the remote switch "logcat" is on); the one line
// printed in any case is the warning about a rewarded ad asked for without a reward action.
//
// What the controller reads of the ad policy, and the flags it writes back, go through
// AdControllerPolicy (ad_controller_policy.h); its reports go to AdReportService
// (ad_controller_reports.h). The device tiering (`DeviceSettingsManager.ApplyDeviceSettings`) and
// the review component (`InappReviewManager`) are found by their registered type names on the
// controller's object, so they join in once they exist.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "monetisation/ad_service.h"
#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {

/// The remote-configuration values of a completed fetch, key → value as text.
using RemoteConfigValues = std::map<std::string, std::string, std::less<>>;

/// The ad-unit identifiers and the SDK key: settings of the build (content/ads.json). An empty
/// identifier switches its format off.
struct AdsIds {
  static const std::string& BannerAdUnitId();
  static const std::string& MRECBannerAdUnitId();
  static const std::string& InterstitialAdUnitId();
  static const std::string& RewardedAdUnitId();
  static const std::string& AppOpenAdUnitId_MAX();
  /// Not handed to the SDK by any operation of the controller.
  static const std::string& SDKKey();
};

class AdController : public Component, public AdService {
 public:
  using AdType = redoubt::AdType;
  using BannerAdTypes = redoubt::BannerAdTypes;
  enum class CustomMrecPos { Top, Bottom };
  enum class AdStatus { Test, Live };
  /// Seconds since the device clock's start (see the top of this file).
  using Timestamp = double;
  static constexpr Timestamp kNeverSet = std::numeric_limits<double>::lowest();

  // Scene-set fields ------------------------------------------------------------------------------
  /// `Test` opens the SDK's mediation debugger after initialisation.
  AdStatus adStatus = AdStatus::Test;
  /// Master switch for the banner and the MREC.
  bool useBannerAd = true;
  /// Banner as wide as the screen in pixels instead of 320.
  bool isSmartBanner = false;
  /// Banner extra parameter "adaptive_banner" = "true".
  bool isAdaptiveBanner = false;
  /// Load the banner once the SDK started and show it on its first load.
  bool showBannerOnIntialization = false;
  /// Opaque black banner background (true) or transparent black (false).
  bool shouldHaveBannerBg = false;
  sdk::AdViewPosition bannerPosition = sdk::AdViewPosition::BottomCenter;
  /// Place the MREC by the custom formula (MrecPosition, offsets) instead of `NativeBannerPos`.
  bool customMrecPosition = false;
  sdk::AdViewPosition NativeBannerPos = sdk::AdViewPosition::Centered;
  CustomMrecPos MrecPosition = CustomMrecPos::Bottom;
  /// Custom MREC offset from the banner height (true) or `mrecOffset` (false).
  bool useBannerHeightForMrecOffset = false;
  /// Custom MREC offset, density-independent units.
  float mrecOffset = 70;
  /// A paid-out reward also restarts the interstitial gap and cap clocks.
  bool shouldResetIntersititialTimeOnReward = false;
  /// The controller survives scene loads.
  bool dontDestroyOnLoad = true;

  // Run-time state ---------------------------------------------------------------------------------
  /// False on the very first launch of the app, true from the second on.
  bool showMaxOpenAdOnSplashSecondTime = false;
  bool isSdkInitialized = false;
  int32_t bannerRetryAttempt = 0, mRecRetryAttempt = 0, interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;
  /// Declared; nothing uses it.
  int32_t staticAdCount = 0;
  Timestamp currentTime_banner = kNeverSet;
  Timestamp currentTime_Interstitial = kNeverSet, currentTime_Rewarded = kNeverSet, currentTime_AppOpenAd = kNeverSet;
  Timestamp appOpenCappingTime = kNeverSet, interstitialCappingTime = kNeverSet;
  bool isBannerAdShowing = false, isMRECBannerAdShowing = false;
  bool isBannerAdisbeingLoaded = false, isMRECBannerAdisbeingLoaded = false, isInterstitialAdisbeingLoaded = false,
       isRewardedAdisbeingLoaded = false, isAppOpenAdisbeingLoaded = false;
  /// The review component on this object, once one is registered in the build.
  Ref<Component> iapInstance;
  /// Declared; nothing fills it.
  std::vector<std::string> adaptersUsed;
  /// Consecutive failed app-open loads; never reset.
  int32_t appOpenRetryAttempt = 0;
  /// An interstitial is on screen: no interstitial load starts meanwhile.
  bool isIntersitialOpened = false;
  /// The no-ad alert while it is open (its id), 0 otherwise.
  int alert = 0;

  // Statics -----------------------------------------------------------------------------------------
  static inline Ref<AdController> instance;
  /// The controller, or null with the error line "AdController instance is null. ..." in the log.
  static AdController* Instance();
  /// The reward action of the rewarded ad in flight.
  static inline RewardAction gaveRewardAction;

  // Hooks (multicast; Add returns the id for Remove). Cleared by World::Reset.
  static inline Event<> maxSdkInitializationAddition;
  static inline Event<> reviewDialogMethod;
  static inline Event<> noRewardedVideoMethod;
  static inline Event<> cancelRewardedAdMethod;
  static inline Event<const RemoteConfigValues&> onFirebaseRemoteConfigSuccess;
  /// true: game sound on.
  static inline Event<bool> updateGameSoundMethod;
  // Declared for subscribers; never raised.
  static inline Event<> bannerLoadingFailedMethod, bannerLoadingSuccessfulMethod, nativeBannerLoadingFailedMethod,
      nativeBannerShowMethod, rewardedAdLoadMethod, rewardedAdLoadFailedMethod, rewardedAdShowingMethod,
      rewardedAdShowingFailedMethod;

  // Lifecycle ------------------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// The return from the background offers an app-open ad ("AppOpenOnResume").
  void OnApplicationPause(bool paused) override;

  // Placement operations (AdService) -----------------------------------------------------------------
  /// Rewarded types show the rewarded ad (warning first when `rewardAction` is empty); interstitial
  /// types show the interstitial while ads are allowed; the other types do nothing.
  void ShowAd(AdType type, std::string_view adPlacement, RewardAction rewardAction) override;
  void ShowBannerAd(BannerAdTypes type, std::string_view placement) override;
  void HideBannerAd(BannerAdTypes type) override;
  bool IsInterstitialAdAvailable() override;
  bool IsRewardedAdAvailable() override;

  /// Loads the rewarded or (while ads are allowed) the interstitial ad; other types nothing.
  void LoadAd(AdType type);
  /// The same as HideBannerAd: nothing is destroyed.
  void DestroyBannerAd(BannerAdTypes type);
  /// The app-open decision at `placement`.
  void ShowAppLovinAppOpen(std::string_view placement);
  /// While the rate prompt may be offered: hide the MREC and raise `reviewDialogMethod`.
  void PromptRateMenu(int32_t ratePopUp);
  void UpdateGame_Sounds_Banners(bool status);
  void UpdateGameSound(bool status);
  /// Raises `onFirebaseRemoteConfigSuccess`; the analytics hub calls it after each fetch.
  void OnFirebaseCompleteFetching(const RemoteConfigValues& fetchValue);
  /// Starts the SDK; runs once (see the top of this file).
  void StartAdController();

  // Readiness --------------------------------------------------------------------------------------
  bool IsBannerAdReadyToLoad();
  bool IsBannerAdAvailable();
  bool IsMRecBannerAdReadToLoad();
  bool IsMRecBannerAdAvailable();
  bool IsInterstitialReadyToLoad();
  bool IsRewardedAdReadyToLoad();
  bool IsAppOpenAdReadyToLoad();
  bool IsAppOpenAdAvailable();

  // Per-format operations ------------------------------------------------------------------------------
  void LoadBanner();
  void ShowBanner(std::string_view placement);
  void HideBanner();
  void ToggleBannerVisibility(bool show);
  void ResetBannerTime();
  void ShowMRec(std::string_view placement);
  void HideMRec();
  void LoadInterstitial();
  void ShowInterstitial(std::string_view adPlacement);
  void LoadRewardedAd();
  void ShowRewardedAd(RewardAction rewardAction, std::string_view adPlacement);
  void NoAdAvailable();
  void resetRewardedAdisbeingLoaded();
  void reloadAppOpen();
  /// Does nothing; no adapters are listed.
  void LoadAdapters();

  /// Seconds of game time before retry n (n >= 1) of a failed load: 2^min(6, n).
  static float RetryDelay(int32_t attempt);
  /// The device clock now (see the top of this file).
  static Timestamp Now();

 private:
  void OnSdkInitialized();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOpenAds();
  void GaveReward();
  void CancelReward();
  void TrackAdRevenue(std::string_view adString, const sdk::AdInfo& adInfo);
  /// Delayed call of `method` by the retry rule for `attempt`.
  void Retry(std::string_view method, int32_t attempt);
  /// Now >= start + seconds.
  static bool Elapsed(Timestamp start, double seconds);
  void UnsubscribeAll();
  /// Adds `fn` to a callback of the SDK and remembers how to take it off again. `fn` runs only while
  /// this controller lives.
  template <class... Args, class F>
  void Listen(Event<Args...>& event, F fn);

  bool started_ = false;
  /// This controller became `instance` (a duplicate never does).
  bool primary_ = false;
  /// A rewarded ad of ours is on screen: its reward action is not replaced meanwhile.
  bool rewardedOnScreen_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

template <class... Args, class F>
void AdController::Listen(Event<Args...>& event, F fn) {
  Ref<AdController> self(this);
  ListenerId id = event.Add([self, fn = std::move(fn)](Args... args) {
    if (AdController* controller = self.get()) fn(*controller, args...);
  });
  unsubscribe_.push_back([&event, id] { event.Remove(id); });
}

}  // namespace redoubt
