#pragma once
// Controls: buttons and sliders. Both are interactable only while `interactable` is set and the
// opacity groups above allow interaction (ui_graphics.h).

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/ui_events.h"

namespace redoubt {

class Graphic;
class RectTransform;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  /// The graphic that shows the control's state (optional).
  Ref<Graphic> targetGraphic;

  /// `interactable`, and no opacity group above refuses interaction.
  bool IsInteractable() const;
  /// True between pointer down and up on it.
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

/// A button: a click on it (through the event system, ui_events.h) invokes `onClick` when it is
/// active and interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  SceneEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A slider: `value` between `minValue` and `maxValue` (rounded with `wholeNumbers`), set in code or
/// by a finger pressing and dragging across the slider's rectangle. Every change of the value
/// invokes `onValueChanged` with it. The fill rectangle, when set, is stretched to the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SceneEventOf<float> onValueChanged;

  /// The value, within [minValue, maxValue].
  float value() const;
  /// Sets the value (clamped, rounded); invokes onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of its range, 0 … 1.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;

 private:
  friend struct SliderRegistration;
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateFill();
  void FollowPointer(const PointerEventData& eventData);
  float value_ = 0;
};

}  // namespace redoubt
