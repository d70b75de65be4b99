#pragma once
// The ad-mediation SDK as the game sees it: consent flags, extra parameters, initialisation, the
// banner and medium-rectangle views, the three full-screen formats (interstitial, rewarded,
// app-open) and their callbacks, and the mediation debugger.
//
// This is a local stand-in for the real network: it serves ads on its own, deterministically, on the
// engine loop's unscaled clock, so headless runs repeat to the byte.
// - Initialisation completes `initialiseSeconds` after Initialize() (at the start of a frame).
// - A load succeeds `loadSeconds` after it was asked for, unless the format does not fill, the
//   network is unreachable (the device facts' "internetReachability") or a failure was forced.
// - A shown full-screen ad reports displayed and revenue paid at the start of the next frame,
//   closes `adSeconds` later and must be loaded again; a rewarded ad reports its reward just before
//   it closes (unless the settings withhold it).
// - A banner or MREC loads when asked (the MREC as soon as it is created), shows while visible and
//   reloads every `refreshSeconds` while it is visible; each ad it puts on screen pays revenue.
// Every callback is delivered on the main loop, from the frame's first phase. Each event is written
// to the trace ("ads" records) and to the engine log as an info line ("ads: rewarded ad shown at
// Revive"), so a run shows what the network did.
//
// The settings (ad_sdk_settings.h) come from content/ads.json.

#include <string>
#include <string_view>

#include "platform/engine/events.h"
#include "platform/engine/math.h"
#include "platform/sdk/ads/ad_sdk_settings.h"

namespace redoubt::sdk {

/// Where a banner or MREC sits on the screen.
enum class AdViewPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};

/// The ad a callback is about.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  ///< "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  std::string networkName;
  std::string placement;  ///< the placement it was shown at ("" before it is shown)
  double revenue = 0;     ///< USD, for revenue callbacks; 0 elsewhere
};

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

/// The callbacks of one format. Each carries the ad-unit identifier first. Raising one with no
/// listener does nothing.
struct AdCallbacks {
  Event<const std::string&, const AdInfo&> loaded;
  Event<const std::string&, const AdErrorInfo&> loadFailed;
  Event<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
  Event<const std::string&, const AdInfo&> displayed;
  Event<const std::string&, const AdInfo&> clicked;
  Event<const std::string&, const AdInfo&> hidden;
  Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
  Event<const std::string&, const AdInfo&> revenuePaid;
};

/// What the stand-in knows about one banner or MREC view (tests and pictures).
struct AdViewState {
  bool created = false;
  bool loading = false;
  bool loaded = false;   ///< an ad is in the view
  bool visible = false;  ///< shown, and not hidden since
  std::string placement;
  AdViewPosition anchor = AdViewPosition::BottomCenter;
  bool customPosition = false;
  Vector2 position;   ///< density-independent units, for a custom position
  float width = 320;  ///< banner width as set
  Color background{0, 0, 0, 0};
  std::string extraParameters;  ///< "key=value;" in the order they were set
};

namespace AdSdk {

// Privacy and SDK-wide settings ------------------------------------------------------------------
void SetHasUserConsent(bool consent);
bool HasUserConsent();
void SetDoNotSell(bool doNotSell);
bool IsDoNotSell();
/// An SDK-wide extra parameter ("disable_all_logs" = "true").
void SetExtraParameter(std::string_view key, std::string_view value);
/// Its value, or "" when never set.
std::string ExtraParameter(std::string_view key);

// Initialisation ----------------------------------------------------------------------------------
/// Raised once initialisation completes.
Event<>& InitializationCompleted();
/// Starts initialisation; a second call does nothing. Reads the settings first (content/ads.json).
void Initialize();
bool IsInitialized();
/// Opens the mediation debugger: the stand-in only logs that it would.
void ShowMediationDebugger();
/// Screen density: pixels per density-independent unit (dpi / 160).
float ScreenDensity();

// Callbacks per format ---------------------------------------------------------------------------
AdCallbacks& Banner();
AdCallbacks& MRec();
AdCallbacks& Interstitial();
AdCallbacks& Rewarded();
AdCallbacks& AppOpen();
AdCallbacks& Callbacks(AdFormat format);

// Banner ----------------------------------------------------------------------------------------
void CreateBanner(std::string_view adUnitId, AdViewPosition position);
void SetBannerWidth(std::string_view adUnitId, float width);
void SetBannerPlacement(std::string_view adUnitId, std::string_view placement);
void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key, std::string_view value);
void SetBannerBackgroundColor(std::string_view adUnitId, Color color);
void LoadBanner(std::string_view adUnitId);
/// Shows the banner; it starts a load when it holds no ad and none is on the way.
void ShowBanner(std::string_view adUnitId);
void HideBanner(std::string_view adUnitId);
/// The banner's frame in density-independent units; all zero before it is created.
Rect GetBannerLayout(std::string_view adUnitId);

// MREC (300 x 250) -------------------------------------------------------------------------------
/// Creates the MREC at an anchor and starts loading it.
void CreateMRec(std::string_view adUnitId, AdViewPosition position);
/// The same at a position in density-independent units (top-left corner, from the screen's top left).
void CreateMRec(std::string_view adUnitId, float x, float y);
void SetMRecPlacement(std::string_view adUnitId, std::string_view placement);
/// Shows the MREC; it starts a load when it holds no ad and none is on the way.
void ShowMRec(std::string_view adUnitId);
void HideMRec(std::string_view adUnitId);

// Full-screen formats (interstitial, rewarded, app-open) -----------------------------------------
void LoadInterstitial(std::string_view adUnitId);
bool IsInterstitialReady(std::string_view adUnitId);
void ShowInterstitial(std::string_view adUnitId, std::string_view placement);
void LoadRewardedAd(std::string_view adUnitId);
bool IsRewardedAdReady(std::string_view adUnitId);
void ShowRewardedAd(std::string_view adUnitId, std::string_view placement);
void LoadAppOpenAd(std::string_view adUnitId);
bool IsAppOpenAdReady(std::string_view adUnitId);
void ShowAppOpenAd(std::string_view adUnitId, std::string_view placement);

// Inspection and test hooks ----------------------------------------------------------------------
/// The banner or MREC view of that unit, or null.
const AdViewState* View(std::string_view adUnitId);
/// True while a full-screen ad is on screen.
bool IsShowingFullScreenAd();
/// The full-screen ad on screen (its format and placement), or null.
const AdInfo* ShowingFullScreenAd();
/// Loads of each format started since the last reset (tests of the retry rule).
int LoadCount(AdFormat format);
/// Shows of each full-screen format started since the last reset.
int ShowCount(AdFormat format);
/// The settings in force (read from content/ads.json on first use).
const AdSettings& Settings();
/// Replaces the settings (tests; the file is then not read).
void SetSettings(const AdSettings& settings);
/// The next `count` loads of `format` fail with `code`, whatever the settings say.
void ForceLoadFailures(AdFormat format, int count, AdErrorCode code = AdErrorCode::NoFill);
/// Back to a fresh SDK: not initialised, no views, no ads, no listeners, the settings to be read
/// again. World::Reset does this too.
void Reset();

}  // namespace AdSdk

}  // namespace redoubt::sdk
