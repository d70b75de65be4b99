#pragma once
// AdControllerPolicy: what the ad controller reads of the ad policy and writes back to it — the
// stored "ADS_KEY" and "RATE_KEY" switches, the session counter, the format switches, the minimum
// gaps between ads and the cross-format flags.
//
// The policy's own home is the ad-policy holder (`AdConstants`) with the device tiering. Until it
// exists the controller runs on `DefaultAdControllerPolicy`, which keeps the policy's documented
// defaults: every format on, `adDelay` 1 s, `AdDelayReward` 2 s, the three flags false, and the
// stored keys read and written in the preference store as the policy does. The policy holder, once
// built, derives from this interface (forwarding to its statics) and installs itself with
// `AdControllerPolicy::Install`; the controller does not change.
//
// The defaults are process-wide, like the policy's statics: they survive scene loads and go back to
// their starting values on World::Reset.

#include <cstdint>

namespace redoubt {

class AdControllerPolicy {
 public:
  virtual ~AdControllerPolicy() = default;

  /// Stored "ADS_KEY" (default 1) equals 1: ads have not been removed.
  virtual bool shouldDisplayAds() const = 0;
  /// Stored "RATE_KEY" (default 1) equals 1: the rate prompt may be offered.
  virtual bool shouldDisplayRateMenu() const = 0;
  /// Stores "GameSession" + 1 (no forced save).
  virtual void CountGameSession() = 0;

  // Format switches (true: allowed) and gaps, set by the device tiering before formats start.
  virtual bool showBannerAd() const = 0;
  virtual bool showNativeBannerAd() const = 0;
  virtual bool showInterstitialAd() const = 0;
  virtual bool showRewardedAd() const = 0;
  virtual bool showApplovinAppOpen() const = 0;
  /// Seconds after an interstitial or app-open clock reset before the next one counts as available.
  virtual int32_t adDelay() const = 0;
  /// The same gap for rewarded ads, seconds.
  virtual int32_t AdDelayReward() const = 0;

  // Cross-format flags.
  virtual bool sawRewarded() const = 0;
  virtual void SetSawRewarded(bool value) = 0;
  virtual bool resumeFromAds() const = 0;
  virtual void SetResumeFromAds(bool value) = 0;
  /// One-shot: the next app-open chance passes without an ad.
  virtual bool IsAdWasShowing() const = 0;
  virtual void SetIsAdWasShowing(bool value) = 0;

  /// The policy in force: the installed one, else the defaults.
  static AdControllerPolicy& Current();
  /// Makes `policy` (owned by the caller, alive until uninstalled) the one in force; null goes back
  /// to the defaults.
  static void Install(AdControllerPolicy* policy);
};

/// The policy's documented defaults, with fields a test can set.
class DefaultAdControllerPolicy final : public AdControllerPolicy {
 public:
  bool shouldDisplayAds() const override;
  bool shouldDisplayRateMenu() const override;
  void CountGameSession() override;
  bool showBannerAd() const override { return banner; }
  bool showNativeBannerAd() const override { return nativeBanner; }
  bool showInterstitialAd() const override { return interstitial; }
  bool showRewardedAd() const override { return rewarded; }
  bool showApplovinAppOpen() const override { return appOpen; }
  int32_t adDelay() const override { return delay; }
  int32_t AdDelayReward() const override { return delayReward; }
  bool sawRewarded() const override { return saw; }
  void SetSawRewarded(bool value) override { saw = value; }
  bool resumeFromAds() const override { return resume; }
  void SetResumeFromAds(bool value) override { resume = value; }
  bool IsAdWasShowing() const override { return adWasShowing; }
  void SetIsAdWasShowing(bool value) override { adWasShowing = value; }

  bool banner = true, nativeBanner = true, interstitial = true, rewarded = true, appOpen = true;
  int32_t delay = 1, delayReward = 2;
  bool saw = false, resume = false, adWasShowing = false;

  /// The defaults' single instance (what Current() answers while nothing is installed).
  static DefaultAdControllerPolicy& Instance();
  /// Back to the values above.
  void Restore() { *this = DefaultAdControllerPolicy{}; }
};

}  // namespace redoubt
