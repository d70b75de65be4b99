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
// Every request and outcome is written to the trace ("review" records) and to the engine log as an
// info line. The answers are settings (tests set them; the defaults succeed).

#include <memory>
#include <string_view>

namespace redoubt::sdk {

enum class ReviewErrorCode { NoError, StoreNotFound, InvalidRequest, InternalError, OperationFailed };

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

namespace Review {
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
