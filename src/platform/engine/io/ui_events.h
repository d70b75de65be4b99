#pragma once
// Pointer events of the UI: what a handler is told, and the handler interfaces.
//
// A component receives pointer events by deriving from the interfaces below as well as from
// Component, e.g. `class CameraTrackpad : public Component, public IPointerDownHandler,
// public IDragHandler, public IPointerUpHandler`. An event goes to one object: the first one, from
// the object hit upwards through its parents, that carries an enabled component with the handler;
// there every such component (enabled, on an active object) gets it, in component order. Routing
// rules are in event_system.h.

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace redoubt {

class Graphic;

/// One ray-cast target under a screen point. Pointers stay valid until objects are destroyed (the
/// end of the frame).
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;     ///< of its canvas
  int depth = 0;            ///< drawing order within its canvas (higher draws on top)
  Vector2 screenPosition;
  bool isValid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData {
 public:
  /// The finger's id for touches; -1 for the mouse.
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;       ///< pixels, origin bottom-left
  Vector2 delta;          ///< since the previous frame
  Vector2 pressPosition;  ///< where the pointer went down
  Vector2 scrollDelta;
  int clickCount = 0;
  float clickTime = 0;    ///< real seconds of the last click
  bool eligibleForClick = false;
  bool dragging = false;
  /// Handlers of the potential-drag event may clear it to start dragging on the first motion.
  bool useDragThreshold = true;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     ///< the object under the pointer
  Ref<GameObject> pointerPress;     ///< the object that took pointer down
  Ref<GameObject> rawPointerPress;  ///< the object hit at pointer down, handler or not
  Ref<GameObject> pointerClick;     ///< the object that will take the click
  Ref<GameObject> pointerDrag;      ///< the object that takes the drag events
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

namespace ExecuteEvents {

/// True when `object` carries an enabled component with handler H on an active object.
template <class H>
bool HasHandler(const GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  for (auto& c : object->components())
    if (c->enabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

/// The first object from `start` upwards that handles H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* go = start; go; go = go->parent())
    if (HasHandler<H>(go)) return go;
  return nullptr;
}

/// Calls `call(handler)` on every handler H of `object`; false when it has none.
template <class H, class F>
bool Execute(GameObject* object, F&& call) {
  if (!HasHandler<H>(object)) return false;
  Ref<GameObject> alive(object);
  // By index: a handler may add components; an immediate destroy ends the walk.
  for (size_t i = 0; alive && i < object->components().size(); ++i) {
    Component* c = object->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) call(*h);
  }
  return true;
}

/// Execute on the first handler from `start` upwards; returns that object or nullptr.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
  GameObject* target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace redoubt
