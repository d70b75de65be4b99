/*
 * Answers whether the mouse or a touch lies over a listed UI element, by ray-casting the UI at
 * each position and comparing the hit objects with the list. The static query works through
 * `instance`, so callers need no reference to the blocker.
 */
#include "player/input_blocker.h"

namespace redoubt {
namespace {
// One buffer for every query: the ray casts run each frame.
std::vector<RaycastResult>& Hits() {
  static std::vector<RaycastResult> hits;
  return hits;
}
}  // namespace

// A blocker created later replaces an earlier one.
void InputBlocker::Awake() { instance = this; }

bool InputBlocker::Blocks(const std::vector<RaycastResult>& hits) const {
  for (const RaycastResult& hit : hits) {
    if (!hit.gameObject) continue;
    for (const Ref<Graphic>& element : blockingUIElements) {
      const Graphic* g = element.get();
      if (g && g->gameObject() == hit.gameObject) return true;
    }
  }
  return false;
}

bool InputBlocker::IsInputBlocked() {
  const InputBlocker* blocker = instance.get();
  EventSystem* events = EventSystem::current();
  if (!blocker || !events) return false;
  std::vector<RaycastResult>& hits = Hits();
  const Vector3 mouse = Input::mousePosition();
  // Each cast reuses the same buffer, so its hits are checked before the next cast. The mouse
  // position counts even when there are no touches.
  events->RaycastAll(Vector2{mouse.x, mouse.y}, hits);
  if (blocker->Blocks(hits)) return true;
  for (int i = 0; i < Input::touchCount(); ++i) {
    events->RaycastAll(Input::GetTouch(i).position, hits);
    if (blocker->Blocks(hits)) return true;
  }
  return false;
}

static const TypeRegistration<InputBlocker> kInputBlockerType =
    Reflect<InputBlocker>("InputBlocker").Field("blockingUIElements", &InputBlocker::blockingUIElements);

}  // namespace redoubt
