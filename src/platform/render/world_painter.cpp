#include "platform/render/world_painter.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace redoubt::render {

void WorldPainter::SetColor(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void WorldPainter::Circle(Vector3 centre, float radius, Color fill, Color outline, float outlineWidthPixels) {
  Vector2 p = camera_.ToPixels(centre);
  cairo_new_path(cr_);
  cairo_arc(cr_, p.x, p.y, std::fmax(camera_.ToPixels(radius), 0.5f), 0, 2 * M_PI);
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

void WorldPainter::Ring(Vector3 centre, float radius, Color color, float widthPixels) {
  Vector2 p = camera_.ToPixels(centre);
  cairo_new_path(cr_);
  cairo_arc(cr_, p.x, p.y, std::fmax(camera_.ToPixels(radius), 0.5f), 0, 2 * M_PI);
  SetColor(color);
  cairo_set_line_width(cr_, widthPixels);
  cairo_stroke(cr_);
}

void WorldPainter::Capsule(Vector3 a, Vector3 b, float radius, Color fill, Color outline) {
  // A round-capped line of twice the radius is exactly the stadium seen from above.
  Vector2 pa = camera_.ToPixels(a), pb = camera_.ToPixels(b);
  if (Vector2::Distance(pa, pb) < 0.5f) return Circle(a, radius, fill, outline);
  const double width = 2.0 * camera_.ToPixels(radius);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  if (outline.a > 0) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, pa.x, pa.y);
    cairo_line_to(cr_, pb.x, pb.y);
    SetColor(outline);
    cairo_set_line_width(cr_, width + 3.0);
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
  cairo_move_to(cr_, pa.x, pa.y);
  cairo_line_to(cr_, pb.x, pb.y);
  SetColor(fill);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void WorldPainter::Triangle(Vector3 tip, Vector3 forward, float length, float width, Color fill) {
  Vector3 f{forward.x, 0, forward.z};
  f = f.normalized();
  if (f == Vector3{}) f = Vector3::forward();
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
  cairo_set_dash(cr_, &dash, 1, 0);
  Line(a, b, color, widthPixels);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void WorldPainter::Label(Vector3 at, std::string_view text, Color color, float sizePixels, float offsetPixels) {
  if (text.empty()) return;
  const std::string owned(text);
  Vector2 p = camera_.ToPixels(at);
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, sizePixels);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, owned.c_str(), &ext);
  const double x = p.x - ext.width * 0.5 - ext.x_bearing;
  const double y = p.y - offsetPixels - ext.height * 0.5 - ext.y_bearing;
  // A dark halo keeps labels readable on every floor colour.
  cairo_new_path(cr_);
  cairo_move_to(cr_, x, y);
  cairo_text_path(cr_, owned.c_str());
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.6 * color.a);
  cairo_set_line_width(cr_, 2.5);
  cairo_stroke(cr_);
  cairo_move_to(cr_, x, y);
  SetColor(color);
  cairo_show_text(cr_, owned.c_str());
}

void WorldPainter::HealthBar(Vector3 at, float fraction, Color fill, float widthPixels, float offsetPixels) {
  const float f = std::isnan(fraction) ? 0.0f : Mathf::Clamp01(fraction);
  Vector2 p = camera_.ToPixels(at);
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

}  // namespace redoubt::render
