/*
 * Turns pointer drags into a per-frame look delta and, in tutorial mode, fades hint graphics out
 * on press and back on release. Drag events add to `_frameDelta`; `LateUpdate` publishes the sum
 * in `lookDelta_` and starts a new one. `SetDefaultAlpha` has to run before `FadeIn` can restore
 * anything, since it records the alphas to return to.
 */
#include "player/camera_trackpad.h"

#include "platform/tween/ui_shortcuts.h"

namespace redoubt {

void CameraTrackpad::OnPointerDown(PointerEventData& eventData) {
  _dragging = true;
  // Starting from the press position keeps the first drag from measuring against an earlier touch.
  _lastPosition = eventData.position;
  if (istutorial) FadeOut();
}

void CameraTrackpad::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void CameraTrackpad::OnDrag(PointerEventData& eventData) {
  if (!_dragging) return;
  // Summed because several drag events can arrive between two `LateUpdate` calls; 50 units at
  // sensitivity 2 add 50 * 2 * 0.01 = 1.
  _frameDelta += (eventData.position - _lastPosition) * sensitivity * 0.01f;
  _lastPosition = eventData.position;
}

void CameraTrackpad::OnPointerUp(PointerEventData&) {
  _dragging = false;
  if (istutorial) FadeIn();
}

void CameraTrackpad::LateUpdate() {
  lookDelta_ = _frameDelta;
  _frameDelta = Vector2{};
}

void CameraTrackpad::OnDisable() {
  // Clears the published value too, as no `LateUpdate` will replace it while disabled.
  lookDelta_ = Vector2{};
  _frameDelta = Vector2{};
}

void CameraTrackpad::SetDefaultAlpha() {
  istutorial = true;
  // Calling this again overwrites the record with the current alphas, even faded ones.
  for (const Ref<Graphic>& element : UIElements)
    if (Graphic* g = element.get()) _originalAlphas[g->id()] = g->color.a;
}

void CameraTrackpad::FadeOut() {
  for (const Ref<Graphic>& element : UIElements)
    if (Graphic* g = element.get()) Tweens::Fade(g, TargetAlpha, FadeDuration);
}

void CameraTrackpad::FadeIn() {
  for (const Ref<Graphic>& element : UIElements) {
    Graphic* g = element.get();
    if (!g) continue;
    auto recorded = _originalAlphas.find(g->id());
    // Graphics with no recorded alpha are left as they are.
    if (recorded != _originalAlphas.end()) Tweens::Fade(g, recorded->second, FadeDuration);
  }
}

static const TypeRegistration<CameraTrackpad> kCameraTrackpadType =
    Reflect<CameraTrackpad>("CameraTrackpad")
        .Field("_dragging", &CameraTrackpad::_dragging)
        .Field("sensitivity", &CameraTrackpad::sensitivity)
        .Field("istutorial", &CameraTrackpad::istutorial)
        .Field("UIElements", &CameraTrackpad::UIElements)
        .Field("TargetAlpha", &CameraTrackpad::TargetAlpha)
        .Field("FadeDuration", &CameraTrackpad::FadeDuration)
        .Method("EnableTutorial", &CameraTrackpad::EnableTutorial)
        .Method("SetDefaultAlpha", &CameraTrackpad::SetDefaultAlpha)
        .Method("FadeOut", &CameraTrackpad::FadeOut)
        .Method("FadeIn", &CameraTrackpad::FadeIn)
        .Method("ODisable", &CameraTrackpad::ODisable);

}  // namespace redoubt
