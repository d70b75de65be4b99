/*
 * Turns the frame's touches, or the mouse when no finger touches, into down, up, click, drag and
 * scroll calls on UI objects. ProcessEventSystem passes each pointer to Route, which finds the
 * topmost graphic under it and calls Press when it went down, then Release or Drag. What a pointer
 * pressed and may drag is remembered between frames in its PointerEventData, in one list shared by
 * all event systems. The first enabled event system supplies the drag threshold; without one,
 * nothing is routed.
 */
#include "platform/engine/io/event_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/io/detail/io_frame.h"
#include "platform/engine/io/input.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

namespace redoubt {
namespace {

// Never freed: objects may still be destroyed at exit.
std::vector<Ref<EventSystem>>& Systems() {
  static auto* systems = new std::vector<Ref<EventSystem>>();
  return *systems;
}

// Kept between frames so that routing reuses the capacity. hits and canvases are scratch space:
// Route and TopmostAt both overwrite hits.
struct Routing {
  std::vector<PointerEventData> pointers;
  std::vector<RaycastResult> hits;
  std::vector<Canvas*> canvases;
  Routing() {
    pointers.reserve(11);
    hits.reserve(32);
    canvases.reserve(8);
  }
};

Routing& R() {
  static auto* routing = new Routing();
  return *routing;
}

// Visits an object before its children, in drawing order, so a later hit lies above an earlier
// one. An inactive object hides its whole subtree.
void Walk(GameObject* go, Vector2 point, int sortingOrder, int& depth, std::vector<RaycastResult>& out) {
  if (!go->activeInHierarchy()) return;
  const auto& components = go->components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* g = dynamic_cast<Graphic*>(components[i].get());
    if (!g) continue;
    // Counted before the tests below, so depth numbers every graphic visited, hit or not, and runs
    // on across canvases: a hit after two graphics that are no targets gets depth 3.
    ++depth;
    if (!g->IsRaycastTarget()) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ContainsScreenPoint(point) || !CanvasGroup::AllowsRaycasts(go)) continue;
    out.push_back({go, g, sortingOrder, depth, point});
  }
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), point, sortingOrder, depth, out);
}

void Record(const char* event, GameObject* go, int pointerId) {
  if (!go) return;
  Trace::Write("ui", {{"event", event}, {"object", go->path()}, {"pointer", pointerId}});
}

PointerEventData& PointerFor(int id) {
  auto& pointers = R().pointers;
  for (auto& p : pointers)
    if (p.pointerId == id) return p;
  // The reference points into the vector and holds only until an entry is added or erased.
  PointerEventData& p = pointers.emplace_back();
  p.pointerId = id;
  return p;
}

void Release(PointerEventData& p, GameObject* over) {
  // The up call goes to the object that was pressed, wherever the pointer is now. The click below
  // also needs the pointer to be over the click handler found at the press.
  if (GameObject* pressed = p.pointerPress.get())
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  GameObject* clickOver = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  GameObject* click = p.pointerClick.get();
  if (click && click == clickOver && p.eligibleForClick) {
    Record("click", click, p.pointerId);
    ExecuteEvents::Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  }
  if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging) {
    Record("endDrag", drag, p.pointerId);
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  }
  // Cleared only after the calls above, whose handlers still see what was pressed and dragged.
  p.eligibleForClick = false;
  p.dragging = false;
  p.pointerPress.reset();
  p.rawPointerPress.reset();
  p.pointerClick.reset();
  p.pointerDrag.reset();
}

