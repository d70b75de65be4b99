// The ad-mediation stand-in: a deterministic network on the loop's unscaled clock (see ad_sdk.h).
//
// Everything the network does later is a timed action in one queue, run at the start of a frame
// once its time has come, in the order it was queued. Actions queued while the queue runs (a
// listener that loads again from its callback) wait for the next frame, as an SDK's callbacks would.
// Each unit carries a generation: a reset, a new load or a new view makes older actions of that unit
// fall through.

#include "platform/sdk/ads/ad_sdk.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/sdk/timed_queue.h"

namespace redoubt::sdk {
namespace {

// Simulates an ad network without contacting one: each request is judged from the settings and its
// result comes back later through the callbacks of its format. The public functions at the end are
// thin wrappers over two sets of helpers, one for full-screen ads, which are loaded, shown once
// and closed by a timer, and one for banner and MREC views, which stay up and reload themselves.
// Both work on the single state behind S(). A load started before initialisation has completed
// fails, and a view must be created before the other view calls have an effect.
constexpr size_t kFormats = static_cast<size_t>(AdFormat::Count);
constexpr float kBannerHeight = 50;  // density-independent units
constexpr float kMRecWidth = 300;  // an MREC is 300 × 250; the views keep only their width

// Idle becomes Loading when a load starts, then Ready or back to Idle when it ends; showing the ad
// returns it to Idle. A missing entry and an Idle one both count as not ready.
struct FullScreenUnit {
  enum class State { Idle, Loading, Ready } state = State::Idle;
  uint64_t generation = 0;
};

// Loads and refreshes are numbered apart, so that starting a load does not cancel the refresh
// timer and restarting the timer does not cancel a load.
struct ViewUnit {
  AdFormat format = AdFormat::Banner;
  AdViewState view;
  uint64_t generation = 0;  // loads
  uint64_t refresh = 0;     // refresh chain
};

// One instance serves all full-screen formats, which is what keeps two of them from being open
// together.
struct Showing {
  bool active = false;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  AdInfo info;
};

// The maps use std::less<>, so a string_view can be looked up without building a string, and
// std::map keeps references to its entries valid while others are added.
struct SdkState {
  bool settingsRead = false;
  AdSettings settings;
  bool consent = false;
  bool doNotSell = false;
  std::map<std::string, std::string, std::less<>> extras;
  // Stays true after initialisation completes; only Reset clears it.
  bool initialising = false;
  bool initialised = false;
  Event<> initializationCompleted;
  std::array<AdCallbacks, kFormats> callbacks;
  // One map per format, so the same unit id can exist under two formats without a clash.
  std::map<std::string, FullScreenUnit, std::less<>> fullScreen[kFormats];
  // Keyed by unit id alone: creating an MREC under a banner's id replaces the banner.
  std::map<std::string, ViewUnit, std::less<>> views;
  Showing showing;
  // Counts loads started per format, not per unit, including those that go on to fail.
  std::array<int, kFormats> loads{};
  // Counts full-screen ads that opened; views and failed displays do not add to it.
  std::array<int, kFormats> shows{};
  std::array<int, kFormats> forcedFailures{};
  std::array<AdErrorCode, kFormats> forcedCode{};
  std::vector<TimedAction> queue;
  // Source of every load and refresh number, for all units. The first number given out is 1, so
  // the 0 of a fresh unit matches no queued action, and Reset leaves the counter running so that
  // old numbers do not come back.
  uint64_t generations = 0;
  uint64_t resets = 0;  // a reset drops what was due before it
};

SdkState& S() {
  static SdkState s;
  return s;
}

// Count maps to one past the last slot. Callers that may receive it must reject it or wrap it, as
// the public accessors do.
size_t Index(AdFormat f) { return static_cast<size_t>(f); }

double Now() { return Time::clock().unscaledTime; }

// The spelling that goes into AdInfo for listeners; traces use AdFormatKey and log lines use
// Spoken.
std::string_view FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::MRec:
      return "MREC";
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Count:
      break;
  }
  return "";
}

