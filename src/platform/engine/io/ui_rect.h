#pragma once
// Screen rectangles of the UI: `RectTransform` (anchors, pivot, size, anchored position) beside an
// object's Transform, and `Canvas`, the root of a UI tree drawn over the screen.
//
// How a rectangle is found, from the canvas down (all in pixels):
// - A root canvas drawn as a screen-space overlay covers the screen: its object's world position is
//   the screen's centre (width / 2, height / 2), its size the screen's (Screen::width() × height()),
//   its pivot the centre. A canvas below another canvas is an ordinary part of that canvas's tree.
// - Below it, each RectTransform lies in its parent's rectangle P (size S, pivot p, so that P spans
//   −p·S … (1 − p)·S in the parent's local space). The anchors are fractions of P: the anchor box
//   runs from P.min + anchorMin·S to P.min + anchorMax·S.
//   size = anchor box size + sizeDelta;
//   the pivot sits at (anchor box min + anchor box size · pivot) + anchoredPosition, and that point
//   is the object's local position (x, y; z is left alone).
//   The rectangle spans −pivot·size … (1 − pivot)·size around the pivot, in the object's local space;
//   its corners go through the Transforms up to the canvas, so parents' scales and moves apply.
// - An object without a RectTransform counts as a rectangle of size zero at its origin.
// So for a screen-space overlay canvas world coordinates are screen pixels, and `screenRect()` is
// where the object lies on the screen (origin bottom-left).
//
// Position and the Transform. The anchored position is kept; the Transform's local x, y follow it
// (when the anchors, the pivot or the parent's size change, the object moves with them, as in the
// usual engines). When game code moves the Transform itself (transform->SetPosition), the anchored
// position is taken from where the object now is. The Transform is brought in line when any value
// of the rectangle is read or set, and for every rectangle at the start of each frame.
// Scenes give "anchoredPosition" (and the other values) as component fields; the object's own
// "position" x, y are then replaced. An object with a RectTransform but no authored anchored
// position keeps where its Transform put it along point-anchored axes; along an axis whose anchors
// stretch (anchorMin ≠ anchorMax) its anchored position is 0, so it fills its anchor box.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace redoubt {

class Canvas;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform();
  ~RectTransform() override;

  /// Fractions of the parent's rectangle, usually 0 … 1; (0.5, 0.5) by default.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  /// Fraction of the own rectangle that is its origin; (0.5, 0.5) by default.
  Vector2 pivot() const { return pivot_; }
  /// Size minus the anchor box's size, pixels; (100, 100) by default.
  Vector2 sizeDelta() const { return sizeDelta_; }
  /// Pivot relative to the anchors' reference point, pixels.
  Vector2 anchoredPosition() const;

  /// Each setter keeps the anchored position, so the object moves with new anchors or pivot.
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  /// Makes the size along `axis` equal to `size` with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The rectangle in local space: x, y of its lower-left corner relative to the pivot, and its size.
  Rect rect() const;
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  /// The world corners' bounds (screen pixels on a screen-space canvas).
  Rect screenRect() const;
  /// True when `screenPoint` lies inside the rectangle (rotations and scales included).
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// The screen point in the rectangle's local space (relative to its pivot).
  Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;

  /// The nearest canvas on this object or above it, or nullptr.
  Canvas* canvas() const;

 private:
  friend struct RectTransformAccess;
  void Sync() const;
  void SyncChain() const;
  Vector2 AnchorReference() const;
  Vector2 Size() const;
  Vector2 EffectivePivot() const;
  bool IsCanvasDriven() const;
  /// The canvas on this object, looked up once and again after a canvas wakes here or goes away:
  /// layout asks for it at every step up the chain, and a component search each time was the
  /// larger part of a frame's UI cost.
  Canvas* OwnCanvas() const;
  void Apply() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_;
  mutable Vector2 written_;      // the local x, y last given to the Transform
  mutable bool synced_ = false;  // written_ is meaningful
  size_t registryIndex_ = 0;
  mutable Ref<Canvas> ownCanvas_;
  mutable bool ownCanvasKnown_ = false;  // ownCanvas_ is the lookup's answer (none included)
  mutable bool ownCanvasFound_ = false;  // and it found one (which may since have gone)
  friend class Canvas;
};

/// The root of a UI tree. Only root canvases drawn as screen-space overlays take input; they draw
/// over the world in `sortingOrder` (higher on top; equal orders: the one enabled later on top).
/// Camera-space canvases are treated as overlays; world-space canvases take no input.
class Canvas final : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  /// True when no canvas sits above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  /// The screen for a screen-space root canvas: (0, 0, width, height).
  Rect pixelRect() const;
  /// Position among enabled canvases (later ones draw on top of earlier ones of the same order).
  uint64_t enableOrder() const { return enableOrder_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enableOrder_ = 0;
};

namespace UI {
/// Enabled root canvases that take input (screen-space), bottom first: lower sortingOrder first,
/// then enabling order. `out` is cleared; its capacity is reused.
void InputCanvases(std::vector<Canvas*>& out);
}  // namespace UI

}  // namespace redoubt
