/*
 * Passes gameplay's ad and analytics requests on to whichever service is current. The class keeps
 * no state: the service is looked up again on every call, because the slot holds it weakly and it
 * can vanish with its component.
 */
#include "monetisation/ads_manager.h"

#include <string>
#include <utility>

#include "monetisation/analytics_service.h"
#include "platform/engine/log.h"

namespace redoubt {

void AdsManager::ShowBanner() {
  if (AdService* ads = AdService::Current()) ads->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideBanner() {
  if (AdService* ads = AdService::Current()) ads->HideBannerAd(BannerAdTypes::BANNER);
}

void AdsManager::ShowInterstitilAd(std::string_view placement) {
  if (AdService* ads = AdService::Current()) ads->ShowAd(AdType::INTERSTITIAL, placement, nullptr);
}

void AdsManager::ShowRewardedAd(RewardAction _rewardAction, std::string_view placement) {
  // Without a controller the action is simply dropped, uncalled, when this function returns.
  if (AdService* ads = AdService::Current()) ads->ShowAd(AdType::REWARDED, placement, std::move(_rewardAction));
}

void AdsManager::ShowMrec(std::string_view placement) {
  if (AdService* ads = AdService::Current()) ads->ShowBannerAd(BannerAdTypes::NATIVE, placement);
}

void AdsManager::HideMrec() {
  if (AdService* ads = AdService::Current()) ads->HideBannerAd(BannerAdTypes::NATIVE);
}

bool AdsManager::IsInterstitialAvailable() {
  AdService* ads = AdService::Current();
  // The null test comes first, so a missing controller reads as no ad available.
  return ads && ads->IsInterstitialAdAvailable();
}

bool AdsManager::IsRewardedAvailable() {
  AdService* ads = AdService::Current();
  return ads && ads->IsRewardedAdAvailable();
}

void AdsManager::SendFirebaseEevents(std::string_view eventName) {
  AnalyticsService* hub = AnalyticsService::Current();
  if (!hub) return;
  // Copied first: the hub may be handed a view into a text it frees while logging.
  const std::string name(eventName);
  // The event goes out before the log line, and both use the local copy.
  hub->CustomEvent(name);
  Debug::Log(name);
}

}  // namespace redoubt
