// AdController: the interstitial and the app-open ad.
//
// Showing an interstitial (or a rewarded ad) brackets it: banner hidden, game sound off,
// `resumeFromAds` set, then the show; closing or failing to display undoes it in the reverse order.
// App-open ads are not bracketed.

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "monetisation/ad_controller_reports.h"
#include "monetisation/ordo_debuger.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/scene.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

std::string ErrorName(const sdk::AdErrorInfo& error) { return std::string(sdk::AdErrorCodeName(error.code)); }

}  // namespace

// Interstitial -------------------------------------------------------------------------------------------

void AdController::InitializeInterstitialAds() {
  // Listeners are attached only past this check, so a call made before isSdkInitialized is set
  // leaves the format with no callbacks and no first load.
  if (!IsInterstitialReadyToLoad()) return;
  OrdoDebuger::Log("-------- Initializing interstitial Ad --------");
  // Starts the adDelay gap: with the default of 1 s, IsInterstitialAdAvailable stays false for the
  // first second after this.
  currentTime_Interstitial = Now();
  sdk::AdCallbacks& cb = sdk::AdSdk::Interstitial();
  Listen(cb.loaded, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Interstitial loaded --------");
    c.isInterstitialAdisbeingLoaded = false;
    // A successful load starts the backoff over, so the next failure waits 2 s again rather than
    // continuing from the earlier count.
    c.interstitialRetryAttempt = 0;
  });
  Listen(cb.loadFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error) {
    ++c.interstitialRetryAttempt;
    OrdoDebuger::Log("-------- Interstitial failed to load with error code: " + ErrorName(error) + " --------");
    // Must be cleared before the delayed LoadInterstitial runs, because that method returns at
    // once while a load is marked as in progress.
    c.isInterstitialAdisbeingLoaded = false;
    c.Retry("LoadInterstitial", c.interstitialRetryAttempt);
  });
  Listen(cb.displayFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error, const sdk::AdInfo&) {
    AdControllerPolicy::Current().SetResumeFromAds(false);
    OrdoDebuger::Log("-------- Interstitial failed to display with error code: " + ErrorName(error) + " --------");
    c.ToggleBannerVisibility(true);
    c.UpdateGameSound(true);
    // Cleared before the reload below: LoadInterstitial refuses to work while an interstitial
    // counts as open, so the other order would leave no next ad requested.
    c.isIntersitialOpened = false;
    c.LoadInterstitial();
  });
  Listen(cb.hidden, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    AdControllerPolicy& policy = AdControllerPolicy::Current();
    policy.SetResumeFromAds(false);
    // Makes the next ShowAppLovinAppOpen call return without an ad, so an app-open ad does not
    // follow straight after this one.
    policy.SetIsAdWasShowing(true);
    OrdoDebuger::Log("-------- Interstitial dismissed --------");
    const Timestamp now = Now();
    // One closing time feeds three clocks: the short adDelay gap behind IsInterstitialAdAvailable,
    // and the adDelayTime_sdk caps of both interstitials and app-open ads. Closing an interstitial
    // therefore holds back both formats.
    c.currentTime_Interstitial = c.interstitialCappingTime = c.appOpenCappingTime = now;
    c.ToggleBannerVisibility(true);
    c.UpdateGameSound(true);
    c.isIntersitialOpened = false;
    c.LoadInterstitial();
  });
  Listen(cb.revenuePaid, [](AdController& c, const std::string&, const sdk::AdInfo& info) {
    OrdoDebuger::Log("-------- Interstitial revenue paid --------");
    AdControllerPolicy::Current().SetIsAdWasShowing(true);
    c.TrackAdRevenue("Interstitial", info);
  });
  LoadInterstitial();
}

void AdController::LoadInterstitial() {
  if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
  // Set before the SDK call and cleared by the loaded or loadFailed listener; until then
  // IsInterstitialReadyToLoad turns further requests away.
  isInterstitialAdisbeingLoaded = true;
  sdk::AdSdk::LoadInterstitial(AdsIds::InterstitialAdUnitId());
}

void AdController::ShowInterstitial(std::string_view adPlacement) {
  // The cap runs from the last ad that reset interstitialCappingTime, which an app-open or
  // rewarded ad also does on closing. If adDelayTime_sdk were 30 and that ad closed at 100, calls
  // would be refused until 130. A capped call does not request a load either.
  if (!Elapsed(interstitialCappingTime, OrdoRemoteConfig::adDelayTime_sdk)) {
    OrdoDebuger::Log("--------Not Showing Inter Due To Time Capping.--------");
    return;
  }
  if (IsInterstitialAdAvailable()) {
    if (AdReportService* hub = AdReportService::Current()) hub->AdAnalysis(AdType::INTERSTITIAL);
    ToggleBannerVisibility(false);
    UpdateGameSound(false);
    AdControllerPolicy::Current().SetResumeFromAds(true);
    // Blocks LoadInterstitial until the hidden or displayFailed listener clears it. It is set
    // ahead of the show call so that those listeners have the last word.
    isIntersitialOpened = true;
    sdk::AdSdk::ShowInterstitial(AdsIds::InterstitialAdUnitId(), adPlacement);
  } else {
    OrdoDebuger::Log("-------- Interstitial Ad is not ready yet --------");
    // May be called on each refused show, since LoadInterstitial itself drops the request when a
    // load is already running.
    LoadInterstitial();
  }
}

