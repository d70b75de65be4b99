#pragma once
// TouchHints: the level HUD teaching a first-time player the touch controls.
//
// The touch areas in `areas` (the aiming track pad, the fire area) get a faint outline, always, so
// a player can see where they are. On the first level of a fresh install (the stored indices at
// the first level and no level completed) each of `hints` puts a short label over its control
// ("drag here to aim", "hold here to fire", "tap to heal"); the labels go away for the rest of the
// level at the first kill. With `firstLevelOnly` off they show on every level until a kill.
//
// The outlines and labels are made by the component, as children of their controls, and never
// take touches: the controls beneath work as before.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace redoubt {

class RectTransform;
class Text;

class TouchHints : public Component {
 public:
  struct Hint {
    Ref<RectTransform> control;
    std::string text;
    /// The label's centre from the control's centre, pixels.
    Vector2 offset;
  };

  std::vector<Ref<RectTransform>> areas;
  std::vector<Hint> hints;
  Color outlineColor{1, 1, 1, 0.25f};
  float outlineWidth = 2;
  Color hintColor{1, 1, 1, 0.85f};
  int hintFontSize = 30;
  bool firstLevelOnly = true;

  void Start() override;
  void Update() override;

  /// The labels are on screen.
  bool hintsShown() const;

 private:
  void MakeOutline(RectTransform& area);
  std::vector<Ref<GameObject>> labels_;
  bool gone_ = false;
};

}  // namespace redoubt
