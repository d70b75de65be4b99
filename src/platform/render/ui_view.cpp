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

void DrawImage(cairo_t* cr, const Image& image, const Quad& q, Color tint, float alpha) {
  if (alpha <= 0) return;
  SetColor(cr, tint, alpha);
  if (image.type != ImageType::Filled) {
    PathQuad(cr, q);
    cairo_fill(cr);
    return;
  }
  const float f = image.fillAmount;
  if (f <= 0) return;
  if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    const bool horizontal = image.fillMethod == FillMethod::Horizontal;
    const float a = image.fillOrigin == 1 ? 1 - f : 0, b = image.fillOrigin == 1 ? 1 : f;
    Quad part;
    if (horizontal) {
      part = Quad{{q.At(a, 0), q.At(a, 1), q.At(b, 1), q.At(b, 0)}};
    } else {
      part = Quad{{q.At(0, a), q.At(0, b), q.At(1, b), q.At(1, a)}};
    }
    PathQuad(cr, part);
    cairo_fill(cr);
    return;
  }
  // Radial: the pie, clipped to the rectangle.
  Vector2 centre;
  float lo = 0, hi = 0;
  RadialPie(image, centre, lo, hi);
  const float sweep = (hi - lo) * f;
  const float start = image.fillClockwise ? hi : lo, end = image.fillClockwise ? hi - sweep : lo + sweep;
  cairo_save(cr);
  PathQuad(cr, q);
  cairo_clip(cr);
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
  cairo_fill(cr);
  cairo_restore(cr);
}

// Lines of the text broken at '\n' and, where a line is wider than `width`, between words.
void LayoutLines(cairo_t* cr, const std::string& text, double width, std::vector<std::string>& lines) {
  lines.clear();
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(begin, end - begin);
    std::string line;
    size_t at = 0;
    while (at <= paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(at, space - at);
      std::string candidate = line.empty() ? word : line + " " + word;
      cairo_text_extents_t ext;
      cairo_text_extents(cr, candidate.c_str(), &ext);
      if (!line.empty() && ext.x_advance > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      at = space + 1;
    }
    lines.push_back(line);
    begin = end + 1;
  }
}

void DrawText(cairo_t* cr, const Text& label, const Quad& q, float scale, float alpha) {
  if (alpha <= 0 || label.text.empty()) return;
  // Text stays upright: it is laid out in the rectangle's bounds on the picture.
  float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
  for (const Vector2& v : q.p) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  const double w = x1 - x0, h = y1 - y0;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  static std::vector<std::string> lines;
  double size = std::max(1, label.fontSize) * scale;
  cairo_font_extents_t font;
  if (label.resizeTextForBestFit) {
    // The largest size between the two limits whose layout fits the rectangle.
    const int lo = std::max(1, std::min(label.resizeTextMinSize, label.resizeTextMaxSize));
    const int hi = std::max(lo, label.resizeTextMaxSize);
    for (int s = hi; s >= lo; --s) {
      size = s * scale;
      cairo_set_font_size(cr, size);
      LayoutLines(cr, label.text, w, lines);
      cairo_font_extents(cr, &font);
      double widest = 0;
      for (auto& line : lines) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, line.c_str(), &ext);
        widest = std::max(widest, ext.x_advance);
      }
      if (widest <= w && font.height * lines.size() <= h) break;
    }
  }
  cairo_set_font_size(cr, size);
  LayoutLines(cr, label.text, w, lines);
  cairo_font_extents(cr, &font);

  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
  const double block = font.height * lines.size();
  double top = row == 0 ? y0 : row == 1 ? y0 + (h - block) * 0.5 : y1 - block;
  SetColor(cr, label.color, alpha);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, lines[i].c_str(), &ext);
    const double x = column == 0 ? x0 : column == 1 ? x0 + (w - ext.x_advance) * 0.5 : x1 - ext.x_advance;
    cairo_move_to(cr, x, top + font.ascent + font.height * i);
    cairo_show_text(cr, lines[i].c_str());
  }
}

// The look of a button's graphic in its states, as engines tint them by default.
Color Tinted(const Graphic& graphic, float& alpha) {
  Color c = graphic.color;
  const GameObject* go = graphic.gameObject();
  for (auto& component : go->components()) {
    auto* s = dynamic_cast<const Selectable*>(component.get());
    if (!s || !s->enabled() || s->targetGraphic.get() != &graphic) continue;
    if (!s->IsInteractable()) {
      c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
      alpha *= 0.5f;
    } else if (s->isPressed()) {
      c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    }
  }
  return c;
}

void DrawObject(cairo_t* cr, const GameObject* go, int height) {
  if (!go->activeSelf()) return;
  const RectTransform* rt = go->GetComponent<RectTransform>();
  const ScrollRect* scroll = nullptr;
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
        Color tint = Tinted(*image, alpha);
        DrawImage(cr, *image, q, tint, alpha);
      } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
        DrawText(cr, *text, q, scale, alpha);
      }
    }
  }
  // A scroll view shows its content only inside its viewport.
  if (scroll) {
    const RectTransform* viewport = scroll->viewport.get() ? scroll->viewport.get() : rt;
    cairo_save(cr);
    PathQuad(cr, QuadOf(*viewport, height));
    cairo_clip(cr);
  }
  const Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) DrawObject(cr, t->GetChild(i)->gameObject(), height);
  if (scroll) cairo_restore(cr);
}

}  // namespace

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
