#pragma once
// A scroll view: a finger dragging anywhere on it moves `content` inside `viewport`, as the usual
// engines' scroll views do, simply:
// - while dragging, the content follows the finger along the enabled axes; beyond the content's
//   edges it moves with a rubber band (Elastic), stops (Clamped) or goes on (Unrestricted);
// - released, it glides on with `velocity` (pixels per second), which decays by `decelerationRate`
//   per second (with `inertia`), and an elastic view springs back inside its edges in about
//   `elasticity` seconds;
// - the mouse wheel moves it by `scrollSensitivity` pixels a notch.
// It moves in real time (it goes on while the game is paused). `onValueChanged` gets the normalized
// position after each move. Positions are measured in the viewport's local space; the content is
// expected to be a child of the viewport (or of the view, which is the viewport when none is set).

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/ui_events.h"
#include "platform/engine/math.h"

namespace redoubt {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  /// The visible window; the scroll view's own rectangle when none.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;        ///< seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< fraction of the velocity left after one second
  float scrollSensitivity = 1.0f;
  /// Pixels per second the content moves by itself once released.
  Vector2 velocity;
  SceneEventOf<Vector2> onValueChanged;

  /// 0 … 1 per axis: (0, 0) shows the content's lower-left end, (1, 1) its upper-right end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {}; }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds2 {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* View() const;
  Bounds2 ViewBounds() const;
  Bounds2 ContentBounds() const;
  Vector2 Offset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  void SetAxisNormalized(int axis, float v);

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
};

}  // namespace redoubt