// How the log names a format: "rewarded ad", "banner".
std::string_view Spoken(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "MREC";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded ad";
    case AdFormat::AppOpen:
      return "app-open ad";
    case AdFormat::Count:
      break;
  }
  return "";
}

// The extra field is left out when empty, so an event without a placement has no such key.
// Failures pass "error" as the key to carry the code's name in the same field.
void Record(std::string_view event, AdFormat f, std::string_view unit, std::string_view extra = {},
            std::string_view extraKey = "placement") {
  if (!Trace::IsListening()) return;
  VariantRecord rec{{"event", event}, {"format", AdFormatKey(f)}, {"unit", unit}};
  if (!extra.empty()) rec.emplace_back(std::string(extraKey), extra);
  Trace::Write("ads", std::move(rec));
}

void Say(std::string text) { EngineLog::Info("ads: " + text); }

// Even a delay of 0 goes through the queue, so a callback never runs inside the call that caused
// it, and the caller can finish its own bookkeeping first.
void After(double seconds, std::function<void()> run) { S().queue.push_back({Now() + seconds, std::move(run)}); }

// Revenue stays 0 except in the info sent with revenuePaid, so listeners to the other events do
// not count it twice.
AdInfo InfoFor(AdFormat f, std::string_view unit, std::string_view placement = {}, double revenue = 0) {
  return AdInfo{std::string(unit), std::string(FormatName(f)), S().settings.networkName, std::string(placement),
                revenue};
}

// Each entry point that depends on the settings calls this first.
void EnsureSettings() {
  SdkState& s = S();
  if (s.settingsRead) return;
  // Set before the attempt, so a missing or bad file is reported once and not on every call. Reset
  // clears it, and the next use reads the file again.
  s.settingsRead = true;
  const std::string path = Content::Path("ads.json");
  std::string error;
  AdSettings read;
  if (LoadAdSettings(path, read, &error)) {
    s.settings = std::move(read);
  } else {
    // The stand-in keeps its defaults; the build then names no ad unit and serves nothing.
    EngineLog::Error(error);
    s.settings = AdSettings{};
  }
}

// Decides, when a load starts, how it will end: the reason it fails, or Unspecified for a fill.
AdErrorCode LoadOutcome(AdFormat f, std::string_view unit) {
  SdkState& s = S();
  const AdFormatSettings& fs = s.settings.format(f);
  // Counted before any check, so a load refused for lack of initialisation or network also uses up
  // one of the failLoads. With failLoads at 2, attempts 1 and 2 fail and attempt 3 can fill.
  int attempt = ++s.loads[Index(f)];
  if (!s.initialised) return AdErrorCode::SdkNotInitialized;
  if (unit.empty()) return AdErrorCode::InvalidAdUnitId;
  if (Application::internetReachability() == NetworkReachability::NotReachable) return AdErrorCode::NoNetwork;
  // Reached only once the unit and the network have passed, so a forced failure is not spent on a
  // load that would have failed anyway.
  if (s.forcedFailures[Index(f)] > 0) {
    --s.forcedFailures[Index(f)];
    return s.forcedCode[Index(f)];
  }
  if (attempt <= fs.failLoads) return fs.errorCode;
  if (!fs.fill) return AdErrorCode::NoFill;
  return AdErrorCode::Unspecified;
}

void FailLoad(AdFormat f, const std::string& unit, AdErrorCode code) {
  Record("loadFailed", f, unit, AdErrorCodeName(code), "error");
  Say(std::string(Spoken(f)) + " failed to load: " + std::string(AdErrorCodeName(code)));
  S().callbacks[Index(f)].loadFailed.Raise(unit, AdErrorInfo{code, "the test network did not fill"});
}

// Full-screen formats ------------------------------------------------------------------------------

