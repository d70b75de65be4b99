/*
 * Turns drags, wheel steps and leftover velocity into positions of the content. The drag handlers
 * place the content from anchors taken when the drag began; LateUpdate moves it when no drag is
 * on, measures the velocity during one, and reports changes whatever caused them. Both lean on
 * Offset, which compares the content's and the view's bounds in the view's local space and returns
 * the correction that brings the content back to its edges.
 */
#include "platform/engine/io/scroll_rect.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an elastic view moves when pulled `over` pixels past its edge: less and less the further.
float RubberDelta(float over, float viewSize) {
  // Also keeps the division below from a zero size. In a view of 500, a pull of 100 moves about 50
  // and one of 1000 about 262; the result approaches the view's size without passing it.
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// The critically damped spring the usual engines call SmoothDamp.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero. The caller must keep `speed` between
  // frames, as the spring continues from it.
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float output = target + (change + temp) * e;
  // True when the step reached or passed the target from the side it started on; it then lands
  // exactly there instead of swinging back.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  if (!v) return {};
  Rect r = v->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Transforms all four corners, so scaled or rotated content gets the upright box that encloses it
// in view space.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Bounds2 b;
  for (int i = 0; i < 4; ++i) {
    Vector3 p = v->transform()->InverseTransformPoint(corners[i]);
    Vector2 q{p.x, p.y};
    // The first corner seeds the box; otherwise the origin would be counted as part of the
    // content.
    if (i == 0) b.min = b.max = q;
    b.min = {std::fmin(b.min.x, q.x), std::fmin(b.min.y, q.y)};
    b.max = {std::fmax(b.max.x, q.x), std::fmax(b.max.y, q.y)};
  }
  // Content smaller than the view counts as the view's size, placed by the content's pivot.
  Bounds2 view = ViewBounds();
  Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
    if (excess <= 0) continue;
    // Example: a view from 0 to 300 and content from 200 to 300 with pivot 1 leave an excess of
    // 200. The centre becomes 250 - 200 * 0.5 = 150, so the box is 0 to 300 and top-aligned
    // content needs no correction.
    float centre = (Axis(b.min, axis) + Axis(b.max, axis)) * 0.5f - excess * (Axis(pivot, axis) - 0.5f);
    float half = Axis(view.size(), axis) * 0.5f;
    Axis(b.min, axis) = centre - half;
    Axis(b.max, axis) = centre + half;
  }
  return b;
}

// Returns what must be added after moving the content by `delta`. With a view of 0 to 300 and
// content of 0 to 500, a delta of 40 opens a gap below and gives -40; a delta of -250 leaves the
// upper edge at 250 and gives 50. The small tolerance ignores rounding noise.
Vector2 ScrollRect::Offset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds2 view = ViewBounds();
  Bounds2 c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float min = Axis(c.min, axis) + Axis(delta, axis);
    float max = Axis(c.max, axis) + Axis(delta, axis);
    float maxOffset = Axis(view.max, axis) - max;
    float minOffset = Axis(view.min, axis) - min;
    if (minOffset < -0.001f)
      Axis(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      Axis(offset, axis) = maxOffset;
  }
  return offset;
}

