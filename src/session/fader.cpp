#include "session/fader.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {

static const TypeRegistration<Fader> kFader =
    Reflect<Fader>("Fader")
        .Field("startfadedelay", &Fader::startfadedelay)
        .Field("targetImage", &Fader::targetImage)
        .Field("lowAlpha", &Fader::lowAlpha)
        .Field("fadeDuration", &Fader::fadeDuration)
        .Method("FadeToLow", static_cast<void (Fader::*)()>(&Fader::FadeToLow))
        .Method("FadeToLow", static_cast<void (Fader::*)(float)>(&Fader::FadeToLow))
        .Method("FadeToFull", static_cast<void (Fader::*)()>(&Fader::FadeToFull))
        .Method("FadeToFull", static_cast<void (Fader::*)(float)>(&Fader::FadeToFull))
        .Method("StartFade", &Fader::StartFade);

void Fader::Awake() { instance = this; }

void Fader::FadeToLow() { StartFade(lowAlpha); }

void Fader::FadeToLow(float wait) {
  startfadedelay = wait;
  FadeToLow();
}

void Fader::FadeToFull() { StartFade(1.0f); }

void Fader::FadeToFull(float wait) {
  startfadedelay = wait;
  FadeToFull();
}

void Fader::StartFade(float targetAlpha) {
  StopCoroutine(currentFade);
  currentFade = {};
  Image* image = targetImage.get();
  if (!image) {
    Debug::LogWarning("Fader on " + name() + " has no target image to fade.");
    return;
  }
  // The fade's first step, taken before the routine starts: a Fader that sits on its own image's
  // object has been hidden by its last fade and could not start a routine otherwise.
  image->gameObject()->SetActive(true);
  currentFade = StartCoroutine(Fade(targetAlpha));
}

Routine Fader::Fade(float targetAlpha) {
  co_await WaitForSeconds{startfadedelay};
  // The image may have gone while the fade waited.
  if (!targetImage) co_return;
  const float start = targetImage->color.a;
  float t = 0.0f;
  while (t < fadeDuration) {
    targetImage->SetAlpha(start + std::clamp(t / fadeDuration, 0.0f, 1.0f) * (targetAlpha - start));
    t += Time::deltaTime();
    co_await NextFrame{};
    if (!targetImage) co_return;
  }
  targetImage->SetAlpha(targetAlpha);
  currentFade = {};
  targetImage->gameObject()->SetActive(false);
}

}  // namespace redoubt