void Press(PointerEventData& p, GameObject* over) {
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  // Set before the handlers run, so a value that one of them puts here is still in place when Drag
  // reads it.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // When nothing under the pointer handles the down event, the click handler counts as pressed and
  // becomes the target of the up call.
  if (!pressed) pressed = click;
  const float now = Time::unscaledTime();
  p.clickCount = (pressed && pressed == p.pointerPress.get() && now - p.clickTime < 0.3f) ? p.clickCount + 1 : 1;
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = over;
  p.pointerClick = click;
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  Record("down", pressed, p.pointerId);
  if (GameObject* drag = p.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void Drag(PointerEventData& p, int threshold) {
  GameObject* drag = p.pointerDrag.get();
  if (!p.IsPointerMoving() || !drag) return;
  if (!p.dragging) {
    const float t = static_cast<float>(threshold);
    // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 7) gives 85,
    // below 100, and waits; (6, 8) gives 100 and starts the drag.
    if (p.useDragThreshold && (p.position - p.pressPosition).sqrMagnitude() < t * t) return;
    p.dragging = true;
    Record("beginDrag", drag, p.pointerId);
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
  }
  // A drag taken by another object ends the press of the pressed one: it will not be clicked.
  if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // pointerClick stays set, so this flag is what keeps Release from sending the click.
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
  }
  // Read again because handlers have run since the first read and may have changed it.
  if ((drag = p.pointerDrag.get()))
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void Route(PointerEventData& p, Vector2 position, Vector2 delta, bool pressed, bool released, int threshold) {
  p.position = position;
  p.delta = delta;
  auto& hits = R().hits;
  UI::RaycastAll(position, hits);
  // Copied out of the shared buffer before any handler runs, since a handler that calls TopmostAt
  // refills it.
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = p.pointerCurrentRaycast.gameObject;
  p.pointerEnter = over;
  // A press and release in the same frame run one after the other. A released pointer gets no
  // OnDrag for its last motion.
  if (pressed) Press(p, over);
  if (released)
    Release(p, over);
  else
    Drag(p, threshold);
}

}  // namespace

// OnEnable appends to the list, so the earliest enabled system wins, and one switched off and on
// again goes to the back.
EventSystem* EventSystem::current() {
  for (auto& ref : Systems())
    if (EventSystem* es = ref.get(); es && es->isActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::OnEnable() { Systems().emplace_back(this); }

void EventSystem::OnDisable() {
  // Sweeps out references to objects that are gone as well.
  std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out) const {
  UI::RaycastAll(eventData.position, out);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
  UI::RaycastAll(screenPoint, out);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  for (auto& p : R().pointers)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = GetPointer(pointerId);
  return p && p->pointerEnter;
}

namespace UI {

void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  auto& canvases = R().canvases;
  InputCanvases(canvases);
  // Drawing order: canvases bottom first, each depth first; the hits come out bottom first and are
  // turned round at the end.
  int depth = 0;
  for (size_t i = 0; i < canvases.size(); ++i)
    Walk(canvases[i]->gameObject(), screenPoint, canvases[i]->sortingOrder, depth, out);
  std::reverse(out.begin(), out.end());
}

GameObject* TopmostAt(Vector2 screenPoint) {
  auto& hits = R().hits;
  RaycastAll(screenPoint, hits);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace UI

namespace detail {

void ProcessEventSystem() {
  Routing& r = R();
  EventSystem* es = EventSystem::current();
  if (!es) {
    // Presses and drags in progress end here without up or end-drag calls.
    r.pointers.clear();
    return;
  }
  const int threshold = es->pixelDragThreshold;
  const int count = Input::touchCount();
  if (count > 0) {
    for (int i = 0; i < count; ++i) {
      const Touch t = Input::GetTouch(i);
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      Route(PointerFor(t.fingerId), t.position, t.deltaPosition, t.phase == TouchPhase::Began, released, threshold);
    }
    // Lifted fingers are forgotten; so is the mouse while fingers touch.
    std::erase_if(r.pointers, [](const PointerEventData& p) {
      if (p.pointerId < 0) return false;
      for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.fingerId == p.pointerId) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      }
      return true;
    });
    return;
  }
  // Fingers gone without a lift (the event system came back, say) are forgotten too.
  std::erase_if(r.pointers, [](const PointerEventData& p) { return p.pointerId >= 0; });
  if (!Input::mousePresent()) return;
  PointerEventData& m = PointerFor(-1);
  Vector3 mp = Input::mousePosition();
  Vector2 position{mp.x, mp.y};
  // Taken before Route, which overwrites the stored position with the new one.
  Vector2 delta = position - m.position;
  bool pressed = Input::GetMouseButtonDown(0);
  bool released = Input::GetMouseButtonUp(0);
  Vector2 scroll = Input::mouseScrollDelta();
  // An idle mouse costs no ray cast.
  if (!pressed && !released && delta == Vector2{} && scroll == Vector2{}) return;
  Route(m, position, delta, pressed, released, threshold);
  m.scrollDelta = scroll;
  // Uses the hit Route has just stored, so the wheel acts on what is under the pointer now.
  if (m.IsScrolling())
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(m.pointerCurrentRaycast.gameObject,
                                                    [&](IScrollHandler& h) { h.OnScroll(m); });
}

// The list of event systems is left alone; they remove themselves in OnDisable.
void ResetEventSystem() { R().pointers.clear(); }

}  // namespace detail

static const TypeRegistration<EventSystem> reg =
    Reflect<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);

}  // namespace redoubt
