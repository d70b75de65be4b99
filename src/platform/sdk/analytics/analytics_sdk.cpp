// The analytics stand-in: consent, the dependency check, events, crash reporting, the engine's
// analytics call, the event log, and the one timed queue every stand-in of this folder shares.

#include "platform/sdk/analytics/analytics_sdk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/sdk/analytics/detail/sdk_queue.h"
#include "platform/sdk/analytics/remote_config_sdk.h"
#include "platform/sdk/timed_queue.h"

namespace redoubt::sdk {
namespace {

// Compared with the view's size, which counts bytes: a name of exactly 40 passes and 41 is
// refused, and accented letters in UTF-8 use two each. The refusal message spells the number out,
// so change both together.
constexpr size_t kLongestEventName = 40;

// Indexed by the numeric value of DependencyStatus, in both directions, so the order here must
// follow the enum.
constexpr std::string_view kDependencyNames[] = {"Available", "UnavailableDisabled", "UnavailableInvalid",
                                                 "UnavailableMissing", "UnavailableOther"};

struct AnalyticsState {
  std::map<ConsentType, ConsentStatus> consent;
  bool collection = false;
  std::vector<AnalyticsEvent> events;
  std::vector<TimedAction> queue;
  uint64_t epoch = 0;
  bool journalWarned = false;
};

// Built on first call, so static initialisers in other files can use it whatever order they run
// in.
AnalyticsState& S() {
  static AnalyticsState s;
  return s;
}

// Kept apart from AnalyticsState because registrations must outlive the resets they serve.
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// The name rules of the service: what it would refuse, said plainly.
bool CheckName(std::string_view name, std::string* error) {
  // An empty reason means the name is accepted. The control-character test casts to unsigned
  // because a signed char holding a UTF-8 byte such as 0xC3 is negative and would count as below
  // 0x20.
  std::string why;
  if (name.empty())
    why = "an event needs a name";
  else if (name.size() > kLongestEventName)
    why = "event names are at most 40 characters: \"" + std::string(name.substr(0, kLongestEventName)) + "...\"";
  else if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    why = "event names hold no control characters";
  if (why.empty()) return true;
  if (error) *error = "analytics: " + why;
  return false;
}

// analytics.jsonl in the data folder: one JSON record a line, appended as the events arrive.
void Journal(const AnalyticsEvent& e) {
  const std::string& dir = Application::persistentDataPath();
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A missing file makes file_size set the error code, which skips the rotation. The size is
  // checked before the append, so a file can end slightly over the limit.
  const std::filesystem::path path = std::filesystem::path(dir) / "analytics.jsonl";
  // Rotated, so that years of play never fill the phone: the full file becomes analytics.1.jsonl
  // (replacing the one before) and a new one starts.
  if (auto size = std::filesystem::file_size(path, ec); !ec && size >= AnalyticsSdk::kJournalRotateBytes)
    std::filesystem::rename(path, std::filesystem::path(dir) / "analytics.1.jsonl", ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  VariantRecord line{{"t", detail::Now()}, {"service", e.service}, {"event", e.name}, {"parameters", e.parameters}};
  if (out) out << VariantToJson(Variant(std::move(line))) << '\n';
  // Tested after the write, so it covers a failed open as well as a stream error during output.
  // The flag keeps a full disk from repeating the warning for each event until the next Reset.
  if (!out && !S().journalWarned) {
    S().journalWarned = true;
    EngineLog::Warning("analytics: cannot append to " + dir + "/analytics.jsonl; events are kept in the trace only");
  }
}

void Tick() {
  AnalyticsState& s = S();
  RunDue(s.queue, detail::Now(), s.epoch);
}

struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::BeginFrame, [](float) { Tick(); });
    World::AddResetListener([] { AnalyticsSdk::Reset(); });
  }
};
// Constructing this global registers the frame tick and the reset listener before main starts.
const Binding kBinding;

}  // namespace

namespace detail {

double Now() { return Time::clock().unscaledTime; }

// Stores an absolute due time: a wait of 0.5 asked for at 12.0 is due at 12.5. A Reset before then
// discards the action without calling it.
void After(double seconds, std::function<void()> fn) { S().queue.push_back({Now() + seconds, std::move(fn)}); }

void RunNextFrame(std::function<void()> fn) {
  // Anything already due runs in the coming frame; a zero wait lands there too.
  After(0, std::move(fn));
}

// Changes at each Reset, so a caller can keep the value and compare it later to learn whether its
// work is stale.
unsigned long long SdkEpoch() { return S().epoch; }

void OnReset(std::function<void()> fn) { ResetHooks().push_back(std::move(fn)); }

}  // namespace detail

