#pragma once
// The remote-configuration service as the game sees it: fetch, activate, the information record of
// the last fetch, and the active values.
//
// Stand-in behaviour (the values and settings come from content/remote_config.json, read on first use;
// remote_config_file.h):
// - A fetch settles `fetchSeconds` after it was asked for, at the start of a frame, on the loop's
//   unscaled clock. "success" completes the task, records the fetch time and stages the file's values;
//   "failure" faults it (reason Error), "throttled" faults it (reason Throttled, throttled until now +
//   `throttleSeconds`), "cancelled" cancels it and leaves the last status Pending. A fetch while the
//   network is unreachable, or with a file that could not be read, fails with reason Error.
// - Staged values become active only through ActivateAsync, which settles at the start of the next
//   frame (true when it changed the active values). Until then AllValues() answers the values active
//   before.
// - Each step is written to the trace (kind "remote_config").

#include <string>
#include <string_view>

#include "platform/sdk/analytics/remote_config_file.h"
#include "platform/sdk/analytics/sdk_task.h"

namespace redoubt::sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the service knows of its last fetch.
struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  /// Unscaled seconds until which fetches are refused (after a throttled fetch).
  double throttledEndTime = 0;
  /// Unscaled seconds of the last successful fetch.
  double fetchTime = 0;
};

namespace RemoteConfig {
/// Starts a fetch; values cached for `cacheAgeSeconds` would be reused (the stand-in always asks).
SdkTask<bool> FetchAsync(double cacheAgeSeconds);
/// Makes the staged values active; settles at the start of the next frame.
SdkTask<bool> ActivateAsync();
const RemoteConfigInfo& Info();
/// The active values, key → value.
const RemoteConfigMap& AllValues();
/// The active value of `key`; kind Missing when there is none.
RemoteConfigValue GetValue(std::string_view key);
/// The file's contents in force (read on first use).
const RemoteConfigFile& Settings();
/// Replaces the file's contents (tests; the file is then not read).
void SetSettings(const RemoteConfigFile& settings);
/// Makes values active at once (tests of what reads them).
void SetActiveValues(RemoteConfigMap values);
/// Fetches started since the last reset.
int FetchCount();
}  // namespace RemoteConfig

}  // namespace redoubt::sdk
