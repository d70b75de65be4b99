// The UI pass: every enabled root canvas, bottom first (UI::InputCanvases' order), each tree parent
// first and siblings in order, exactly where the I/O layer puts its rectangles.
//
// The I/O layer's screen has its origin at the bottom-left with y up; the picture's is the
// upper-left with y down. `ToPicture` is the one place that converts.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"
#include "platform/render/detail/passes.h"
#include "platform/render/detail/text_layout.h"
#include "platform/render/detail/ui_sprites.h"
#include "platform/render/ui_in_pictures.h"

namespace redoubt::render::detail {
namespace {

struct Quad {
  Vector2 p[4];  // picture pixels: lower-left, upper-left, upper-right, lower-right of the rectangle
  // The point at fractions (u, v) of the rectangle, u to the right and v up as the UI reads it.
  Vector2 At(float u, float v) const { return p[0] + (p[3] - p[0]) * u + (p[1] - p[0]) * v; }
  float Width() const { return Vector2::Distance(p[0], p[3]); }
  float Height() const { return Vector2::Distance(p[0], p[1]); }
};

Vector2 ToPicture(Vector3 screen, int pictureHeight) { return {screen.x, static_cast<float>(pictureHeight) - screen.y}; }

Quad QuadOf(const RectTransform& rt, int pictureHeight) {
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  Quad q;
  for (int i = 0; i < 4; ++i) q.p[i] = ToPicture(corners[i], pictureHeight);
  return q;
}

void PathQuad(cairo_t* cr, const Quad& q) {
  cairo_new_path(cr);
  for (const Vector2& v : q.p) cairo_line_to(cr, v.x, v.y);
  cairo_close_path(cr);
}

void SetColor(cairo_t* cr, Color c, float alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, Mathf::Clamp01(alpha));
}

// The pie of a radial fill, in the rectangle's own fractions: centre, the angles (degrees, v up) it
// may span, and which end it starts from.
void RadialPie(const Image& image, Vector2& centre, float& lo, float& hi) {
  const int o = image.fillOrigin;
  switch (image.fillMethod) {
    case FillMethod::Radial90: {
      static const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float from[4] = {0, -90, 180, 90};
      const int i = ((o % 4) + 4) % 4;
      centre = corner[i];
      lo = from[i];
      hi = lo + 90;
      break;
    }
    case FillMethod::Radial180: {
      static const Vector2 edge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float from[4] = {0, -90, 180, 90};
      const int i = ((o % 4) + 4) % 4;
      centre = edge[i];
      lo = from[i];
      hi = lo + 180;
      break;
    }
    default: {
      static const float start[4] = {-90, 0, 90, 180};
      centre = {0.5f, 0.5f};
      lo = start[((o % 4) + 4) % 4];
      hi = lo + 360;
      break;
    }
  }
}

// The part of the rectangle an image shows, as the current path: all of it, or its fill.
void FillPath(cairo_t* cr, const Image& image, const Quad& q) {
  const float f = image.fillAmount;
  if (image.type != ImageType::Filled) return PathQuad(cr, q);
  if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    const float a = image.fillOrigin == 1 ? 1 - f : 0, b = image.fillOrigin == 1 ? 1 : f;
    if (image.fillMethod == FillMethod::Horizontal)
      return PathQuad(cr, Quad{{q.At(a, 0), q.At(a, 1), q.At(b, 1), q.At(b, 0)}});
    return PathQuad(cr, Quad{{q.At(0, a), q.At(0, b), q.At(1, b), q.At(1, a)}});
  }
  // Radial: the pie, to be clipped by the rectangle.
  Vector2 centre;
  float lo = 0, hi = 0;
  RadialPie(image, centre, lo, hi);
  const float sweep = (hi - lo) * f;
  const float start = image.fillClockwise ? hi : lo, end = image.fillClockwise ? hi - sweep : lo + sweep;
  cairo_new_path(cr);
  Vector2 c = q.At(centre.x, centre.y);
  cairo_move_to(cr, c.x, c.y);
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 5.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float deg = start + (end - start) * static_cast<float>(i) / steps;
    const float rad = deg * Mathf::Deg2Rad;
    // Radius 2 in fractions reaches past every corner from any centre; the clip trims it.
    Vector2 p = q.At(centre.x + 2.0f * std::cos(rad), centre.y + 2.0f * std::sin(rad));
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
}

