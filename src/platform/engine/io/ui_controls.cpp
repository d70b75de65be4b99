/*
 * Turns left-button pointer events into presses, clicks and slider values. Handlers ask for
 * interactability at each event, since the control's own flag or a group above it may change
 * between two events. A slider turns the pointer position into a fraction of its rectangle, then
 * into a value, and passes it to one setter that stores it, redraws the fill and notifies
 * listeners, in that order. The registrations at the end expose the controls' fields and methods
 * by name.
 */
#include "platform/engine/io/ui_controls.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/io/ui_rect.h"
#include "platform/engine/reflect.h"

namespace redoubt {

// Selectable -------------------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  pressed_ = true;
}

// Interactability is left out on purpose of the test: a control that stops being interactable
// while held must still drop its pressed state on release.
void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pressed_ = false;
}

// Button -----------------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& eventData) {
  // Checked again at click time, because the button may have been disabled or refused by a group
  // since the pointer went down.
  if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

// Slider -----------------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
  // The limits may be given in reverse: minValue 10 and maxValue 0 still clamp to 0 … 10.
  float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  // NaN is the only value unequal to itself. It becomes the lower limit, since it would pass
  // through comparisons unnoticed.
  if (v != v) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? Mathf::Round(v) : v;
}

// Clamped again on reading, because the limits are public fields and may have changed since the
// value was stored.
float Slider::value() const { return Clamp(value_); }

void Slider::Set(float v, bool notify) {
  // Takes the clamped value, which is what callers saw until now, so the comparison below is
  // between two visible values.
  float old = value();
  value_ = Clamp(v);
  UpdateFill();
  // Runs last, so listeners find the new value and fill in place. The comparison uses the clamped
  // and rounded result: with wholeNumbers and a value of 3, setting 3.2 gives 3 again and invokes
  // nothing.
  if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // With equal limits there is no range to take a fraction of, so the fill is shown empty.
  if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

// The fraction is clamped first, so a drag beyond the rectangle holds at the end of the range.
// Reversed limits work too: from 10 to 0, a fraction of 0.25 gives 7.5.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(v))); }

void Slider::UpdateFill() {
  RectTransform* fill = fillRect.get();
  if (!fill) return;
  float n = normalizedValue();
  Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
  // Only the anchors along the slider's axis move; the other axis keeps what it had. With n =
  // 0.25, LeftToRight spans 0 … 0.25 and RightToLeft spans 0.75 … 1.
  switch (direction) {
    case SliderDirection::LeftToRight: lo.x = 0; hi.x = n; break;
    case SliderDirection::RightToLeft: lo.x = 1 - n; hi.x = 1; break;
    case SliderDirection::BottomToTop: lo.y = 0; hi.y = n; break;
    case SliderDirection::TopToBottom: lo.y = 1 - n; hi.y = 1; break;
  }
  fill->SetAnchorMin(lo);
  fill->SetAnchorMax(hi);
}

void Slider::FollowPointer(const PointerEventData& eventData) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  Vector2 local = rt->ScreenPointToLocalPoint(eventData.position);
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float length = horizontal ? r.width : r.height;
  // A rectangle without length would make the division below meaningless, so the value stays
  // unchanged.
  if (length <= 0) return;
  // Subtracting the rectangle's own origin makes the result independent of where local zero lies.
  // With r.x = -100, a width of 200 and local.x = 50, n is 150 / 200 = 0.75, which RightToLeft
  // turns into 0.25.
  float n = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

// The base call keeps the pressed state; the value then jumps to the pointer at once, before any
// drag.
void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left && IsInteractable()) FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// The registered "value" field writes value_ directly, past Set, so the stored number is brought
// into range and the fill drawn here. Listeners are not told.
void Slider::OnEnable() {
  value_ = Clamp(value_);
  UpdateFill();
}

// Registration ----------------------------------------------------------------------------------

static const TypeRegistration<Selectable> selectableReg = Reflect<Selectable>("Selectable")
                                                              .Field("interactable", &Selectable::interactable)
                                                              .Field("targetGraphic", &Selectable::targetGraphic)
                                                              .Method("IsInteractable", &Selectable::IsInteractable);

static const TypeRegistration<Button> buttonReg =
    Reflect<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);

// A named struct because Slider declares it a friend: the "value" field needs the address of the
// private value_.
struct SliderRegistration {
  static Reflect<Slider> Make() {
    return Reflect<Slider>("Slider")
        .Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue)
        .Method("value", &Slider::value);
  }
};
static const TypeRegistration<Slider> sliderReg = SliderRegistration::Make();

static const ReflectEnum<SliderDirection> sliderDirectionNames("SliderDirection",
                                                               {{"LeftToRight", SliderDirection::LeftToRight},
                                                                {"RightToLeft", SliderDirection::RightToLeft},
                                                                {"BottomToTop", SliderDirection::BottomToTop},
                                                                {"TopToBottom", SliderDirection::TopToBottom}});

}  // namespace redoubt
