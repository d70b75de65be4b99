#pragma once
// HealtbarTut: the world-space health bar of a target dummy. Its fill follows the kit health of the
// dummy smoothly and the bar faces the main camera.

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/transform.h"
#include "platform/kit/character_health.h"

namespace redoubt {

class HealtbarTut : public Component {
 public:
  /// The kit health shown; found on this object or its parents before the first frame when not set.
  Ref<kit::CharacterHealth> health;
  /// The bar's fill.
  Ref<Image> fillImage;
  /// Rate (per second) at which the fill closes on the target.
  float smoothSpeed = 10.0f;
  /// Fill the bar moves to, 0 … 1.
  float targetFill = 1.0f;
  /// What the bar faces (the main camera's transform, taken before the first frame).
  Ref<Transform> lookAt;

  /// targetFill = newHealth / MaxHealth, clamped to 0 … 1.
  void OnHealthChanged(float newHealth);
  /// Hides the bar (the dying enemy calls it).
  void OnDied();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float FractionOf(float value) const;
  ListenerId changedListener_ = 0;
};

}  // namespace redoubt