// App-open -------------------------------------------------------------------------------------------------

void AdController::InitializeAppOpenAds() {
  if (!IsAppOpenAdReadyToLoad() || !OrdoRemoteConfig::Use_AppOpen_Ad) return;
  OrdoDebuger::Log("-------- Initializing App Open Ad --------");
  currentTime_AppOpenAd = Now();
  sdk::AdCallbacks& cb = sdk::AdSdk::AppOpen();
  Listen(cb.hidden, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    // If ads were removed or the format was switched off while the ad was up, closing it neither
    // resets the clocks nor requests another ad.
    if (!c.IsAppOpenAdReadyToLoad()) return;
    OrdoDebuger::Log("=============> Closed App Open Ads <===============");
    const Timestamp now = Now();
    // Mirrors the interstitial's closing: the shared time also restarts the interstitial cap, so
    // the two formats keep their distance in either order.
    c.currentTime_AppOpenAd = c.appOpenCappingTime = c.interstitialCappingTime = now;
    // The SDK is called directly here, so the flag is raised by hand; the loaded and loadFailed
    // listeners lower it.
    c.isAppOpenAdisbeingLoaded = true;
    sdk::AdSdk::LoadAppOpenAd(AdsIds::AppOpenAdUnitId_MAX());
  });
  Listen(cb.loaded, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    c.isAppOpenAdisbeingLoaded = false;
    // From the second launch on, the splash shows the first app-open ad that loads, once.
    Scene* active = SceneManager::GetActiveScene();
    // Build index 0 is the splash scene. There may be no active scene, hence the null test first.
    if (active && active->buildIndex() == 0 && c.showMaxOpenAdOnSplashSecondTime) {
      c.ShowAppLovinAppOpen("AppOpenFirstTime");
      // Cleared whether or not the call above showed anything, so later loads on the splash do not
      // try again.
      c.showMaxOpenAdOnSplashSecondTime = false;
    }
    OrdoDebuger::Log("=============> Loaded App Open Ads <===============");
  });
  Listen(cb.loadFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo&) {
    c.isAppOpenAdisbeingLoaded = false;
    OrdoDebuger::Log("=============> Load Failed App Open Ads <===============");
    // Never reset: after six failures every later retry waits the longest delay.
    c.Retry("reloadAppOpen", ++c.appOpenRetryAttempt);
  });
  Listen(cb.displayFailed, [](AdController&, const std::string&, const sdk::AdErrorInfo&, const sdk::AdInfo&) {
    OrdoDebuger::Log("=============> Display Failed App Open Ads <===============");
    // Takes back the flag that ShowAppLovinAppOpen raised before showing; otherwise an ad nobody
    // saw would cost the next app-open chance.
    AdControllerPolicy::Current().SetIsAdWasShowing(false);
  });
  Listen(cb.revenuePaid, [](AdController& c, const std::string&, const sdk::AdInfo& info) {
    OrdoDebuger::Log("=============> App Open Ads Renevue Paid <===============");
    c.TrackAdRevenue("App_Open", info);
  });
  reloadAppOpen();
}

// Serves both the first load and the delayed retry that loadFailed schedules by name. With an
// empty unit id nothing is requested, so no callback follows and the retries end.
void AdController::reloadAppOpen() {
  const std::string& unit = AdsIds::AppOpenAdUnitId_MAX();
  if (unit.empty()) return;
  sdk::AdSdk::LoadAppOpenAd(unit);
}

void AdController::ShowAppLovinAppOpen(std::string_view placement) {
  if (!OrdoRemoteConfig::Use_AppOpen_Ad) return;
  AdControllerPolicy& policy = AdControllerPolicy::Current();
  // Tested before the time cap, so a call that the cap would have refused anyway still uses up the
  // flag.
  if (policy.IsAdWasShowing()) {
    // One app-open chance passes after any other full-screen ad, a purchase or a store visit.
    policy.SetIsAdWasShowing(false);
    return;
  }
  if (!Elapsed(appOpenCappingTime, OrdoRemoteConfig::adDelayTime_sdk)) {
    OrdoDebuger::Log("----- Not Showing App Open Ad due to Time Capping. ------");
    return;
  }
  if (!policy.shouldDisplayAds()) return;
  const std::string& unit = AdsIds::AppOpenAdUnitId_MAX();
  if (unit.empty()) return;
  if (sdk::AdSdk::IsAppOpenAdReady(unit)) {
    if (AdReportService* hub = AdReportService::Current()) hub->AdAnalysis(AdType::OPEN_AD_MAX);
    // Raised before the show so that the chance after this ad passes too; the displayFailed
    // listener lowers it again.
    policy.SetIsAdWasShowing(true);
    sdk::AdSdk::ShowAppOpenAd(unit, placement);
  } else {
    OrdoDebuger::Log("Load App Open Ad");
    // This call ends without an ad; the load only prepares one for a later call.
    sdk::AdSdk::LoadAppOpenAd(unit);
  }
}

}  // namespace redoubt