void LoadFullScreen(AdFormat f, std::string_view unitId) {
  EnsureSettings();
  SdkState& s = S();
  std::string unit(unitId);
  FullScreenUnit& u = s.fullScreen[Index(f)][unit];
  if (u.state == FullScreenUnit::State::Loading) return;  // one load at a time per unit
  u.state = FullScreenUnit::State::Loading;
  uint64_t gen = u.generation = ++s.generations;
  // Settled now and carried into the action: a load started offline still fails if the network
  // returns before loadSeconds have passed.
  AdErrorCode outcome = LoadOutcome(f, unit);
  Record("load", f, unit);
  After(s.settings.format(f).loadSeconds, [f, unit, gen, outcome] {
    // Looked up again, since the entry may have been cleared meanwhile; a newly made one has
    // generation 0 and fails the next check.
    FullScreenUnit& u = S().fullScreen[Index(f)][unit];
    if (u.generation != gen) return;
    if (outcome != AdErrorCode::Unspecified) {
      // The state changes before the callback is raised, so a listener can start the next load
      // from inside it.
      u.state = FullScreenUnit::State::Idle;
      FailLoad(f, unit, outcome);
      return;
    }
    u.state = FullScreenUnit::State::Ready;
    Record("loaded", f, unit);
    S().callbacks[Index(f)].loaded.Raise(unit, InfoFor(f, unit));
  });
}

// Uses find, so that asking about an unknown unit does not add an entry for it.
bool IsReady(AdFormat f, std::string_view unit) {
  auto& units = S().fullScreen[Index(f)];
  auto it = units.find(unit);
  return it != units.end() && it->second.state == FullScreenUnit::State::Ready;
}

void DisplayFailed(AdFormat f, const std::string& unit, const std::string& placement, AdErrorCode code) {
  Record("displayFailed", f, unit, AdErrorCodeName(code), "error");
  Say(std::string(Spoken(f)) + " failed to display at " + placement + ": " + std::string(AdErrorCodeName(code)));
  S().callbacks[Index(f)].displayFailed.Raise(unit, AdErrorInfo{code, "the ad could not be shown"},
                                              InfoFor(f, unit, placement));
}

// The checks run in order: an ad already on screen is reported even when the requested unit is not
// ready either.
void ShowFullScreen(AdFormat f, std::string_view unitId, std::string_view placementText) {
  EnsureSettings();
  SdkState& s = S();
  std::string unit(unitId), placement(placementText);
  AdErrorCode failure = AdErrorCode::Unspecified;
  if (s.showing.active)
    failure = AdErrorCode::FullscreenAdAlreadyShowing;
  else if (!IsReady(f, unit))
    failure = AdErrorCode::FullscreenAdNotReady;
  else if (s.settings.format(f).displayFails)
    failure = AdErrorCode::AdDisplayFailed;
  // Only a successful show and AdDisplayFailed get past this test. A show that comes too early or
  // overlaps another leaves the unit alone, including a load in progress or an ad still waiting.
  if (failure != AdErrorCode::FullscreenAdNotReady && failure != AdErrorCode::FullscreenAdAlreadyShowing) {
    // The ad is used up whether it shows or not.
    FullScreenUnit& u = s.fullScreen[Index(f)][unit];
    u.state = FullScreenUnit::State::Idle;
    u.generation = ++s.generations;
  }
  if (failure != AdErrorCode::Unspecified) {
    After(0, [f, unit, placement, failure] { DisplayFailed(f, unit, placement, failure); });
    return;
  }
  ++s.shows[Index(f)];
  // Set at once, before the displayed callback, so a second show in the same frame is already
  // refused.
  s.showing = Showing{true, f, unit, InfoFor(f, unit, placement)};
  Record("shown", f, unit, placement);
  Say(std::string(Spoken(f)) + " shown at " + placement);
  // Copied here, as is the reward decision below, so that changing the settings while the ad is
  // open does not alter its result.
  const double revenue = s.settings.revenue;
  After(0, [f, unit, placement, revenue] {
    AdCallbacks& cb = S().callbacks[Index(f)];
    cb.displayed.Raise(unit, InfoFor(f, unit, placement));
    Record("revenue", f, unit, placement);
    cb.revenuePaid.Raise(unit, InfoFor(f, unit, placement, revenue));
  });
  const AdFormatSettings& fs = s.settings.format(f);
  const bool reward = f == AdFormat::Rewarded && fs.grantReward;
  // Queued after the displayed action, so displayed and revenuePaid come first even when adSeconds
  // is 0.
  After(fs.adSeconds, [f, unit, placement, reward] {
    SdkState& s = S();
    // Closes only the ad this timer was started for; after a reset nothing is showing and the
    // action does nothing.
    if (!s.showing.active || s.showing.unit != unit || s.showing.format != f) return;
    AdCallbacks& cb = s.callbacks[Index(f)];
    // The reward comes before hidden and while the ad still counts as showing, so a show requested
    // from rewardReceived is refused.
    if (reward) {
      Record("reward", f, unit, placement);
      Say("reward granted by the " + std::string(Spoken(f)) + " at " + placement);
      cb.rewardReceived.Raise(unit, AdReward{"coins", 1}, InfoFor(f, unit, placement));
    }
    // Cleared before hidden is raised, so a listener may open the next ready ad from that
    // callback.
    s.showing.active = false;
    Record("hidden", f, unit, placement);
    Say(std::string(Spoken(f)) + " closed at " + placement);
    cb.hidden.Raise(unit, InfoFor(f, unit, placement));
  });
}

