#pragma once
// InappReviewManager: runs the platform's in-app review flow (platform/sdk/review/review_sdk.h) —
// request a flow, then launch it — and writes the outcome to the game log: a failed step's error
// name in orange, a shown sheet as "Rate Us operation successfull" in green. The user is never told
// of a failure. The ad controller keeps one on its object (`iapInstance`); both rate prompts use that
// one, through `Current()`.
//
// The routine waits in real time, so it runs while the game is paused behind a rate dialog.

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace redoubt {

class InappReviewManager : public Component {
 public:
  /// Starts the review routine.
  void showRateMenu();
  /// The routine: 0.1 s of real time, request, launch.
  Routine requireRate();

  /// The ad controller's review manager, or null when there is no controller (or it has none).
  static InappReviewManager* Current();
};

}  // namespace redoubt
