#pragma once
// LocationButton: one location's button in the world map's scroll view — its name (or "Location N
// Locked"), its completed share in percent, and a picture for its state: locked, selected, completed
// or merely unlocked.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/ui.h"
#include "progression/level_handler.h"

namespace redoubt {

class LocationButton : public Component {
 public:
  int32_t locationIndex = 0;
  Ref<Image> buttonImage;
  const Sprite* lockedSprite = nullptr;
  const Sprite* selectedSprite = nullptr;
  const Sprite* completedSprite = nullptr;
  const Sprite* UnlcokedSprite = nullptr;
  Ref<Text> nameText;
  /// Not used: the difficulty belongs to the regions.
  Ref<Text> difficultyText;
  /// Shown only while the location is unlocked.
  Ref<Text> progressText;
  /// The button on the same object, taken when created.
  Ref<Button> button;

  /// Percent of the location's levels completed, rounded to the nearest integer (halves to even):
  /// 1 of 8 shows 12, 27 of 200 shows 14. 0 for a location without levels.
  static int ProgressPercent(const LevelHandler::Location& location);

  void UpdateUI(const LevelHandler::Location& location, bool isSelected);

  void Awake() override;
};

}  // namespace redoubt
