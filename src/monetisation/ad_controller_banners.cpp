// AdController: the banner and the medium rectangle (MREC).

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "monetisation/ad_controller_reports.h"
#include "monetisation/ordo_debuger.h"
#include "platform/engine/io/device.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

// Creates the banner and MREC views through the ad SDK and keeps the controller's loading and
// showing flags in step with them. The two initialisers register the SDK callbacks before creating
// the view, so later load results, clicks and revenue come back as events. Show and load requests
// set the loading flag, and the loaded or failed callback clears it and settles the showing flag.
// Hiding clears the showing flag at once. Revenue from both formats goes through one method to the
// report service.
constexpr float kDefaultBannerWidth = 320;
constexpr float kMRecWidth = 300, kMRecHeight = 250;
// Banner height assumed for the MREC offset while the SDK reports none.
constexpr float kFallbackBannerHeight = 60;
// Multiplies the banner height to get the MREC offset, leaving a gap beyond the banner itself: a
// height of 60 gives an offset of 78.
constexpr float kBannerHeightFactor = 1.3f;

std::string ErrorName(const sdk::AdErrorInfo& error) { return std::string(sdk::AdErrorCodeName(error.code)); }

}  // namespace

// Banner ------------------------------------------------------------------------------------------------

void AdController::InitializeBannerAds() {
  if (!useBannerAd || !IsBannerAdReadyToLoad()) return;
  OrdoDebuger::Log("-------- Initializing Banner ad --------");
  sdk::AdCallbacks& cb = sdk::AdSdk::Banner();
  Listen(cb.loaded, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    if (AdReportService* hub = AdReportService::Current()) hub->AdAnalysis(BannerAdTypes::BANNER);
    OrdoDebuger::Log("-------- Banner ad loaded --------");
    // A successful load also marks the banner as showing, which is what lets
    // ToggleBannerVisibility act on it.
    c.isBannerAdisbeingLoaded = false;
    c.isBannerAdShowing = true;
    c.bannerRetryAttempt = 0;
    if (c.showBannerOnIntialization) c.ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
    // Cleared after the first load, so later loads do not run the start-up show again.
    c.showBannerOnIntialization = false;
  });
  Listen(cb.loadFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error) {
    OrdoDebuger::Log("-------- Banner ad failed to load with error code: " + ErrorName(error) + " --------");
    c.isBannerAdShowing = false;
    c.isBannerAdisbeingLoaded = false;
    // Incremented before the call, so the first failure after a successful load passes 1 and the
    // next passes 2. The loaded callback sets the count back to 0.
    c.Retry("LoadBanner", ++c.bannerRetryAttempt);
    // A failed first load also drops the start-up show, so a banner that loads on a later attempt
    // is not shown by the loaded callback.
    c.showBannerOnIntialization = false;
  });
  Listen(cb.clicked, [](AdController&, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- Banner ad clicked --------");
  });
  Listen(cb.revenuePaid, [](AdController& c, const std::string&, const sdk::AdInfo& info) {
    OrdoDebuger::Log("-------- Banner ad revenue paid --------");
    c.TrackAdRevenue("Banner", info);
  });

  const std::string& unit = AdsIds::BannerAdUnitId();
  isBannerAdShowing = false;
  sdk::AdSdk::CreateBanner(unit, bannerPosition);
  // The width applies to the banner just created.
  sdk::AdSdk::SetBannerWidth(unit, isSmartBanner ? static_cast<float>(Screen::width()) : kDefaultBannerWidth);
  sdk::AdSdk::SetBannerPlacement(unit, "Banner");
  if (isAdaptiveBanner) sdk::AdSdk::SetBannerExtraParameter(unit, "adaptive_banner", "true");
  sdk::AdSdk::SetBannerBackgroundColor(unit, Color(0, 0, 0, shouldHaveBannerBg ? 1.0f : 0.0f));
  // Without a start-up show the banner is created and configured here, but this method requests no
  // load.
  if (showBannerOnIntialization) LoadBanner();
}

void AdController::LoadBanner() {
  const std::string& unit = AdsIds::BannerAdUnitId();
  // Returns before the loading flag is set, because with no ad unit no callback would come to
  // clear it.
  if (unit.empty()) return;
  OrdoDebuger::Log("-------- Loading Banner ad --------");
  isBannerAdisbeingLoaded = true;
  sdk::AdSdk::LoadBanner(unit);
}

void AdController::ShowBanner(std::string_view placement) {
  const std::string& unit = AdsIds::BannerAdUnitId();
  if (unit.empty()) return;
  OrdoDebuger::Log("-------- Showing Banner ad --------");
  // Cleared by the next banner-loaded callback.
  isBannerAdisbeingLoaded = true;
  sdk::AdSdk::SetBannerPlacement(unit, placement);
  sdk::AdSdk::ShowBanner(unit);
}

void AdController::HideBanner() {
  isBannerAdShowing = false;
  OrdoDebuger::Log("-------- Hiding Banner ad --------");
  const std::string& unit = AdsIds::BannerAdUnitId();
  if (!unit.empty()) sdk::AdSdk::HideBanner(unit);
}

