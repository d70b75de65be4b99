#pragma once
// Fader: fades a full-screen image between its current opacity and a target, then hides it.
//
// A fade: the image's object is shown; after `startfadedelay` seconds (scaled) the image's alpha
// moves linearly from where it is to the target over `fadeDuration` seconds (scaled, frame by
// frame); then the alpha is exactly the target and the image's object is hidden — after a fade to
// full opacity too. A new fade stops the running one where it is and starts from its alpha.

#include "platform/engine/component.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/routine.h"

namespace redoubt {

class Fader : public Component {
 public:
  /// The last Fader created; reads as none once it is destroyed.
  static inline Ref<Fader> instance;

  /// Scaled seconds each fade waits before it moves; set by the variants with `wait` and kept for
  /// the fades after them.
  float startfadedelay = 0.0f;
  /// The full-screen image; without it no fade runs.
  Ref<Image> targetImage;
  /// Alpha of FadeToLow, 0 … 1.
  float lowAlpha = 0.2f;
  /// Scaled seconds of a fade; 0 or less jumps to the target after the wait.
  float fadeDuration = 1.0f;
  /// The running fade, if any.
  RoutineHandle currentFade;

  void Awake() override;

  /// StartFade(lowAlpha).
  void FadeToLow();
  /// startfadedelay = wait, then FadeToLow().
  void FadeToLow(float wait);
  /// StartFade(1).
  void FadeToFull();
  /// startfadedelay = wait, then FadeToFull().
  void FadeToFull(float wait);
  /// Stops the running fade and starts one to `targetAlpha` (0 … 1).
  void StartFade(float targetAlpha);

 private:
  Routine Fade(float targetAlpha);
};

}  // namespace redoubt
