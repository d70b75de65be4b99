// AdController: the retry rule, the device clock, the gaps between ads and the readiness queries.

#include <algorithm>
#include <cmath>

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "platform/engine/time.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

// Retries wait 2, 4, 8, 16, 32 and then 64 s.
constexpr int32_t kLongestRetryExponent = 6;

// Asks the policy afresh on every call. The default policy reads the stored "ADS_KEY" each time,
// so removing ads takes effect at the next query without a restart.
bool Allowed() { return AdControllerPolicy::Current().shouldDisplayAds(); }

}  // namespace

// Two to the power of the attempt, with the exponent held between 0 and 6: attempt 3 gives 8 s,
// attempt 9 still gives 64 s, and 0 or less gives 1 s.
float AdController::RetryDelay(int32_t attempt) {
  return std::ldexp(1.0f, std::clamp<int32_t>(attempt, 0, kLongestRetryExponent));
}

// The full-screen listeners raise their counter before calling, so a first failure arrives as 1
// and waits 2 s.
void AdController::Retry(std::string_view method, int32_t attempt) { Invoke(method, RetryDelay(attempt)); }

AdController::Timestamp AdController::Now() { return Time::clock().unscaledTime; }

// The end of the gap is inclusive: a start of 100 with 30 seconds is false at 129.9 and true at
// 130.
bool AdController::Elapsed(Timestamp start, double seconds) {
  // A clock never set stays at the lowest value, and lowest + seconds is still lowest.
  return Now() >= start + seconds;
}

bool AdController::IsBannerAdReadyToLoad() {
  return !AdsIds::BannerAdUnitId().empty() && Allowed() && AdControllerPolicy::Current().showBannerAd() &&
         isSdkInitialized;
}

// Goes by the loading flag alone and does not ask the SDK, unlike the full-screen queries below.
bool AdController::IsBannerAdAvailable() { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

bool AdController::IsMRecBannerAdReadToLoad() {
  return !AdsIds::MRECBannerAdUnitId().empty() && Allowed() && AdControllerPolicy::Current().showNativeBannerAd() &&
         isSdkInitialized;
}

bool AdController::IsMRecBannerAdAvailable() { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

// Includes the loading flag, so it doubles as the guard against overlapping requests; listeners
// have to clear that flag before they ask for a reload.
bool AdController::IsInterstitialReadyToLoad() {
  return !AdsIds::InterstitialAdUnitId().empty() && Allowed() && AdControllerPolicy::Current().showInterstitialAd() &&
         !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsInterstitialAdAvailable() {
  const std::string& unit = AdsIds::InterstitialAdUnitId();
  AdControllerPolicy& policy = AdControllerPolicy::Current();
  // The empty test comes first, so the SDK is not queried without a unit id. The loading flag
  // plays no part: what counts is what the SDK holds.
  return !unit.empty() && sdk::AdSdk::IsInterstitialReady(unit) && policy.shouldDisplayAds() &&
         policy.showInterstitialAd() && isSdkInitialized && Elapsed(currentTime_Interstitial, policy.adDelay());
}

bool AdController::IsRewardedAdReadyToLoad() {
  // Removed ads ("ADS_KEY" 0) keep rewarded ads: the player asks for those.
  return !AdsIds::RewardedAdUnitId().empty() && AdControllerPolicy::Current().showRewardedAd() &&
         !isRewardedAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsRewardedAdAvailable() {
  const std::string& unit = AdsIds::RewardedAdUnitId();
  AdControllerPolicy& policy = AdControllerPolicy::Current();
  // Leaves out shouldDisplayAds, in line with the load check above. With the default AdDelayReward
  // of 2, a clock reset at 50 allows the next ad from 52.
  return !unit.empty() && sdk::AdSdk::IsRewardedAdReady(unit) && policy.showRewardedAd() &&
         Elapsed(currentTime_Rewarded, policy.AdDelayReward()) && isSdkInitialized;
}

bool AdController::IsAppOpenAdReadyToLoad() {
  return !AdsIds::AppOpenAdUnitId_MAX().empty() && Allowed() && AdControllerPolicy::Current().showApplovinAppOpen() &&
         !isAppOpenAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsAppOpenAdAvailable() {
  const std::string& unit = AdsIds::AppOpenAdUnitId_MAX();
  AdControllerPolicy& policy = AdControllerPolicy::Current();
  // Uses the short adDelay gap; the longer adDelayTime_sdk cap is applied separately in
  // ShowAppLovinAppOpen.
  return !unit.empty() && sdk::AdSdk::IsAppOpenAdReady(unit) && policy.shouldDisplayAds() &&
         policy.showApplovinAppOpen() && Elapsed(currentTime_AppOpenAd, policy.adDelay()) && isSdkInitialized;
}

}  // namespace redoubt