bool Radial(const Image& image) {
  return image.type == ImageType::Filled && image.fillMethod != FillMethod::Horizontal &&
         image.fillMethod != FillMethod::Vertical;
}

// The rectangle's upright bounds on the picture.
SpriteBox BoundsOf(const Quad& q) {
  float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
  for (const Vector2& v : q.p) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// True when the rectangle stands upright on the picture (no turn), so that a sprite's shape fits it.
bool Upright(const Quad& q) {
  return std::fabs(q.p[0].x - q.p[1].x) < 0.5f && std::fabs(q.p[1].y - q.p[2].y) < 0.5f && q.p[3].x > q.p[0].x &&
         q.p[0].y > q.p[1].y;
}

void DrawImage(cairo_t* cr, const Image& image, const Quad& q, Color tint, float alpha, ControlState state) {
  if (alpha <= 0) return;
  const bool styled = image.sprite && Upright(q) && IsStyledSprite(image.sprite->name);
  // An opaque bar shows the length it fills: its empty part is a dim track (a translucent one, a
  // glow over another bar, does not).
  const bool track = styled && image.type == ImageType::Filled && image.sprite->name == "fill_bar" && tint.a >= 0.9f;
  if (image.type == ImageType::Filled && image.fillAmount <= 0 && !track) return;
  if (!styled) {
    // The look of a plain image in a control's states, as engines tint them by default.
    if (state != ControlState::Normal) tint = {tint.r * 0.78f, tint.g * 0.78f, tint.b * 0.78f, tint.a};
    if (state == ControlState::Disabled) alpha *= 0.5f;
  }
  if (!styled && image.type != ImageType::Filled) {
    SetColor(cr, tint, alpha);
    PathQuad(cr, q);
    cairo_fill(cr);
    return;
  }
  cairo_save(cr);
  if (Radial(image)) {
    PathQuad(cr, q);
    cairo_clip(cr);
  }
  if (styled) {
    if (image.type == ImageType::Filled) {
      if (track)
        DrawSprite(cr, "fill_bar", BoundsOf(q), Color{tint.r * 0.35f, tint.g * 0.35f, tint.b * 0.35f, tint.a}, alpha * 0.6f,
                   state);
      FillPath(cr, image, q);
      cairo_clip(cr);
    }
    DrawSprite(cr, image.sprite->name, BoundsOf(q), tint, alpha, state);
  } else {
    SetColor(cr, tint, alpha);
    FillPath(cr, image, q);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawText(cairo_t* cr, const Text& label, const Quad& q, float scale, float alpha) {
  if (alpha <= 0 || label.text.empty()) return;
  // Text stays upright: it is laid out in the rectangle's bounds on the picture.
  const SpriteBox b = BoundsOf(q);
  TextBox box{b.x, b.y, b.width, b.height, 0, 0};
  const int a = static_cast<int>(label.alignment);
  box.column = a % 3;
  box.row = a / 3;
  TextFit fit;
  if (label.resizeTextForBestFit) {
    const int lo = std::max(1, std::min(label.resizeTextMinSize, label.resizeTextMaxSize));
    fit.largest = std::max(lo, label.resizeTextMaxSize) * scale;
    fit.smallest = lo * scale;
  } else {
    // A text too big for its box shrinks, down to half its size, before its words are broken.
    fit.largest = std::max(1, label.fontSize) * scale;
    fit.smallest = std::max(1.0, std::floor(fit.largest * 0.5));
  }
  Color c = label.color;
  c.a = alpha;
  DrawTextInBox(cr, label.text, box, fit, c);
}

// The state a control shows on its target graphic; Normal for graphics that are no control's.
ControlState StateOf(const Graphic& graphic) {
  const GameObject* go = graphic.gameObject();
  for (auto& component : go->components()) {
    auto* s = dynamic_cast<const Selectable*>(component.get());
    if (!s || !s->enabled() || s->targetGraphic.get() != &graphic) continue;
    if (!s->IsInteractable()) return ControlState::Disabled;
    if (s->isPressed()) return ControlState::Pressed;
  }
  return ControlState::Normal;
}

// How far a pressed button's face sank: what lies on the face sinks with it.
double SunkBy(const GameObject* go, const Quad& q) {
  for (auto& component : go->components()) {
    auto* s = dynamic_cast<const Selectable*>(component.get());
    if (!s || !s->enabled() || !s->isPressed() || !s->IsInteractable()) continue;
    auto* image = dynamic_cast<const Image*>(s->targetGraphic.get());
    if (image && image->gameObject() == go && image->sprite && Upright(q) &&
        (image->sprite->name == "button" || image->sprite->name == "button_selected"))
      return PressDepth(BoundsOf(q));
  }
  return 0;
}

void DrawObject(cairo_t* cr, const GameObject* go, int height) {
  if (!go->activeSelf() || UiInPictures::IsLeftOut(go)) return;
  const RectTransform* rt = go->GetComponent<RectTransform>();
  const ScrollRect* scroll = nullptr;
  double sunk = 0;
  if (rt) {
    const Quad q = QuadOf(*rt, height);
    const Rect local = rt->rect();
    const float scale = local.height > 0 ? q.Height() / local.height : 1.0f;
    for (auto& component : go->components()) {
      if (!component->enabled()) continue;
      if (auto* scrollRect = dynamic_cast<const ScrollRect*>(component.get())) scroll = scrollRect;
      auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic) continue;
      float alpha = graphic->effectiveAlpha();
      if (auto* image = dynamic_cast<const Image*>(graphic)) {
        DrawImage(cr, *image, q, image->color, alpha, StateOf(*image));
      } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
        DrawText(cr, *text, q, scale, alpha);
      }
    }
    sunk = SunkBy(go, q);
  }
  // A scroll view shows its content only inside its viewport.
  cairo_save(cr);
  if (scroll) {
    const RectTransform* viewport = scroll->viewport.get() ? scroll->viewport.get() : rt;
    PathQuad(cr, QuadOf(*viewport, height));
    cairo_clip(cr);
  }
  if (sunk > 0) cairo_translate(cr, 0, sunk);
  const Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) DrawObject(cr, t->GetChild(i)->gameObject(), height);
  cairo_restore(cr);
}

