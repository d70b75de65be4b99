#pragma once
// ShinyEffect: a shine swept across a UI element (a button's glint), as UI-effect add-ons draw it.
// Only its state is kept: where the band of light is, from 0 (before the element's left edge) to 1
// (past its right edge), and how wide it is. Animating `location` is the job of whoever wants the
// sweep (progression/shiny_effect_animator.h).

#include "platform/engine/component.h"

namespace redoubt {

class ShinyEffect : public Component {
 public:
  /// Position of the band across the element, 0 … 1 (clamped on write).
  float location = 0.0f;
  /// Width of the band as a fraction of the element, 0 … 1.
  float width = 0.25f;

  void SetLocation(float value);
};

}  // namespace redoubt
