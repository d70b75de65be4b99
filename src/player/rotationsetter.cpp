/*
 * Moves the third-person camera to a configured set of free-look angles and limits, in one step or
 * over several frames. Entering the trigger only raises an event; the camera changes when one of
 * the two setters is called. The smooth setter hands the work to a coroutine, whose handle in
 * cameraLimitRoutine lets a later call replace a blend still under way.
 */
#include "player/rotationsetter.h"

#include "player/detail/camera_limit_blend.h"
#include "player/third_person_input.h"

namespace redoubt {

void Rotationsetter::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("Player")) OnTriggerEvent.Invoke();
}

void Rotationsetter::SetCameraLimits() {
  if (kit::ThirdPersonCamera* cam = thirdPersonCamera.get())
    detail::CameraLimits{Horizontal, MinHorizontal, MaxHorizontal, Vertical, MinVertical, MaxVertical}.ApplyTo(*cam, false);
  OnSetLimitsEvent.Invoke();
}

void Rotationsetter::SetCameraLimitsSmooth() {
  // Two blends running together would both write the camera each frame. The new one starts from
  // wherever the stopped one left it.
  StopCoroutine(cameraLimitRoutine);
  cameraLimitRoutine = {};
  if (thirdPersonCamera) cameraLimitRoutine = StartCoroutine(BlendLimits());
}

Routine Rotationsetter::BlendLimits() {
  kit::ThirdPersonCamera* cam = thirdPersonCamera.get();
  const detail::CameraLimits from = detail::CameraLimits::Of(*cam);
  const detail::CameraLimits to{Horizontal, MinHorizontal, MaxHorizontal, Vertical, MinVertical, MaxVertical};
  float elapsed = 0.0f;
  while (elapsed < transitionDuration) {
    detail::CameraLimits::Blend(from, to, detail::LimitBlendFactor(elapsed, transitionDuration)).ApplyTo(*cam, false);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
    // Fetched again after every wait, since the camera may have been destroyed in the meantime.
    cam = thirdPersonCamera.get();
    if (!cam) co_return;
  }
  // The loop ends before a factor of 1 is applied, so the exact end values are written here. A
  // zero duration skips the loop and lands here at once.
  to.ApplyTo(*cam, false);
  cameraLimitRoutine = {};
}

static const TypeRegistration<Rotationsetter> kRotationsetterType =
    Reflect<Rotationsetter>("Rotationsetter")
        .Field("thirdpersoninput", &Rotationsetter::thirdpersoninput)
        .Field("thirdPersonCamera", &Rotationsetter::thirdPersonCamera)
        .Field("Horizontal", &Rotationsetter::Horizontal)
        .Field("MinHorizontal", &Rotationsetter::MinHorizontal)
        .Field("MaxHorizontal", &Rotationsetter::MaxHorizontal)
        .Field("Vertical", &Rotationsetter::Vertical)
        .Field("MinVertical", &Rotationsetter::MinVertical)
        .Field("MaxVertical", &Rotationsetter::MaxVertical)
        .Field("wait", &Rotationsetter::wait)
        .Field("OnSetLimitsEvent", &Rotationsetter::OnSetLimitsEvent)
        .Field("OnTriggerEvent", &Rotationsetter::OnTriggerEvent)
        .Field("transitionDuration", &Rotationsetter::transitionDuration)
        .Method("SetCameraLimits", &Rotationsetter::SetCameraLimits)
        .Method("SetCameraLimitsSmooth", &Rotationsetter::SetCameraLimitsSmooth);

}  // namespace redoubt
