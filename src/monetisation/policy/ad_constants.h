#pragma once
// AdConstants: the process-wide ad policy. Format switches, the minimum gaps between ads and the
// cross-format flags are statics with the defaults below; the device tiering
// (DeviceSettingsManager) changes the switches and gaps once per start, before any format starts,
// and the ad controller reads them through its policy seam (ad_controller_policy.h), which this
// holder fills: it installs itself when the library loads.
//
// Stored switches (ints in the preference store):
//   "ADS_KEY"   [1]  1 = ads shown; 0 = ads removed (banner, MREC, interstitial and app-open stop;
//                    rewarded ads stay). Saved at once when written.
//   "RATE_KEY"  [1]  1 = the rate prompt may be offered; 0 = the user has rated. Saved at once.
//   "CP_Menu"   [1]  1 = the cross-promotion menu may be offered; nothing writes it.
//   "GameSession" [0] ad-controller creations; written without a forced save.
//   "GoogleAppTracking" [0] 1 = the app-tracking notice has been shown (GoogleAppTrackingConstants).
//
// The statics survive scene loads; World::Reset (a fresh process, for tests) puts them back to the
// defaults. Nothing else clears `isLowEndDevice` or `limitAds`.

#include <cstdint>
#include <string>
#include <string_view>

namespace redoubt {

class AdConstants {
 public:
  AdConstants() = delete;

  /// Declared states of the shell; nothing uses them.
  enum class States {
    OnGameOver,
    OnPlaying,
    OnBecomeActive,
    OnPause,
    OnMainMenu,
    OnMoreGames,
    OnHalfSummaryMenu,
    Default,
    OnRewarded,
    OnRewardedInterstitial,
  };
  enum class RewardedAdsShowState { None, Rewarded, RewardedInterstitial };

  static inline States currentState = States::OnGameOver;
  // Declared flags that nothing reads.
  static inline bool shouldShowRateMenu = false, isfirstTime = false, isAdmobSDKInitilized = false;
  static inline bool isUiOverNgui = false, showAppOpenAfterAd = false;

  /// The device was classified as low-end / for limited ads.
  static inline bool isLowEndDevice = false;
  static inline bool limitAds = false;

  // Format switches (true: allowed).
  static inline bool showBannerAd = true;
  /// Kept for the ad-control record; the controller does not consult it.
  static inline bool showAdaptiveBannerAd = true;
  /// The MREC.
  static inline bool showNativeBannerAd = true;
  /// Kept for the record.
  static inline bool showStaticAd = true;
  static inline bool showInterstitialAd = true;
  static inline bool showRewardedAd = true;
  /// Kept for the record.
  static inline bool showRewardedInterstitialAd = true;
  static inline bool showApplovinAppOpen = true;
  /// A second app-open source; no format reads it.
  static inline bool showAdmobAppOpen = true;

  /// Seconds after an interstitial or app-open clock reset before the next one counts as available.
  static inline int32_t adDelay = 1;
  /// The same gap for rewarded ads, seconds.
  static inline int32_t AdDelayReward = 2;

  /// The rewarded ad in flight granted its reward.
  static inline bool sawRewarded = false;
  /// True while an interstitial or rewarded ad is up.
  static inline bool resumeFromAds = false;
  /// One-shot: the next app-open chance passes without an ad.
  static inline bool IsAdWasShowing = false;
  /// Divisor of the first-app-open rule.
  static inline int32_t firstAppOpenSession = 2;

  /// The store package identifier: the application identifier of the build.
  static const std::string& packageName();

  /// Stored "ADS_KEY" equals 1.
  static bool shouldDisplayAds();
  /// Stores "ADS_KEY" = 0, saves, and hides the ad controller's banner when there is one.
  static void disableAds();
  /// Stores "ADS_KEY" = 1 and saves. The banner comes back at its next showing.
  static void EnableAds();
  /// Stored "RATE_KEY" equals 1.
  static bool shouldDisplayRateMenu();
  /// Stores "RATE_KEY" = 0, saves, and hides the ad controller's banner when there is one.
  static void userHasRatedApp();
  /// Stored "CP_Menu" equals 1.
  static bool shouldDisplayCPMenu();
  /// "GameSession" + 1, without a forced save.
  static void CountGameSession();
  static int getGameSession();
  /// The stored session count is a whole multiple of `firstAppOpenSession` (0 included). A divisor
  /// of 0 or less has no multiples: false.
  static bool CanShowFirstAppOpen();
  /// The network is reachable through the carrier data network or a local area network.
  static bool isInternetReachable();
  static bool GetInternetStatus() { return isInternetReachable(); }
  /// "<color=" + color + ">" + ("<b>" when bold) + text + ("</b>" when bold) + "</color>".
  static std::string Colorize(std::string_view text, std::string_view color, bool bold);
  /// Switches the garbage collector on and runs a full collection.
  static void EnableGC();

  /// Every static back to its default (World::Reset does this).
  static void RestoreDefaults();
};

class GoogleAppTrackingConstants {
 public:
  GoogleAppTrackingConstants() = delete;
  /// Stores `target` under "GoogleAppTracking" and saves.
  static void setAppTracking(int target);
  /// The stored "GoogleAppTracking" is 1.
  static bool hasShownGpAppTrackiing();
};

}  // namespace redoubt
