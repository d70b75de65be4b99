/*
 * Moves the effect's location from 0 to 1 in an endless linear tween, started on enable and killed
 * on disable; calling StartShineLoop again ends the running sweep and begins a new one at 0.
 */
#include "progression/shiny_effect_animator.h"

#include "platform/engine/reflect.h"
#include "platform/tween/engine_binding.h"

namespace redoubt {

static const TypeRegistration<ShinyEffectAnimator> kShinyEffectAnimator =
    Reflect<ShinyEffectAnimator>("ShinyEffectAnimator")
        .Field("shinyEffect", &ShinyEffectAnimator::shinyEffect)
        .Field("animationSpeed", &ShinyEffectAnimator::animationSpeed)
        .Method("StartShineLoop", &ShinyEffectAnimator::StartShineLoop)
        .Method("StopShineLoop", &ShinyEffectAnimator::StopShineLoop);

void ShinyEffectAnimator::OnEnable() {
  if (shinyEffect) StartShineLoop();
}

void ShinyEffectAnimator::OnDisable() { StopShineLoop(); }

void ShinyEffectAnimator::StartShineLoop() {
  ShinyEffect* effect = shinyEffect.get();
  if (!effect) return;
  StopShineLoop();
  effect->SetLocation(0.0f);
  // The tween goes on after this method returns, so its lambdas test a Ref in case the effect is
  // gone.
  Ref<ShinyEffect> ref(effect);
  shineTween = Tweens::To([ref] { return ref ? ref->location : 0.0f; },
                          [ref](float v) {
                            if (ShinyEffect* e = ref.get()) e->SetLocation(v);
                          },
                          1.0f, animationSpeed);
  // -1 repeats without end, and Restart jumps from 1 back to 0 instead of sweeping backwards.
  shineTween.SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).SetUpdate(true);
  Tweens::LinkTo(shineTween, effect);
}

void ShinyEffectAnimator::StopShineLoop() {
  shineTween.Kill();
  shineTween = {};
}

}  // namespace redoubt
