#pragma once
// The event system: UI ray casts at screen points, and the routing of touches (and the mouse) to
// the UI's pointer handlers (ui_events.h). UI input works only while an EventSystem component is
// active and enabled in a loaded scene, as in the usual engines; the first one enabled is
// `current()`.
//
// Ray cast at a point: every ray-cast target (ui_graphics.h) whose rectangle contains the point, on
// every enabled root canvas that takes input (ui_rect.h), top-most first. Later canvases of a higher
// sorting order are on top; within a canvas later siblings and deeper children draw on top of
// earlier ones and of their parents. Skipped: inactive objects and everything below them, disabled
// graphics, graphics with `raycastTarget` false, graphics below a CanvasGroup with `blocksRaycasts`
// false, world-space canvases.
//
// Routing, each frame right after input is sampled (so before any Update), per pointer: every touch
// in the order of `Input::GetTouch`; when no finger touches and a mouse has been fed, the mouse's
// left button as pointer -1 (its wheel sends scroll events).
// - Down: pointer-down goes to the first handler from the top-most hit upwards; that object is the
//   pressed one (when nobody handles pointer-down, the click handler above the hit is). The click
//   handler above the hit is remembered, and the drag handler above the hit becomes the drag
//   target and gets initialize-potential-drag.
// - Motion while down: once the pointer is `pixelDragThreshold` pixels or more from where it went
//   down (or at once when a handler cleared `useDragThreshold`), the drag target gets begin-drag;
//   from then on it gets a drag event in every frame the pointer moves, wherever the pointer is.
//   When the drag target is not the pressed object, the pressed object gets pointer-up at that moment
//   and loses the click.
// - Up (a touch Ended or Canceled, the button released): pointer-up to the pressed object; the click
//   to the remembered click handler when the pointer lifts over that same handler and no drag took
//   the press; end-drag to the drag target when a drag began. The finger's motion in its last frame
//   is not delivered as a drag.
// Clicks, pointer-downs and the beginning and end of drags are written to the trace (kind "ui":
// "event" down / click / beginDrag / endDrag, "object" the path of the object that took it,
// "pointer" its id).
// Ray casts and routing reuse their buffers: nothing is allocated per frame once warm.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/io/ui_events.h"

namespace redoubt {

class EventSystem final : public Component {
 public:
  /// Pixels a pointer must travel from where it went down before a drag begins.
  int pixelDragThreshold = 10;

  /// The event system in use, or nullptr.
  static EventSystem* current();

  /// Every ray-cast target under the pointer (or point), top-most first. `out` is cleared first; its
  /// capacity is reused.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out) const;
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
  /// True when the pointer (a finger id, or -1 for the mouse) is over a ray-cast target.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// The pointer's event data while it is known (down, or the mouse), else nullptr.
  const PointerEventData* GetPointer(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;
};

namespace UI {
/// The ray cast itself, with or without an event system.
void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
/// The top-most ray-cast target at the point, or nullptr.
GameObject* TopmostAt(Vector2 screenPoint);
}  // namespace UI

}  // namespace redoubt
