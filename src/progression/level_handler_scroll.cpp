// LevelHandler: the location scroll view — snapping the content to a button, and choosing the
// location nearest the middle when a drag ends.
//
// The viewport's position is taken as its left edge (its pivot at x 0), so that its middle is
// position + width / 2; the content's anchored x runs from 0 (its left end shown) down to
// viewport width − content width (its right end shown).

#include <algorithm>
#include <cmath>

#include "platform/tween/ui_shortcuts.h"
#include "progression/level_handler.h"
#include "progression/location_button.h"

namespace redoubt {
namespace {

RectTransform* ViewportOf(ScrollRect* view) {
  if (RectTransform* viewport = view->viewport.get()) return viewport;
  return view->GetComponent<RectTransform>();
}

}  // namespace

void LevelHandler::SnapToButton(LocationButton* button) {
  ScrollRect* view = locationScrollView.get();
  if (!view || !button) return;
  RectTransform* content = view->content.get();
  RectTransform* viewport = ViewportOf(view);
  if (!content || !viewport) return;

  Transform* space = content->transform();
  const float bx = space->InverseTransformPoint(button->transform()->position()).x;
  const float vx = space->InverseTransformPoint(viewport->transform()->position()).x;
  const float vw = viewport->rect().width;
  const float cw = content->rect().width;
  const Vector2 at = content->anchoredPosition();
  // A content narrower than its viewport has nowhere to go but its left end.
  const float target = std::min(0.0f, std::max(vw - cw, at.x - (bx - (vx + vw * 0.5f))));

  snapTween_.Kill();
  snapTween_ = Tweens::AnchorPos(content, Vector2(target, at.y), 0.4f);
  snapTween_.SetEase(Ease::OutCubic);
}

void LevelHandler::SnapToClosestLocation() {
  ScrollRect* view = locationScrollView.get();
  if (!view) return;
  RectTransform* viewport = ViewportOf(view);
  if (!viewport) return;
  const float centre = viewport->transform()->position().x + viewport->rect().width * 0.5f;

  LocationButton* closest = nullptr;
  float best = 0;
  for (const Ref<LocationButton>& ref : locationButtons) {
    LocationButton* button = ref.get();
    if (!button) continue;
    const float distance = std::fabs(button->transform()->position().x - centre);
    if (!closest || distance < best) {  // the first one wins a tie
      closest = button;
      best = distance;
    }
  }
  if (!closest) return;
  const int32_t index = closest->locationIndex;
  if (index < 0 || index >= static_cast<int32_t>(locations.size()) || !locations[index].isUnlocked) return;
  SelectLocation(index);
  SnapToButton(closest);
}

void LevelHandler::StopScrollEndRoutine() {
  if (scrollEndRoutine.IsRunning()) StopCoroutine(scrollEndRoutine);
  scrollEndRoutine = {};
}

void LevelHandler::OnEndDrag() {
  StopScrollEndRoutine();
  scrollEndRoutine = StartCoroutine(ScrollEndRoutine());
}

Routine LevelHandler::ScrollEndRoutine() {
  co_await WaitForEndOfFrame{};
  if (ScrollRect* view = locationScrollView.get()) view->StopMovement();
  SnapToClosestLocation();
}

}  // namespace redoubt
