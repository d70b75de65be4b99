#pragma once
// LevelRatePrompt: the menu asks for a rating when the player comes back from a level (the menu
// opening on the level selection, GameProgress::isSpecialScreen) with a number of completed levels
// listed in `afterCompletedLevels` — by default after the second and the fifth. The ad controller's
// rate prompt does the asking, so the rate dialog appears only while "RATE_KEY" is 1 and never
// without the shell.
//
// Each count asks once: the highest count asked at is stored under "RatePromptLevels" [0], so a
// replayed level or a second visit to the menu does not ask again.
//
// The completed levels are counted over the map's catalogue (`levelHandler`) from the stored
// completion keys, whichever of the two components starts first.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace redoubt {

class LevelHandler;

class LevelRatePrompt : public Component {
 public:
  static constexpr std::string_view kPromptedKey = "RatePromptLevels";

  // Scene-set fields -------------------------------------------------------------------------------
  /// Completed-level counts at which the menu asks, in any order.
  std::vector<int32_t> afterCompletedLevels{2, 5};
  /// The world map whose catalogue is counted.
  Ref<LevelHandler> levelHandler;

  void Start() override;

  /// Levels of the catalogue whose completion key is stored.
  int CompletedLevels() const;
  /// Asks for a rating now when the count calls for it and has not asked at it yet; true when it asked.
  bool PromptIfDue();
};

}  // namespace redoubt