// Banner and MREC views -----------------------------------------------------------------------------

ViewUnit* FindView(std::string_view unit) {
  auto it = S().views.find(unit);
  return it == S().views.end() ? nullptr : &it->second;
}

void ScheduleRefresh(const std::string& unit);

// Pays only for a view that is both loaded and visible at this moment, so one hidden before its
// queued impression runs earns nothing.
void Impression(const std::string& unit) {
  ViewUnit* v = FindView(unit);
  if (!v || !v->view.loaded || !v->view.visible) return;
  Record("revenue", v->format, unit, v->view.placement);
  S().callbacks[Index(v->format)].revenuePaid.Raise(unit,
                                                    InfoFor(v->format, unit, v->view.placement, S().settings.revenue));
}

// Used for first loads and refreshes alike. During a refresh the view keeps loaded as true, so the
// old ad stays up until the new one arrives or fails.
void LoadView(const std::string& unit) {
  EnsureSettings();
  ViewUnit* v = FindView(unit);
  if (!v || v->view.loading) return;
  v->view.loading = true;
  uint64_t gen = v->generation = ++S().generations;
  AdFormat f = v->format;
  AdErrorCode outcome = LoadOutcome(f, unit);
  Record("load", f, unit);
  After(S().settings.format(f).loadSeconds, [unit, gen, outcome] {
    ViewUnit* v = FindView(unit);
    if (!v || v->generation != gen) return;
    v->view.loading = false;
    if (outcome != AdErrorCode::Unspecified) {
      v->view.loaded = false;
      FailLoad(v->format, unit, outcome);
      // A failed load starts no refresh timer; the next load has to come from a new load or show
      // call, or from a timer already running.
      return;
    }
    v->view.loaded = true;
    Record("loaded", v->format, unit);
    AdFormat f = v->format;
    S().callbacks[Index(f)].loaded.Raise(unit, InfoFor(f, unit, v->view.placement));
    // The listener may have hidden or dropped the view.
    if (ViewUnit* again = FindView(unit); again && again->view.visible) {
      Impression(unit);
      ScheduleRefresh(unit);
    }
  });
}

void ScheduleRefresh(const std::string& unit) {
  ViewUnit* v = FindView(unit);
  float every = S().settings.refreshSeconds;
  if (!v || every <= 0) return;
  // Taking a new number retires the previous timer. With refreshSeconds at 30, a view loaded at 0,
  // hidden at 10 and shown at 20 reloads at 50: the timer due at 30 finds a different number.
  uint64_t chain = v->refresh = ++S().generations;
  After(every, [unit, chain] {
    ViewUnit* v = FindView(unit);
    if (v && v->refresh == chain && v->view.visible) LoadView(unit);
  });
}