// A value outside the table, including a negative one that the cast turns huge, reads as
// "UnavailableOther".
std::string_view DependencyStatusName(DependencyStatus status) {
  auto i = static_cast<size_t>(status);
  return i < std::size(kDependencyNames) ? kDependencyNames[i] : "UnavailableOther";
}

bool DependencyStatusFromName(std::string_view name, DependencyStatus& out) {
  for (size_t i = 0; i < std::size(kDependencyNames); ++i)
    if (kDependencyNames[i] == name) {
      out = static_cast<DependencyStatus>(i);
      return true;
    }
  return false;
}

namespace FirebaseAnalytics {

// Merges into the stored consent: types absent from the argument keep their earlier status, and
// the trace record lists the merged result.
void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
  for (auto& [type, status] : consent) S().consent[type] = status;
  if (Trace::IsListening()) {
    static const char* names[] = {"ad_user_data", "analytics_storage", "ad_personalization", "ad_storage"};
    VariantRecord rec{{"event", "consent"}};
    for (auto& [type, status] : S().consent)
      rec.emplace_back(names[static_cast<int>(type)], status == ConsentStatus::Granted ? "granted" : "denied");
    Trace::Write("analytics", std::move(rec));
  }
}

// Uses find rather than indexing, which would insert an entry and make an unset type appear in the
// next consent trace.
ConsentStatus Consent(ConsentType type) {
  auto it = S().consent.find(type);
  return it == S().consent.end() ? ConsentStatus::Denied : it->second;
}

// The answer is copied now, so later settings changes do not affect a check already under way.
SdkTask<DependencyStatus> CheckAndFixDependenciesAsync() {
  SdkTask<DependencyStatus> task;
  const RemoteConfigServiceSettings& service = RemoteConfig::Settings().service;
  const DependencyStatus answer = service.dependencies;
  detail::After(service.checkSeconds, [task, answer]() mutable {
    if (Trace::IsListening())
      Trace::Write("analytics", {{"event", "dependencies"}, {"status", DependencyStatusName(answer)}});
    task.Complete(answer);
  });
  return task;
}

std::string DefaultApp() { return "[DEFAULT]"; }

bool LogEvent(std::string_view name, std::string* error) { return LogEvent(name, {}, error); }

bool LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters, std::string* error) {
  if (!CheckName(name, error)) return false;
  AnalyticsEvent e{"analytics", std::string(name), {}};
  for (auto& p : parameters) e.parameters.emplace_back(p.name, p.value);
  AnalyticsLog::Record(std::move(e));
  return true;
}

}  // namespace FirebaseAnalytics

namespace Crashlytics {
void SetCollectionEnabled(bool enabled) {
  S().collection = enabled;
  if (Trace::IsListening()) Trace::Write("analytics", {{"event", "crash_collection"}, {"enabled", enabled}});
}
bool IsCollectionEnabled() { return S().collection; }
}  // namespace Crashlytics

namespace EngineAnalytics {
bool CustomEvent(std::string_view name, const std::map<std::string, Variant>& parameters, std::string* error) {
  if (!CheckName(name, error)) return false;
  AnalyticsEvent e{"engine", std::string(name), {}};
  for (auto& [key, value] : parameters) e.parameters.emplace_back(key, value);
  AnalyticsLog::Record(std::move(e));
  return true;
}
}  // namespace EngineAnalytics

namespace AnalyticsLog {

const std::vector<AnalyticsEvent>& Events() { return S().events; }

std::vector<std::string> Names(std::string_view service) {
  std::vector<std::string> names;
  for (auto& e : S().events)
    if (e.service == service) names.push_back(e.name);
  return names;
}

// The event is moved into the list last, because the trace, log and journal steps still read it.
void Record(AnalyticsEvent event) {
  if (Trace::IsListening())
    Trace::Write("analytics", {{"service", event.service}, {"event", event.name}, {"parameters", event.parameters}});
  EngineLog::Info((event.service == "analytics" ? "analytics: " : "analytics (" + event.service + "): ") + event.name);
  Journal(event);
  S().events.push_back(std::move(event));
}

}  // namespace AnalyticsLog

namespace AnalyticsSdk {
void Reset() {
  AnalyticsState& s = S();
  // Counted up, never zeroed, so an epoch saved before a reset cannot match again.
  ++s.epoch;
  s.queue.clear();
  s.consent.clear();
  s.collection = false;
  s.events.clear();
  s.journalWarned = false;
  // Hooks run last, so anything they queue survives. A hook must not call OnReset, since growing
  // the vector would invalidate this loop.
  for (auto& hook : ResetHooks()) hook();
}
}  // namespace AnalyticsSdk

}  // namespace redoubt::sdk