void AdController::ToggleBannerVisibility(bool show) {
  // A banner hidden on purpose (HideBanner) stays hidden until it has loaded again.
  if (!useBannerAd || !isBannerAdShowing) return;
  const std::string& unit = AdsIds::BannerAdUnitId();
  if (unit.empty()) return;
  // Goes straight to the SDK and leaves isBannerAdShowing as it was, so a banner switched off here
  // can be switched on again by a later call.
  if (show)
    sdk::AdSdk::ShowBanner(unit);
  else
    sdk::AdSdk::HideBanner(unit);
}

void AdController::ResetBannerTime() { currentTime_banner = Now(); }

// MREC --------------------------------------------------------------------------------------------------

void AdController::InitializeMRecAds() {
  const std::string& unit = AdsIds::MRECBannerAdUnitId();
  // Removed ads create no MREC either: it would load for a player who can never be shown it.
  if (unit.empty() || !AdControllerPolicy::Current().shouldDisplayAds()) return;
  OrdoDebuger::Log("-------- Initializing MRec Banner Ad  --------");
  sdk::AdCallbacks& cb = sdk::AdSdk::MRec();
  Listen(cb.loaded, [](AdController& c, const std::string&, const sdk::AdInfo&) {
    if (AdReportService* hub = AdReportService::Current()) hub->AdAnalysis(BannerAdTypes::NATIVE);
    OrdoDebuger::Log("-------- MRec ad loaded --------");
    c.isMRECBannerAdisbeingLoaded = false;
    c.isMRECBannerAdShowing = true;
    // Ends the run of failures that loadFailed counts.
    c.mRecRetryAttempt = 0;
  });
  Listen(cb.loadFailed, [](AdController& c, const std::string&, const sdk::AdErrorInfo& error) {
    OrdoDebuger::Log("-------- MRec ad failed to load with error code: " + ErrorName(error) + " --------");
    c.isMRECBannerAdisbeingLoaded = false;
    c.isMRECBannerAdShowing = false;
    // Counted only: the MREC is asked for again by the next ShowMRec.
    ++c.mRecRetryAttempt;
  });
  Listen(cb.clicked, [](AdController&, const std::string&, const sdk::AdInfo&) {
    OrdoDebuger::Log("-------- MRec ad clicked --------");
  });
  Listen(cb.revenuePaid, [](AdController& c, const std::string&, const sdk::AdInfo& info) {
    OrdoDebuger::Log("-------- MRec ad revenue paid --------");
    c.TrackAdRevenue("Native", info);
  });

  isMRECBannerAdShowing = false;
  // A custom position is worked out in density-independent units from the safe area; otherwise the
  // SDK places the view at the preset NativeBannerPos.
  if (customMrecPosition) {
    const float d = sdk::AdSdk::ScreenDensity();
    const Rect safe = Screen::safeArea();
    float h = sdk::AdSdk::GetBannerLayout(AdsIds::BannerAdUnitId()).height;
    if (h == 0) h = kFallbackBannerHeight;
    const float offset = useBannerHeightForMrecOffset ? kBannerHeightFactor * h : mrecOffset;
    // The safe area is in pixels and the MREC size is not, so the size is scaled up by the density
    // and the result divided back. With a safe width of 1080 and a density of 2, x is (1080 - 600)
    // * 0.5 / 2 = 120.
    const float x = (safe.width - kMRecWidth * d) * 0.5f / d;
    // The offset is measured from the bottom or the top edge. With a safe height of 2000, a
    // density of 2 and an offset of 78, the bottom position is (2000 - 500) / 2 - 78 = 672, while
    // the other gives 78.
    const float y = MrecPosition == CustomMrecPos::Bottom ? (safe.height - kMRecHeight * d) / d - offset : offset;
    sdk::AdSdk::CreateMRec(unit, x, y);
  } else {
    sdk::AdSdk::CreateMRec(unit, NativeBannerPos);
  }
  sdk::AdSdk::SetMRecPlacement(unit, "MRec");
}

void AdController::ShowMRec(std::string_view placement) {
  const std::string& unit = AdsIds::MRECBannerAdUnitId();
  if (unit.empty()) return;
  // The view counts as not showing until the loaded callback sets this flag again.
  isMRECBannerAdShowing = false;
  isMRECBannerAdisbeingLoaded = true;
  OrdoDebuger::LogWarning("$$Tag: Showing MRec ");
  sdk::AdSdk::SetMRecPlacement(unit, placement);
  sdk::AdSdk::ShowMRec(unit);
}

void AdController::HideMRec() {
  isMRECBannerAdShowing = false;
  const std::string& unit = AdsIds::MRECBannerAdUnitId();
  if (!unit.empty()) sdk::AdSdk::HideMRec(unit);
}

// Shared by both revenue callbacks, which pass "Banner" or "Native" as the format label. With no
// report service present the revenue event is dropped.
void AdController::TrackAdRevenue(std::string_view adString, const sdk::AdInfo& adInfo) {
  if (AdReportService* hub = AdReportService::Current()) hub->PaidAdAnalytics(adString, adInfo);
}

}  // namespace redoubt