// Creating an existing unit again wipes its placement, width and extra parameters, and the new
// generation drops a load still pending for the old view.
void CreateView(AdFormat f, std::string_view unitId, AdViewPosition anchor, bool custom, Vector2 at) {
  EnsureSettings();
  std::string unit(unitId);
  ViewUnit& v = S().views[unit];
  v = ViewUnit{};
  v.format = f;
  v.generation = ++S().generations;
  v.view.created = true;
  v.view.anchor = anchor;
  v.view.customPosition = custom;
  v.view.position = at;
  v.view.width = f == AdFormat::MRec ? kMRecWidth : 320;
  Record("created", f, unit);
}

// A view still loading needs nothing more here: when its load ends it finds itself visible and
// records the impression then. Showing a loaded view that is already visible neither pays again
// nor restarts its timer.
void ShowView(std::string_view unitId) {
  std::string unit(unitId);
  ViewUnit* v = FindView(unit);
  if (!v) return;
  bool wasVisible = v->view.visible;
  v->view.visible = true;
  Record("shown", v->format, unit, v->view.placement);
  if (!wasVisible) Say(std::string(Spoken(v->format)) + " shown at " + v->view.placement);
  if (!v->view.loaded && !v->view.loading) {
    LoadView(unit);
  } else if (v->view.loaded && !wasVisible) {
    After(0, [unit] { Impression(unit); });
    ScheduleRefresh(unit);
  }
}

// Does not cancel a running load or timer; both check visibility when they come due.
void HideView(std::string_view unit) {
  ViewUnit* v = FindView(unit);
  if (!v) return;
  if (v->view.visible) {
    Record("hidden", v->format, unit, v->view.placement);
    Say(std::string(Spoken(v->format)) + " hidden");
  }
  v->view.visible = false;
}

void Tick() {
  SdkState& s = S();
  RunDue(s.queue, Now(), s.resets);
}

// Hooks the queue into the frame loop and ties Reset to the world's, so no other code has to start
// or clear this module.
struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::BeginFrame, [](float) { Tick(); });
    World::AddResetListener([] { AdSdk::Reset(); });
  }
};
const Binding kBinding;

const ReflectEnum<AdViewPosition> kAdViewPosition("AdViewPosition", {{"TopLeft", AdViewPosition::TopLeft},
                                                                     {"TopCenter", AdViewPosition::TopCenter},
                                                                     {"TopRight", AdViewPosition::TopRight},
                                                                     {"Centered", AdViewPosition::Centered},
                                                                     {"CenterLeft", AdViewPosition::CenterLeft},
                                                                     {"CenterRight", AdViewPosition::CenterRight},
                                                                     {"BottomLeft", AdViewPosition::BottomLeft},
                                                                     {"BottomCenter", AdViewPosition::BottomCenter},
                                                                     {"BottomRight", AdViewPosition::BottomRight}});

}  // namespace