// Where visible images lie (picture pixels, before the stretch to the picture): what the caption
// keeps clear of.
void CollectBoxes(const GameObject* go, int height, std::vector<PixelBox>& out) {
  if (!go->activeSelf() || UiInPictures::IsLeftOut(go)) return;
  if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
    for (auto& component : go->components()) {
      auto* image = dynamic_cast<const Image*>(component.get());
      if (!image || !image->enabled() || image->effectiveAlpha() < kCoveringAlpha) continue;
      if (image->type == ImageType::Filled && image->fillAmount <= 0) continue;
      const SpriteBox b = BoundsOf(QuadOf(*rt, height));
      out.push_back({static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width), static_cast<float>(b.height)});
      break;
    }
  }
  const Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectBoxes(t->GetChild(i)->gameObject(), height, out);
}

}  // namespace

void UiBoxes(int width, int height, std::vector<PixelBox>& out) {
  out.clear();
  static std::vector<Canvas*> canvases;
  UI::InputCanvases(canvases);
  const float sx = Screen::width() > 0 ? static_cast<float>(width) / Screen::width() : 1.0f;
  const float sy = Screen::height() > 0 ? static_cast<float>(height) / Screen::height() : 1.0f;
  for (Canvas* canvas : canvases) CollectBoxes(canvas->gameObject(), Screen::height(), out);
  for (PixelBox& b : out) b = {b.x * sx, b.y * sy, b.width * sx, b.height * sy};
}

void DrawUi(_cairo* cr, int width, int height) {
  static std::vector<Canvas*> canvases;
  UI::InputCanvases(canvases);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // The picture may be bigger or smaller than the screen the UI was laid out for: stretch to fit.
  const double sx = Screen::width() > 0 ? static_cast<double>(width) / Screen::width() : 1.0;
  const double sy = Screen::height() > 0 ? static_cast<double>(height) / Screen::height() : 1.0;
  cairo_scale(cr, sx, sy);
  for (Canvas* canvas : canvases) DrawObject(cr, canvas->gameObject(), Screen::height());
}

void ScreenSize(int& width, int& height) {
  width = Screen::width();
  height = Screen::height();
}

}  // namespace redoubt::render::detail
