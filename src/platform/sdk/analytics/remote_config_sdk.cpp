// The remote-configuration stand-in (behaviour in remote_config_sdk.h).

#include "platform/sdk/analytics/remote_config_sdk.h"

#include <utility>

#include "platform/engine/content.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/sdk/analytics/detail/sdk_queue.h"

namespace redoubt::sdk {
namespace {

// Values pass through three places: `settings` holds what the server would answer, a successful
// fetch copies its values to `staged`, and activation moves them to `active`, which the game
// reads.
struct RemoteState {
  bool settingsRead = false;
  bool settingsBroken = false;  // the file could not be read: every fetch fails
  RemoteConfigFile settings;
  RemoteConfigMap staged;
  // Kept apart from `staged` because a fetch may succeed with no values; activating that empty set
  // still has to replace the active one.
  bool hasStaged = false;
  RemoteConfigMap active;
  RemoteConfigInfo info;
  int fetches = 0;
};

RemoteState& S() {
  static RemoteState s;
  return s;
}

void EnsureSettings() {
  RemoteState& s = S();
  if (s.settingsRead) return;
  // Set before loading, so a broken file is read and logged once, not at each call.
  s.settingsRead = true;
  std::string error;
  RemoteConfigFile read;
  if (LoadRemoteConfig(Content::Path("remote_config.json"), read, &error)) {
    s.settings = std::move(read);
  } else {
    // The service keeps its defaults, and the server it stands for answers nothing usable.
    EngineLog::Error(error);
    s.settings = RemoteConfigFile{};
    s.settingsBroken = true;
  }
}

// Returns before building the record when nobody listens to the trace. An empty detail is left out
// of the record.
void Record(std::string_view event, std::string_view detail = {}) {
  if (!Trace::IsListening()) return;
  VariantRecord rec{{"event", event}};
  if (!detail.empty()) rec.emplace_back("detail", detail);
  Trace::Write("remote_config", std::move(rec));
}

struct Binding {
  Binding() {
    // A reset drops the settings as well, including those given by SetSettings, so the next use
    // reads the file again.
    detail::OnReset([] { S() = RemoteState{}; });
  }
};
const Binding kBinding;

}  // namespace

namespace RemoteConfig {

// The count rises when the fetch is asked for, not when it settles. The lambda holds a copy of the
// task, which shares its state with the returned one, so settling the copy settles the caller's
// task.
SdkTask<bool> FetchAsync(double /*cacheAgeSeconds*/) {
  EnsureSettings();
  RemoteState& s = S();
  ++s.fetches;
  SdkTask<bool> task;
  // Copied now, so a SetSettings call during the wait does not alter this fetch's outcome or
  // throttle time. The values and the broken flag are read only when it settles.
  const RemoteConfigServiceSettings service = s.settings.service;
  Record("fetch");
  detail::After(service.fetchSeconds, [task, service]() mutable {
    RemoteState& st = S();
    const double now = detail::Now();
    // The configured outcome is only a starting point. A broken file or missing network overrides
    // it, and an open throttle window turns just a success into a refusal.
    FetchOutcome outcome = service.fetch;
    if (st.settingsBroken || Application::internetReachability() == NetworkReachability::NotReachable)
      outcome = FetchOutcome::Failure;
    // A fetch inside the throttle window is refused again.
    if (outcome == FetchOutcome::Success && st.info.lastFetchStatus == LastFetchStatus::Failure &&
        st.info.lastFetchFailureReason == FetchFailureReason::Throttled && now < st.info.throttledEndTime)
      outcome = FetchOutcome::Throttled;
    switch (outcome) {
      case FetchOutcome::Success:
        // Copied, not moved, because later fetches need the same values again.
        st.staged = st.settings.values;
        st.hasStaged = true;
        st.info.lastFetchStatus = LastFetchStatus::Success;
        st.info.fetchTime = now;
        Record("fetched", std::to_string(st.staged.size()) + " values");
        // Comes after the state updates because Complete runs the continuations at once, and they
        // may read Info() or activate the staged values.
        task.Complete(true);
        break;
      case FetchOutcome::Failure:
        st.info.lastFetchStatus = LastFetchStatus::Failure;
        st.info.lastFetchFailureReason = FetchFailureReason::Error;
        Record("failed", "error");
        task.Fault("remote config: the fetch failed");
        break;
      case FetchOutcome::Throttled:
        st.info.lastFetchStatus = LastFetchStatus::Failure;
        st.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        // A refusal inside the window does not extend it. With 3600 seconds, a fetch throttled at
        // 10 sets the end to 3610, and another refused at 100 leaves it there.
        if (st.info.throttledEndTime <= now) st.info.throttledEndTime = now + service.throttleSeconds;
        Record("failed", "throttled");
        task.Fault("remote config: fetch throttled");
        break;
      case FetchOutcome::Cancelled:
        st.info.lastFetchStatus = LastFetchStatus::Pending;
        Record("cancelled");
        task.Cancel();
        break;
    }
  });
  return task;
}

// The staged set replaces the active one whole, so keys absent from it disappear. The result is
// true whenever something was staged, even if the values are equal.
SdkTask<bool> ActivateAsync() {
  SdkTask<bool> task;
  detail::After(0, [task]() mutable {
    RemoteState& st = S();
    bool changed = false;
    if (st.hasStaged) {
      changed = true;
      st.active = std::move(st.staged);
      st.staged.clear();
      st.hasStaged = false;
    }
    Record("activated", changed ? "changed" : "unchanged");
    task.Complete(changed);
  });
  return task;
}

const RemoteConfigInfo& Info() { return S().info; }

const RemoteConfigMap& AllValues() { return S().active; }

RemoteConfigValue GetValue(std::string_view key) {
  auto it = S().active.find(key);
  return it == S().active.end() ? RemoteConfigValue() : it->second;
}

const RemoteConfigFile& Settings() {
  EnsureSettings();
  return S().settings;
}

// Marking the settings as read keeps EnsureSettings from loading the file over them. Staged and
// active values stay as they are until a fetch and an activation.
void SetSettings(const RemoteConfigFile& settings) {
  S().settings = settings;
  S().settingsRead = true;
  S().settingsBroken = false;
}

void SetActiveValues(RemoteConfigMap values) { S().active = std::move(values); }

int FetchCount() { return S().fetches; }

}  // namespace RemoteConfig

}  // namespace redoubt::sdk