namespace AdSdk {

void SetHasUserConsent(bool consent) { S().consent = consent; }
bool HasUserConsent() { return S().consent; }
void SetDoNotSell(bool doNotSell) { S().doNotSell = doNotSell; }
bool IsDoNotSell() { return S().doNotSell; }

void SetExtraParameter(std::string_view key, std::string_view value) {
  S().extras.insert_or_assign(std::string(key), std::string(value));
}

std::string ExtraParameter(std::string_view key) {
  auto it = S().extras.find(key);
  return it == S().extras.end() ? std::string() : it->second;
}

Event<>& InitializationCompleted() { return S().initializationCompleted; }

// Calls after the first do nothing until a reset. Loads must wait for InitializationCompleted: one
// started in between fails even if initialisation finishes before its callback is due.
void Initialize() {
  EnsureSettings();
  SdkState& s = S();
  if (s.initialising || s.initialised) return;
  s.initialising = true;
  if (Trace::IsListening()) Trace::Write("ads", {{"event", "initialise"}});
  After(s.settings.initialiseSeconds, [] {
    SdkState& s = S();
    // Set before the event is raised, so listeners can load ads straight from it.
    s.initialised = true;
    if (Trace::IsListening()) Trace::Write("ads", {{"event", "initialised"}});
    Say("SDK initialised (" + s.settings.networkName + ")");
    s.initializationCompleted.Raise();
  });
}

bool IsInitialized() { return S().initialised; }

void ShowMediationDebugger() {
  if (Trace::IsListening()) Trace::Write("ads", {{"event", "mediationDebugger"}});
  Say("the mediation debugger would open here; the test network has none");
}

// Pixels per density-independent unit, with 160 dpi as 1: a 480 dpi screen gives 3.
float ScreenDensity() { return Screen::dpi() / 160.0f; }

AdCallbacks& Banner() { return S().callbacks[Index(AdFormat::Banner)]; }
AdCallbacks& MRec() { return S().callbacks[Index(AdFormat::MRec)]; }
AdCallbacks& Interstitial() { return S().callbacks[Index(AdFormat::Interstitial)]; }
AdCallbacks& Rewarded() { return S().callbacks[Index(AdFormat::Rewarded)]; }
AdCallbacks& AppOpen() { return S().callbacks[Index(AdFormat::AppOpen)]; }
// The remainder keeps Count inside the array by sending it to slot 0.
AdCallbacks& Callbacks(AdFormat format) { return S().callbacks[Index(format) % kFormats]; }

void CreateBanner(std::string_view adUnitId, AdViewPosition position) {
  CreateView(AdFormat::Banner, adUnitId, position, false, {});
}

// Like the other view setters, ignored for a unit that has not been created, so call it after
// CreateBanner.
void SetBannerWidth(std::string_view adUnitId, float width) {
  if (ViewUnit* v = FindView(adUnitId)) v->view.width = width;
}

void SetBannerPlacement(std::string_view adUnitId, std::string_view placement) {
  if (ViewUnit* v = FindView(adUnitId)) v->view.placement = std::string(placement);
}

// Appends and never replaces: setting a to 1 and then to 2 leaves "a=1;a=2;".
void SetBannerExtraParameter(std::string_view adUnitId, std::string_view key, std::string_view value) {
  if (ViewUnit* v = FindView(adUnitId)) v->view.extraParameters += std::string(key) + "=" + std::string(value) + ";";
}

void SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  if (ViewUnit* v = FindView(adUnitId)) v->view.background = color;
}

void LoadBanner(std::string_view adUnitId) { LoadView(std::string(adUnitId)); }
void ShowBanner(std::string_view adUnitId) { ShowView(adUnitId); }
void HideBanner(std::string_view adUnitId) { HideView(adUnitId); }

// The rectangle is in density-independent units with y growing downwards, and empty for an unknown
// unit or an MREC. A 1080 × 1920 screen at 480 dpi measures 360 × 640, so a 320-wide banner at
// BottomCenter gets x 20 and y 590.
Rect GetBannerLayout(std::string_view adUnitId) {
  ViewUnit* v = FindView(adUnitId);
  if (!v || v->format != AdFormat::Banner) return {};
  const float density = ScreenDensity();
  const float screenW = Screen::width() / density, screenH = Screen::height() / density;
  const float w = v->view.width;
  // These are the BottomCenter values; each case below changes only the coordinates that differ.
  float x = (screenW - w) * 0.5f, y = screenH - kBannerHeight;
  switch (v->view.anchor) {
    case AdViewPosition::TopLeft:
      x = 0, y = 0;
      break;
    case AdViewPosition::TopCenter:
      y = 0;
      break;
    case AdViewPosition::TopRight:
      x = screenW - w, y = 0;
      break;
    case AdViewPosition::Centered:
      y = (screenH - kBannerHeight) * 0.5f;
      break;
    case AdViewPosition::CenterLeft:
      x = 0, y = (screenH - kBannerHeight) * 0.5f;
      break;
    case AdViewPosition::CenterRight:
      x = screenW - w, y = (screenH - kBannerHeight) * 0.5f;
      break;
    case AdViewPosition::BottomLeft:
      x = 0;
      break;
    case AdViewPosition::BottomCenter:
      break;
    case AdViewPosition::BottomRight:
      x = screenW - w;
      break;
  }
  return {x, y, w, kBannerHeight};
}

