#pragma once
// The platform's in-app review service: the store's own rating sheet, shown over the game.
//
// Two asynchronous steps, each through a `ReviewManager`: request a review flow (it yields the
// review info, or an error code), then launch the flow with that info (success or an error code).
//
// Headless runs have no store to ask: this stand-in answers on its own, on the engine loop's unscaled
// clock (the review runs while the game is paused), from the frame's first phase:
// - a request completes `requestSeconds` after it was made, with `requestError`;
// - a launch completes `launchSeconds` after it was made, with `launchError`; a launch with an info
//   that no successful request produced fails at once with `InvalidRequest`.
// - while the network is unreachable (the device facts' "internetReachability") a request fails
//   with `NoNetwork`.
// Every request and outcome is written to the trace ("review" records) and to the engine log as an
// info line.
//
// The answers are settings, read from content/review.json at the first request (a missing file
// keeps the defaults, which succeed; tests set them directly):
//   { "requestError": "NoError", "launchError": "OperationFailed",   ReviewErrorCode names
//     "requestSeconds": 0.2, "launchSeconds": 0.5 }                   real seconds, 0 … 3600
// Every key is optional; an unknown key or a bad value is an error naming the file and the place,
// and the defaults stay.

#include <memory>
#include <string>
#include <string_view>

namespace redoubt::sdk {

enum class ReviewErrorCode { NoError, StoreNotFound, InvalidRequest, InternalError, OperationFailed, NoNetwork };

/// The code's name as it is reported ("NoError", "StoreNotFound", ...).
std::string_view ReviewErrorName(ReviewErrorCode code);

/// What a successful request hands to the launch. Id 0 is no info.
struct ReviewInfo {
  int id = 0;
};

/// One asynchronous step. Done once, never again changed.
struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  /// For requests: the info to launch with (valid when done without error).
  ReviewInfo result;
};

struct ReviewSettings {
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  /// Seconds of real time each step takes, >= 0.
  double requestSeconds = 0.2;
  double launchSeconds = 0.5;
};

class ReviewManager {
 public:
  /// Asks the store for a review flow.
  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  /// Shows the store's rating sheet for `info`.
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);
};

/// Reads review settings from text; `file` names it in errors. False with the error, `out` unchanged.
bool ReadReviewSettings(std::string_view text, const std::string& file, ReviewSettings& out, std::string& error);

namespace Review {
/// Replaces the settings (and the file is no longer read).
void SetSettings(const ReviewSettings& settings);
const ReviewSettings& Settings();
/// Requests and launches asked for since the last reset.
int RequestCount();
int LaunchCount();
/// Launches that completed without error (the sheet was shown).
int ShownCount();
/// Back to the default settings with nothing pending (World::Reset does this too).
void Reset();
}  // namespace Review

}  // namespace redoubt::sdk
