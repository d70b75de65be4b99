#pragma once
// The analytics service, the crash-reporting switch and the engine's own analytics call, as the game
// sees them. Local, deterministic stand-ins for the platform services:
// - Every event either service accepts is written, in order, to the trace (kind "analytics":
//   {"service": "analytics" | "engine" | "attribution", "event": NAME, "parameters": {...}}), to the
//   engine log as an info line ("analytics: Desert_Level_1_Play"), to the in-memory event log below
//   (tests read it) and to analytics.jsonl in the data folder. At 1 MiB that file is rotated: it
//   becomes analytics.1.jsonl (replacing the one before) and a new one starts.
// - The dependency check settles `checkSeconds` after it was asked for, at the start of a frame, on
//   the loop's unscaled clock, with the status the service settings give (content/remote_config.json,
//   "service" section; remote_config_file.h). Without settings the dependencies are available.
// - An event name the service refuses (empty, longer than 40 characters, or holding a control
//   character) is not recorded: LogEvent answers false with the reason, as the real service reports
//   a bad event, and the caller carries on.
//
// The attribution SDK (attribution_sdk.h) writes its connection, impressions and transactions to the
// same event log with the service "attribution".

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/variant.h"
#include "platform/sdk/analytics/sdk_task.h"

namespace redoubt::sdk {

/// One parameter of an analytics event: a text or a number.
struct AnalyticsParameter {
  std::string name;
  Variant value;  ///< std::string or double
};

/// One event as a service received it.
struct AnalyticsEvent {
  std::string service;  ///< "analytics", "engine" or "attribution"
  std::string name;
  VariantRecord parameters;  ///< in the order they were given
};

enum class ConsentType { AdUserData, AnalyticsStorage, AdPersonalization, AdStorage };
enum class ConsentStatus { Denied, Granted };
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableOther
};

/// "Available", "UnavailableMissing", ...
std::string_view DependencyStatusName(DependencyStatus status);
bool DependencyStatusFromName(std::string_view name, DependencyStatus& out);

namespace FirebaseAnalytics {
/// Hands the consent of each kind to the service; kinds not named keep theirs (denied at start).
void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
ConsentStatus Consent(ConsentType type);
/// Checks (and would fix) the service's dependencies; settles after the configured time.
SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
/// The name of the service's default app ("[DEFAULT]").
std::string DefaultApp();
/// Logs an event without parameters. False, with the reason in `error`, when the service refuses it.
bool LogEvent(std::string_view name, std::string* error = nullptr);
/// Logs an event with parameters, in their order.
bool LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters, std::string* error = nullptr);
}  // namespace FirebaseAnalytics

namespace Crashlytics {
void SetCollectionEnabled(bool enabled);
bool IsCollectionEnabled();
}  // namespace Crashlytics

namespace EngineAnalytics {
/// The engine's analytics call: a custom event with string-keyed parameters. False, with the
/// reason, for a name the service refuses.
bool CustomEvent(std::string_view name, const std::map<std::string, Variant>& parameters, std::string* error = nullptr);
}  // namespace EngineAnalytics

namespace AnalyticsLog {
/// Every event received since the last reset, in order.
const std::vector<AnalyticsEvent>& Events();
/// The names of the events of one service, in order (tests).
std::vector<std::string> Names(std::string_view service = "analytics");
/// Records an event of `service` (the attribution stand-in uses it).
void Record(AnalyticsEvent event);
}  // namespace AnalyticsLog

namespace AnalyticsSdk {
/// The size at which analytics.jsonl is rotated.
inline constexpr std::uintmax_t kJournalRotateBytes = std::uintmax_t(1) << 20;
/// A fresh service: no consent, no dependency check, collection off, nothing recorded, the remote
/// configuration as at start, the settings to be read again. World::Reset does this too.
void Reset();
}  // namespace AnalyticsSdk

}  // namespace redoubt::sdk
