// AdController: the rewarded ad and its payout.
//
// A rewarded ad pays out only when it closes, and only when the network reported the reward while it
// was up: then the reward action of the request that showed it runs, once. An ad closed without the
// reward cancels instead. While one of our rewarded ads is on screen a second request is answered as
// "not available": it neither takes over the ad in flight nor loses its own action to it.

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "monetisation/ad_controller_reports.h"
#include "monetisation/ordo_debuger.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/dialogs/native_alert.h"

namespace redoubt {
namespace {

// Game seconds after which an unanswered rewarded load no longer blocks the next one.
constexpr float kRewardedLoadWatchdog = 60;

std::string ErrorName(const sdk::AdErrorInfo& error) { return std::string(sdk::AdErrorCodeName(error.code)); }

}  // namespace

void AdController::InitializeRewardedAds() {
  if (!IsRewardedAdReadyToLoad()) return;
  OrdoDebuger::Log("-------- Initializing Rewarded Ad --------");
  currentTime_Rewarded = Now();
  sdk::AdCallbacks& cb = sdk::AdSdk::Rewarded();
  Listen(cb.loaded, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Rewarded ad loaded --------");
    c.isRewardedAdisbeingLoaded = false;
    c.CancelInvoke("resetRewardedAdisbeingLoaded");
    c.rewardedRetryAttempt = 0;
  });
  Listen(cb.loadFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error) {
    ++c.rewardedRetryAttempt;
    OrdoDebuger::Log("-------- Rewarded ad failed to load with error code: " + ErrorName(error) + " --------");
    c.isRewardedAdisbeingLoaded = false;
    c.CancelInvoke("resetRewardedAdisbeingLoaded");
    c.Retry("LoadRewardedAd", c.rewardedRetryAttempt);
  });
  Listen(cb.displayFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error, const sdk::AdInfo&) {
    AdControllerPolicy::Current().SetResumeFromAds(false);
    OrdoDebuger::Log("-------- Rewarded ad failed to display with error code: " + ErrorName(error) + " --------");
    c.rewardedOnScreen_ = false;
    // This ad pays nothing, now or later.
    gaveRewardAction = nullptr;
    c.ToggleBannerVisibility(true);
    c.UpdateGameSound(true);
    c.NoAdAvailable();
    c.LoadRewardedAd();
  });
  Listen(cb.displayed, [](AdController&, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Rewarded ad displayed --------");
    AdControllerPolicy::Current().SetIsAdWasShowing(true);
  });
  Listen(cb.clicked, [](AdController&, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Rewarded ad clicked --------");
  });
  Listen(cb.rewardReceived, [](AdController&, const std::string&, const sdk::AdReward&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Rewarded ad received reward --------");
    AdControllerPolicy::Current().SetSawRewarded(true);
  });
  Listen(cb.hidden, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    AdControllerPolicy& policy = AdControllerPolicy::Current();
    policy.SetResumeFromAds(false);
    OrdoDebuger::Log("-------- Rewarded ad dismissed --------");
    const Timestamp now = Now();
    c.currentTime_Rewarded = now;
    c.interstitialCappingTime = now;
    c.rewardedOnScreen_ = false;
    c.ToggleBannerVisibility(true);
    c.UpdateGameSound(true);
    policy.SetIsAdWasShowing(true);
    if (policy.sawRewarded())
      c.GaveReward();
    else
      c.CancelReward();
    c.LoadRewardedAd();
  });
  Listen(cb.revenuePaid, [](AdController& c, const std::string&, const sdk::AdInfo& info) {
    OrdoDebuger::Log("-------- Rewarded ad revenue paid --------");
    AdControllerPolicy::Current().SetIsAdWasShowing(true);
    c.TrackAdRevenue("Rewarded", info);
  });
  LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
  if (!IsRewardedAdReadyToLoad()) return;
  isRewardedAdisbeingLoaded = true;
  Invoke("resetRewardedAdisbeingLoaded", kRewardedLoadWatchdog);
  sdk::AdSdk::LoadRewardedAd(AdsIds::RewardedAdUnitId());
}

void AdController::resetRewardedAdisbeingLoaded() { isRewardedAdisbeingLoaded = false; }

void AdController::ShowRewardedAd(RewardAction rewardAction, std::string_view adPlacement) {
  AdControllerPolicy& policy = AdControllerPolicy::Current();
  if (rewardedOnScreen_) {
    OrdoDebuger::Log("-------- Rewarded Ad is not ready yet --------");
    NoAdAvailable();
    return;
  }
  gaveRewardAction = std::move(rewardAction);
  policy.SetSawRewarded(false);
  if (IsRewardedAdAvailable()) {
    if (AdReportService* hub = AdReportService::Current()) hub->AdAnalysis(AdType::REWARDED);
    ToggleBannerVisibility(false);
    UpdateGameSound(false);
    policy.SetResumeFromAds(true);
    rewardedOnScreen_ = true;
    sdk::AdSdk::ShowRewardedAd(AdsIds::RewardedAdUnitId(), adPlacement);
  } else {
    OrdoDebuger::Log("-------- Rewarded Ad is not ready yet --------");
    NoAdAvailable();
    LoadRewardedAd();
  }
}

void AdController::NoAdAvailable() {
  OrdoDebuger::Log("-------- No Rewarded Ad Available --------");
  Ref<AdController> self(this);
  alert = sdk::NativeAlert::Show("Try Later", "Ad is Not Available right now.", "OK", [self] {
    if (AdController* c = self.get()) c->alert = 0;
  });
  noRewardedVideoMethod.Raise();
}

void AdController::GaveReward() {
  if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = interstitialCappingTime = Now();
  OrdoDebuger::Log("-------- Gave Reward --------");
  // Taken out before it runs: an ad pays once, and the action may ask for the next ad.
  RewardAction action = std::move(gaveRewardAction);
  gaveRewardAction = nullptr;
  if (action) action();
}

void AdController::CancelReward() {
  OrdoDebuger::Log("-------- Reward Skipped --------");
  gaveRewardAction = nullptr;
  cancelRewardedAdMethod.Raise();
}

}  // namespace redoubt
