#pragma once
// ShinyEffectAnimator: sweeps a shine across a UI element again and again while it is enabled, in
// real time (the menu's shine goes on while the game is paused).

#include "platform/engine/component.h"
#include "platform/engine/shine_effect.h"
#include "platform/tween.h"

namespace redoubt {

class ShinyEffectAnimator : public Component {
 public:
  Ref<ShinyEffect> shinyEffect;
  /// Seconds per sweep.
  float animationSpeed = 1.0f;
  /// The running sweep.
  TweenHandle shineTween;

  void StartShineLoop();
  void StopShineLoop();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace redoubt
