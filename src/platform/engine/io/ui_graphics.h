#pragma once
// What the UI draws: graphics (images and text labels) and opacity groups.
//
// A graphic is a ray-cast target when `raycastTarget` is set, the component is enabled and its
// object is active; what it looks like (colour, alpha, fill) does not matter to ray casts, so an
// invisible image with alpha 0 still catches touches — that is how touch areas are made.
// A `CanvasGroup` fades everything below it (`alpha` multiplies) and can make it ignore touches
// (`blocksRaycasts` false) or refuse interaction (`interactable` false). A group with
// `ignoreParentGroups` stops the groups above it from applying.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/fraction.h"
#include "platform/engine/math.h"

namespace redoubt {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The nearest canvas above (or on) this object.
  Canvas* canvas() const;
  /// True when the graphic takes part in ray casts (see the top of this file).
  bool IsRaycastTarget() const;
  /// `color.a` times the alphas of the opacity groups above.
  float effectiveAlpha() const;
  /// Sets the colour's alpha, keeping red, green and blue.
  void SetAlpha(float alpha) { color.a = alpha; }
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  const Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Part shown when `type` is Filled, 0 … 1 (clamped).
  Fraction fillAmount{1};
  /// Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Fit the text to its rectangle between the two sizes instead of `fontSize`.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};

class CanvasGroup : public Component {
 public:
  /// 0 … 1 (clamped).
  Fraction alpha{1};
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Whether the groups from `object` upwards let its graphics take ray casts / interaction, and the
  /// product of their alphas. Disabled groups do not count.
  static bool AllowsRaycasts(const GameObject* object);
  static bool AllowsInteraction(const GameObject* object);
  static float AlphaOf(const GameObject* object);
};

}  // namespace redoubt
