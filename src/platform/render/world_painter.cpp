/*
 * Turns world points and metre sizes into cairo paths on one context, and places screen-fixed
 * panels and bars directly in picture pixels. World shapes go through the camera's ToPixels,
 * become a path, then are filled or stroked; simpler shapes hand over to more general ones, as a
 * dashed line does to a line and that to a polyline. Line width, colour, dash and cap live in the
 * shared context and outlast a call, so a method that changes dash, cap or smoothing puts the
 * usual value back. Captions read the list of covered boxes when they are drawn, so a box must be
 * reserved before the caption that should avoid it.
 */
#include "platform/render/world_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/detail/text_layout.h"
#include "platform/render/detail/ui_sprites.h"

namespace redoubt::render {

void WorldPainter::SetColor(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void WorldPainter::Circle(Vector3 centre, float radius, Color fill, Color outline, float outlineWidthPixels) {
  Vector2 p = camera_.ToPixels(centre);
  // Starting a new path matters here: cairo_arc draws a straight line from any current point left
  // over to the start of the arc.
  cairo_new_path(cr_);
  // The radius is at least half a pixel, so a tiny or far-zoomed circle still leaves a dot.
  cairo_arc(cr_, p.x, p.y, std::fmax(camera_.ToPixels(radius), 0.5f), 0, 2 * M_PI);
  SetColor(fill);
  if (outline.a > 0) {
    // A plain fill would clear the path; preserving it lets the outline stroke follow the same
    // circle.
    cairo_fill_preserve(cr_);
    SetColor(outline);
    cairo_set_line_width(cr_, outlineWidthPixels);
    cairo_stroke(cr_);
  } else {
    cairo_fill(cr_);
  }
}

void WorldPainter::Ring(Vector3 centre, float radius, Color color, float widthPixels) {
  Vector2 p = camera_.ToPixels(centre);
  const float r = std::fmax(camera_.ToPixels(radius), 0.5f);
  cairo_new_path(cr_);
  cairo_arc(cr_, p.x, p.y, r, 0, 2 * M_PI);
  SetColor(color);
  cairo_set_line_width(cr_, widthPixels);
  // The smoothing of a stroke costs by the area it encloses: a big ring (a blast radius) gets the
  // cheaper kind, which looks the same on a thin line.
  const bool big = r > 40;
  if (big) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
  cairo_stroke(cr_);
  if (big) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
}

void WorldPainter::Capsule(Vector3 a, Vector3 b, float radius, Color fill, Color outline) {
  // A round-capped line of twice the radius is exactly the stadium seen from above.
  Vector2 pa = camera_.ToPixels(a), pb = camera_.ToPixels(b);
  // Ends less than half a pixel apart are drawn as one circle around `a`, in Circle's default
  // outline width.
  if (Vector2::Distance(pa, pb) < 0.5f) return Circle(a, radius, fill, outline);
  const double width = 2.0 * camera_.ToPixels(radius);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  if (outline.a > 0) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, pa.x, pa.y);
    cairo_line_to(cr_, pb.x, pb.y);
    SetColor(outline);
    // The outline is a wider line laid under the fill: 3 pixels more in width leaves a rim of 1.5
    // on each side. A translucent fill therefore lets the outline's colour show through.
    cairo_set_line_width(cr_, width + 3.0);
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
  cairo_move_to(cr_, pa.x, pa.y);
  cairo_line_to(cr_, pb.x, pb.y);
  SetColor(fill);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
  // Butt is cairo's default cap; a round one left set would lengthen the ends of later lines and
  // dashes.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void WorldPainter::Triangle(Vector3 tip, Vector3 forward, float length, float width, Color fill) {
  Vector3 f{forward.x, 0, forward.z};
  f = f.normalized();
  // A direction with no horizontal part, such as straight up, has nothing to point along, so the
  // world's forward stands in.
  if (f == Vector3{}) f = Vector3::forward();
  // The horizontal perpendicular of `f`. With f = (0, 0, 1), the tip at the origin, length 2 and
  // width 1, side is (1, 0, 0) and the base corners are (0.5, 0, -2) and (-0.5, 0, -2).
  const Vector3 side{f.z, 0, -f.x};
  const Vector3 base = tip - f * length;
  const Vector3 points[3] = {tip, base + side * (width * 0.5f), base - side * (width * 0.5f)};
  Polygon(points, fill);
}

void WorldPainter::Polygon(std::span<const Vector3> points, Color fill, Color outline, float outlineWidthPixels) {
  if (points.size() < 3) return;
  cairo_new_path(cr_);
  for (const Vector3& w : points) {
    Vector2 p = camera_.ToPixels(w);
    // On an empty path cairo_line_to acts as a move, so the first point needs no case of its own.
    cairo_line_to(cr_, p.x, p.y);
  }
  cairo_close_path(cr_);
  SetColor(fill);
  if (outline.a > 0) {
    cairo_fill_preserve(cr_);
    SetColor(outline);
    cairo_set_line_width(cr_, outlineWidthPixels);
    cairo_stroke(cr_);
  } else {
    cairo_fill(cr_);
  }
}

void WorldPainter::Polyline(std::span<const Vector3> points, Color color, float widthPixels, bool closed) {
  if (points.size() < 2) return;
  cairo_new_path(cr_);
  for (const Vector3& w : points) {
    Vector2 p = camera_.ToPixels(w);
    cairo_line_to(cr_, p.x, p.y);
  }
  if (closed) cairo_close_path(cr_);
  SetColor(color);
  cairo_set_line_width(cr_, widthPixels);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

void WorldPainter::Line(Vector3 a, Vector3 b, Color color, float widthPixels) {
  const Vector3 points[2] = {a, b};
  Polyline(points, color, widthPixels);
}

void WorldPainter::DashedLine(Vector3 a, Vector3 b, Color color, float widthPixels, float dashPixels) {
  const double dash = dashPixels;
  // A single dash length serves for both the strokes and the gaps: 6 gives 6 pixels drawn, 6 left
  // out.
  cairo_set_dash(cr_, &dash, 1, 0);
  Line(a, b, color, widthPixels);
  // A count of 0 turns dashing off; without it later strokes on this context would be dashed too.
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void WorldPainter::Label(Vector3 at, std::string_view text, Color color, float sizePixels, float offsetPixels) {
  if (text.empty() || !debugOverlay_) return;
  Vector2 p = camera_.ToPixels(at);
  const detail::TextSize size = detail::MeasureText(cr_, text, sizePixels, false);
  // `y` is the text's top edge. For a point at y = 100, an offset of 22 and text 14 high it is 71,
  // which puts the text's middle at 78, 22 above the point.
  const double x = p.x - size.width * 0.5, y = p.y - offsetPixels - size.height * 0.5;
  // A dark plate keeps labels readable on every floor colour (a stroked outline of the glyphs
  // would cost more than the rest of a character's marks).
  cairo_new_path(cr_);
  cairo_rectangle(cr_, std::floor(x - 2), std::floor(y), std::ceil(size.width + 4), std::ceil(size.height));
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.45 * color.a);
  cairo_fill(cr_);
  detail::DrawTextAt(cr_, text, sizePixels, false, x, y, color);
}

void WorldPainter::HealthBar(Vector3 at, float fraction, Color fill, float widthPixels, float offsetPixels) {
  // NaN counts as empty, so only the dark background is drawn.
  const float f = std::isnan(fraction) ? 0.0f : Mathf::Clamp01(fraction);
  Vector2 p = camera_.ToPixels(at);
  // The 2 is half the bar's height of 4. With the default sizes a point at (100, 100) gives x = 85
  // and y = 76.
  const double x = p.x - widthPixels * 0.5, y = p.y - offsetPixels - 2.0;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x - 1, y - 1, widthPixels + 2, 6);
  cairo_set_source_rgba(cr_, 0.05, 0.05, 0.05, 0.85);
  cairo_fill(cr_);
  if (f > 0) {
    cairo_rectangle(cr_, x, y, widthPixels * f, 4);
    SetColor(fill);
    cairo_fill(cr_);
  }
}

namespace {

bool Overlap(const PixelBox& a, const PixelBox& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool WorldPainter::Free(const PixelBox& box) const {
  if (!covered_) return true;
  for (const PixelBox& c : *covered_)
    if (Overlap(box, c)) return false;
  return true;
}

PixelBox WorldPainter::Caption(Corner corner, std::span<const CaptionLine> lines, float sizePixels, float marginPixels) {
  constexpr int kMostLines = 8;
  constexpr double kPad = 8, kBarWidth = 90, kBarGap = 8;
  const double barHeight = sizePixels * 0.55;

  // Measure first: the panel fits the widest line.
  const CaptionLine* shown[kMostLines];
  double lineWidth[kMostLines];
  int n = 0;
  double width = 0, lineHeight = 0;
  for (const CaptionLine& line : lines) {
    // Skipped lines take no slot, so `n` counts shown lines only; lines past the eighth are
    // dropped.
    if (line.text.empty() || n == kMostLines) continue;
    const detail::TextSize size = detail::MeasureText(cr_, line.text, sizePixels, true);
    lineWidth[n] = size.width;
    lineHeight = std::max(lineHeight, std::ceil(size.height));
    const bool bar = line.bar >= 0;  // false for NaN too
    shown[n] = &line;
    // A line with a bar needs room for both: text 100 wide takes 100 + 8 + 90 = 198.
    width = std::fmax(width, lineWidth[n] + (bar ? kBarGap + kBarWidth : 0));
    ++n;
  }
  if (n == 0) return {};
  PixelBox box{0, 0, static_cast<float>(std::ceil(width + 2 * kPad)), static_cast<float>(lineHeight * n + 2 * kPad)};
  const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
  const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
  box.x = right ? camera_.width - marginPixels - box.width : marginPixels;
  box.y = bottom ? camera_.height - marginPixels - box.height : marginPixels;

  // Clear of the UI: a panel over most of the picture hides the caption; anything smaller that it
  // would lie under pushes it along the edge, away from its corner.
  if (covered_) {
    const float picture = static_cast<float>(camera_.width) * camera_.height;
    for (const PixelBox& c : *covered_)
      if (c.width * c.height >= picture * 0.5f && Overlap(box, c)) return {};
    // A push clears one box but may land on another, so the position is tested again after each,
    // 32 times at most.
    for (int tries = 0; tries < 32 && !Free(box); ++tries) {
      for (const PixelBox& c : *covered_) {
        if (!Overlap(box, c)) continue;
        // Half a margin stays between the two. With a margin of 12, a top caption under a box that
        // ends at y = 60 moves to 66.
        box.y = bottom ? c.y - marginPixels * 0.5f - box.height : c.y + c.height + marginPixels * 0.5f;
        break;
      }
    }
    // The pushes may have run out or carried the panel off the picture; then nothing is drawn and
    // the caller gets an empty box.
    if (!Free(box) || box.y < 0 || box.y + box.height > camera_.height) return {};
  }

  cairo_new_path(cr_);
  cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
  cairo_set_source_rgba(cr_, 0.06, 0.07, 0.08, 0.78);
  cairo_fill(cr_);
  for (int i = 0; i < n; ++i) {
    const CaptionLine& line = *shown[i];
    const double x = box.x + kPad, top = box.y + kPad + lineHeight * i;
    detail::DrawTextAt(cr_, line.text, sizePixels, true, x, top, line.color);
    // Written as a negation so that NaN also means no bar, matching the test used when measuring.
    if (!(line.bar >= 0)) continue;
    const double bx = x + lineWidth[i] + kBarGap, by = top + (lineHeight - barHeight) * 0.5;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, bx, by, kBarWidth, barHeight);
    cairo_set_source_rgba(cr_, 0.2, 0.2, 0.2, 0.9);
    cairo_fill(cr_);
    cairo_rectangle(cr_, bx, by, kBarWidth * Mathf::Clamp01(line.bar), barHeight);
    SetColor(line.barColor);
    cairo_fill(cr_);
  }
  return box;
}

void WorldPainter::AdArea(const PixelBox& box, std::string_view title) {
  if (box.width <= 0 || box.height <= 0) return;
  const detail::SpriteBox b{box.x, box.y, box.width, box.height};
  detail::DrawSprite(cr_, "ad_area", b, Color{0.86f, 0.87f, 0.89f, 1}, 1.0f, detail::ControlState::Normal);
  if (!title.empty()) {
    // The title grows with the box within limits: a height of 100 gives 30, 20 gives 10 and 200
    // gives 40.
    const double size = std::clamp(box.height * 0.3, 10.0, 40.0);
    detail::TextBox where{box.x + 4, box.y + 4, box.width - 8, box.height - 8, 1, 1};
    detail::DrawTextInBox(cr_, title, where, {size, std::min(size, 9.0), true}, Color{0.15f, 0.15f, 0.17f, 1});
  }
}

void WorldPainter::Reserve(const PixelBox& box) {
  // Without a list there is nothing to record. Empty boxes are kept out because Overlap would
  // still report one lying inside a caption.
  if (covered_ && box.width > 0 && box.height > 0) covered_->push_back(box);
}

}  // namespace redoubt::render
