/*
 * Turns a location's record into what its button shows. The caller passes the record and the
 * selection to UpdateUI, which derives the caption, percentage and picture from them afresh and
 * changes nothing in the record. ProgressPercent supplies the rounded share.
 */
#include "progression/location_button.h"

#include <cmath>

#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<LocationButton> kLocationButton =
    Reflect<LocationButton>("LocationButton")
        .Field("locationIndex", &LocationButton::locationIndex)
        .Field("buttonImage", &LocationButton::buttonImage)
        .Field("lockedSprite", &LocationButton::lockedSprite)
        .Field("selectedSprite", &LocationButton::selectedSprite)
        .Field("completedSprite", &LocationButton::completedSprite)
        .Field("UnlcokedSprite", &LocationButton::UnlcokedSprite)
        .Field("nameText", &LocationButton::nameText)
        .Field("difficultyText", &LocationButton::difficultyText)
        .Field("progressText", &LocationButton::progressText)
        .Field("button", &LocationButton::button);

// A button already set by the scene is kept; only an empty reference is looked up on this object.
void LocationButton::Awake() {
  if (!button) button = GetComponent<Button>();
}

int LocationButton::ProgressPercent(const LevelHandler::Location& location) {
  const int all = location.LevelCount();
  if (all <= 0) return 0;
  // From the counts, not from a float share: 27 of 200 is exactly 13.5 and rounds to 14.
  return static_cast<int>(std::nearbyint(100.0 * location.CompletedLevelCount() / all));
}

void LocationButton::UpdateUI(const LevelHandler::Location& location, bool isSelected) {
  if (Text* name = nameText.get())
    name->text =
        location.isUnlocked ? location.locationName : "Location " + std::to_string(locationIndex + 1) + " Locked";
  const int percent = ProgressPercent(location);
  if (Text* progress = progressText.get()) {
    progress->text = std::to_string(percent) + "%";
    progress->gameObject()->SetActive(location.isUnlocked);
  }
  if (Image* image = buttonImage.get()) {
    const int all = location.LevelCount();
    // Compares the counts instead of the percentage, because 199 of 200 already rounds to 100. A
    // location without levels never counts as completed.
    const bool completed = all > 0 && location.CompletedLevelCount() >= all;
    // The order sets the priority: locked beats selected, and selected beats completed, so a
    // finished location shows its completed picture only while another is selected.
    if (!location.isUnlocked)
      image->sprite = lockedSprite;
    else if (isSelected)
      image->sprite = selectedSprite;
    else
      image->sprite = completed ? completedSprite : UnlcokedSprite;
  }
}

}  // namespace redoubt