// Disabled axes keep their current value, so callers may compute both axes freely.
void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !v || !content) return;
  // Both anchors are taken together: OnDrag derives each position from them rather than adding up
  // steps, so the rubber band's shortening does not build up from one event to the next.
  pointerStart_ = v->ScreenPointToLocalPoint(eventData.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !v || !content) return;
  Vector2 position = contentStart_ + (v->ScreenPointToLocalPoint(eventData.position) - pointerStart_);
  // Offset measures the content where it is now, so it needs the difference from the current
  // position, not the target itself.
  Vector2 offset = Offset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Bounds2 view = ViewBounds();
    // The position is already back at the edge here; subtracting the damped pull lets it stick out
    // again. A pull 100 past the edge of a 500 view has offset -100 and ends about 50 past it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = eventData.scrollDelta;
  // The wheel's "up" shows what lies above: the content moves down.
  delta.y *= -1;
  // A view with one axis takes the stronger wheel direction, so a sideways wheel also scrolls a
  // vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += Offset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  // The velocity estimate below divides by dt.
  if (dt <= 0) return;
  Vector2 offset = Offset({});
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = Axis(velocity, axis);
      // Chosen per axis: one may spring back while the other still glides.
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        float current = Axis(position, axis);
        Axis(position, axis) = SmoothDamp(current, current + Axis(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 falls to 135 after one second, however many frames that took. Speeds under 1 are
        // cut to zero so that the glide ends.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        Axis(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition());
    SetContentPosition(position);
  }
  Vector2 now = c->anchoredPosition();
  // Blends in the measured speed by dt * 10, about a sixth per frame at 60 frames per second, so
  // one jerky frame does not decide the glide after release.
  if (dragging_ && inertia && hasPrevious_) velocity = Vector2::Lerp(velocity, (now - previousPosition_) / dt, dt * 10);
  // The first pass only records a position, so it reports no change. `now` was read before the
  // listeners run, so a move made by one of them is reported in the next frame.
  if (hasPrevious_ && now != previousPosition_) onValueChanged.Invoke(normalizedPosition());
  previousPosition_ = now;
  hasPrevious_ = true;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
}

Vector2 ScrollRect::normalizedPosition() const {
  Bounds2 view = ViewBounds();
  Bounds2 c = ContentBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // With nothing to scroll the division would be by about zero, so the result is just one end or
    // the other. Otherwise a view of 0 to 300 over content of -50 to 450 hides 200 and gives 50 /
    // 200 = 0.25.
    if (hidden <= 0.001f)
      Axis(out, axis) = Axis(view.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f;
    else
      Axis(out, axis) = (Axis(view.min, axis) - Axis(c.min, axis)) / hidden;
  }
  return out;
}

void ScrollRect::SetAxisNormalized(int axis, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  Bounds2 view = ViewBounds();
  Bounds2 b = ContentBounds();
  float hidden = Axis(b.size(), axis) - Axis(view.size(), axis);
  // Inverse of normalizedPosition(): with 200 hidden and the view starting at 0, v = 0.25 puts the
  // content's lower edge at -50. `v` is not clamped.
  float targetMin = Axis(view.min, axis) - v * hidden;
  Vector2 position = c->anchoredPosition();
  float moved = Axis(position, axis) + targetMin - Axis(b.min, axis);
  if (std::fabs(moved - Axis(position, axis)) <= 0.01f) return;
  Axis(position, axis) = moved;
  // Written directly rather than through SetContentPosition, so a disabled axis can still be
  // placed from code.
  c->SetAnchoredPosition(position);
  velocity = {};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetAxisNormalized(0, position.x);
  SetAxisNormalized(1, position.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxisNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

static const TypeRegistration<ScrollRect> reg = Reflect<ScrollRect>("ScrollRect")
                                                    .Field("content", &ScrollRect::content)
                                                    .Field("viewport", &ScrollRect::viewport)
                                                    .Field("horizontal", &ScrollRect::horizontal)
                                                    .Field("vertical", &ScrollRect::vertical)
                                                    .Field("movementType", &ScrollRect::movementType)
                                                    .Field("elasticity", &ScrollRect::elasticity)
                                                    .Field("inertia", &ScrollRect::inertia)
                                                    .Field("decelerationRate", &ScrollRect::decelerationRate)
                                                    .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
                                                    .Field("velocity", &ScrollRect::velocity)
                                                    .Field("onValueChanged", &ScrollRect::onValueChanged)
                                                    .Method("StopMovement", &ScrollRect::StopMovement);

static const ReflectEnum<MovementType> movementTypeNames("MovementType",
                                                         {{"Unrestricted", MovementType::Unrestricted},
                                                          {"Elastic", MovementType::Elastic},
                                                          {"Clamped", MovementType::Clamped}});

}  // namespace redoubt