// Unlike CreateBanner, starts loading at once, so the ad may be ready by the time it is shown.
void CreateMRec(std::string_view adUnitId, AdViewPosition position) {
  CreateView(AdFormat::MRec, adUnitId, position, false, {});
  LoadView(std::string(adUnitId));
}

void CreateMRec(std::string_view adUnitId, float x, float y) {
  CreateView(AdFormat::MRec, adUnitId, AdViewPosition::TopLeft, true, {x, y});
  LoadView(std::string(adUnitId));
}

void SetMRecPlacement(std::string_view adUnitId, std::string_view placement) {
  // Works because banners and MRECs share one map of views.
  SetBannerPlacement(adUnitId, placement);
}
void ShowMRec(std::string_view adUnitId) { ShowView(adUnitId); }
void HideMRec(std::string_view adUnitId) { HideView(adUnitId); }

void LoadInterstitial(std::string_view adUnitId) { LoadFullScreen(AdFormat::Interstitial, adUnitId); }
bool IsInterstitialReady(std::string_view adUnitId) { return IsReady(AdFormat::Interstitial, adUnitId); }
void ShowInterstitial(std::string_view adUnitId, std::string_view placement) {
  ShowFullScreen(AdFormat::Interstitial, adUnitId, placement);
}
void LoadRewardedAd(std::string_view adUnitId) { LoadFullScreen(AdFormat::Rewarded, adUnitId); }
bool IsRewardedAdReady(std::string_view adUnitId) { return IsReady(AdFormat::Rewarded, adUnitId); }
void ShowRewardedAd(std::string_view adUnitId, std::string_view placement) {
  ShowFullScreen(AdFormat::Rewarded, adUnitId, placement);
}
void LoadAppOpenAd(std::string_view adUnitId) { LoadFullScreen(AdFormat::AppOpen, adUnitId); }
bool IsAppOpenAdReady(std::string_view adUnitId) { return IsReady(AdFormat::AppOpen, adUnitId); }
void ShowAppOpenAd(std::string_view adUnitId, std::string_view placement) {
  ShowFullScreen(AdFormat::AppOpen, adUnitId, placement);
}

// Points into the live state, so later calls show through it; do not keep it across a Reset.
const AdViewState* View(std::string_view adUnitId) {
  ViewUnit* v = FindView(adUnitId);
  return v ? &v->view : nullptr;
}

bool IsShowingFullScreenAd() { return S().showing.active; }
const AdInfo* ShowingFullScreenAd() { return S().showing.active ? &S().showing.info : nullptr; }
int LoadCount(AdFormat format) { return S().loads[Index(format) % kFormats]; }
int ShowCount(AdFormat format) { return S().shows[Index(format) % kFormats]; }

const AdSettings& Settings() {
  EnsureSettings();
  return S().settings;
}

// Marking the settings as read keeps ads.json from overwriting them on the next call. Actions
// already queued keep their old delays.
void SetSettings(const AdSettings& settings) {
  S().settings = settings;
  S().settingsRead = true;
}

// Replaces what is left of an earlier request and does not add to it; a negative count cancels it.
void ForceLoadFailures(AdFormat format, int count, AdErrorCode code) {
  if (format == AdFormat::Count) return;
  S().forcedFailures[Index(format)] = std::max(0, count);
  S().forcedCode[Index(format)] = code;
}

// Callbacks are dropped too, so listeners must subscribe again, and the SDK must be initialised
// again before loads can fill.
void Reset() {
  SdkState& s = S();
  s.settingsRead = false;
  s.settings = AdSettings{};
  s.consent = s.doNotSell = false;
  s.extras.clear();
  s.initialising = s.initialised = false;
  s.initializationCompleted.RemoveAll();
  for (auto& cb : s.callbacks) cb = AdCallbacks{};
  for (auto& units : s.fullScreen) units.clear();
  s.views.clear();
  s.showing = Showing{};
  s.loads.fill(0);
  s.shows.fill(0);
  // The forced codes can stay, since they are read only while a count is above 0 and both are set
  // together.
  s.forcedFailures.fill(0);
  s.queue.clear();
  ++s.resets;
}

}  // namespace AdSdk

}  // namespace redoubt::sdk
