#pragma once
// CameraTrackpad: an invisible UI drag area that turns finger motion into a per-frame look delta.
//
// Frame. Pointer events arrive before Update; the motion of a frame is gathered in `_frameDelta` and
// handed over in LateUpdate, after every Update: `LookDelta` holds the motion of the last completed
// frame, so the player's input reads in frame N + 1 what the finger did in frame N. The pad drags
// from the first pixel of motion (no drag threshold), as a track pad should.
//
// Tutorial hints. With `istutorial` the graphics of `UIElements` fade to `TargetAlpha` while a finger
// is down and back to the alphas recorded by `SetDefaultAlpha` when it lifts.

#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/io/ui.h"

namespace redoubt {

class CameraTrackpad : public Component,
                       public IPointerDownHandler,
                       public IInitializePotentialDragHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
 public:
  /// The drag motion of the last completed frame, screen pixels × `sensitivity` × 0.01.
  Vector2 LookDelta() const { return lookDelta_; }

  Vector2 _lastPosition;
  /// A finger is down on the pad.
  bool _dragging = false;
  /// Motion gathered in the current frame (already scaled).
  Vector2 _frameDelta;
  /// Scene-set: factor on the motion (1 → 100 pixels give one unit).
  float sensitivity = 1.0f;
  bool istutorial = false;
  std::vector<Ref<Graphic>> UIElements;
  /// Alpha the hints fade to while dragging (0 … 1), and the seconds a fade takes.
  float TargetAlpha = 0.3f;
  float FadeDuration = 0.25f;
  /// Alphas recorded by SetDefaultAlpha, per hint graphic.
  std::map<ObjectId, float> _originalAlphas;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  void EnableTutorial(bool val) { istutorial = val; }
  /// Tutorial on; records the current alpha of every hint (replacing earlier records).
  void SetDefaultAlpha();
  /// Hints to `TargetAlpha` over `FadeDuration`.
  void FadeOut();
  /// Hints with a recorded alpha back to it over `FadeDuration`; others are left alone.
  void FadeIn();
  /// Clears `_dragging`.
  void ODisable() { _dragging = false; }

  void LateUpdate() override;
  /// A hidden pad forgets its motion, so a stale delta never turns the camera later.
  void OnDisable() override;

 private:
  Vector2 lookDelta_;
};

}  // namespace redoubt
