/*
 * Draws the game's stock UI sprites as cairo vector shapes, chosen by name, so no image is loaded
 * for them. DrawSprite is the way in: it drops empty or invisible boxes, gives buttons their own
 * handling of the control state, and for the rest turns the state into a changed tint and alpha
 * before passing both to one shape routine. Shape routines size themselves from the box, build a
 * path with the small helpers at the top, set a source and then paint. The cairo context is the
 * shared state: source, line width and line join stay as a routine left them, apart from the ad
 * area, which saves and restores around its clip.
 */
#include "platform/render/detail/ui_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/detail/text_layout.h"

namespace redoubt::render::detail {
namespace {

// Factors above 1 lighten, and the cap keeps a channel in range: 0.95 at 1.12 gives 1.064, stored
// as 1. Alpha is kept, so a shade is as opaque as the colour it came from.
Color Scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Weighted brightness; the weights add up to 1, so white stays white while pure green becomes
// 0.59.
Color Grey(Color c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l, l, l, c.a};
}

// Colour alpha and sprite alpha multiply, so a half-transparent tint in a half-faded sprite paints
// at 0.25.
void Source(cairo_t* cr, Color c, float alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)); }

// Only leaves the path on the context, replacing the one before; the caller fills or strokes it.
// Cairo joins each arc to the last with a straight line, which makes the sides. The radius is held
// to half the shorter side so that opposite corners cannot overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w * 0.5, h * 0.5}));
  cairo_new_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Sets the source without painting. Colours run from y0 to y1, so these must be the top and bottom
// of the shape filled next.
void VerticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom, float alpha) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, std::clamp(top.a * alpha, 0.0f, 1.0f));
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, std::clamp(bottom.a * alpha, 0.0f, 1.0f));
  cairo_set_source(cr, g);
  // The context holds its own reference to the pattern, so ours can go before the fill.
  cairo_pattern_destroy(g);
}

// A 100 × 50 button gets min(14, 25, 18) = 14; large ones stop at 18.
double Radius(const SpriteBox& b) { return std::min({b.height * 0.28, b.width * 0.25, 18.0}); }

// Two stacked slabs: a dark base and a lighter face that is shorter than the box by the press
// depth. At height 60 the depth is 4.2 and the face 55.8 high; pressing moves the face down 4.2,
// exactly over the base, so the box never changes.
void Button(cairo_t* cr, const SpriteBox& b, Color tint, float alpha, ControlState state, bool selected) {
  if (state == ControlState::Disabled) {
    // Greyed before any shade is derived, so base, face and outline all turn grey; the gold
    // selection marks keep their hue and only fade.
    tint = Grey(tint);
    alpha *= 0.6f;
  }
  const double depth = PressDepth(b), r = Radius(b);
  const bool pressed = state == ControlState::Pressed;
  const double faceY = pressed ? b.y + depth : b.y, faceH = b.height - depth;
  // The base the face stands on, seen below it while the button is up.
  RoundedRect(cr, b.x, b.y + depth, b.width, b.height - depth, r);
  Source(cr, Scaled(tint, 0.5f), alpha);
  cairo_fill(cr);
  const Color face = pressed ? Scaled(tint, 0.8f) : tint;
  RoundedRect(cr, b.x, faceY, b.width, faceH, r);
  VerticalGradient(cr, faceY, faceY + faceH, Scaled(face, 1.12f), Scaled(face, 0.82f), alpha);
  // Keeps the path, so the outline follows the same edge as the fill.
  cairo_fill_preserve(cr);
  Source(cr, Scaled(tint, 0.32f), alpha * 0.9f);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Light from above along the top edge.
  if (!pressed) {
    RoundedRect(cr, b.x + 3, faceY + 2, b.width - 6, std::max(2.0, faceH * 0.4), std::max(0.0, r - 2));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16 * alpha);
    cairo_fill(cr);
  }
  if (selected) {
    // The ring's radius grows by the same 2.5 as its offset, which keeps its corners parallel to
    // the face. With half of the 3 pixel line it reaches 4 pixels outside the face.
    RoundedRect(cr, b.x - 2.5, faceY - 2.5, b.width + 5, faceH + 5, r + 2.5);
    cairo_set_source_rgba(cr, 1.0, 0.86, 0.3, 0.95 * alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A tick on a gold badge at the upper-right corner: this is the one chosen.
    const double badge = std::clamp(faceH * 0.2, 7.0, 14.0);
    // The centre lies 0.6 of the badge radius inside the corner, so the remaining 0.4 overhangs
    // the face on both sides.
    const double cx = b.x + b.width - badge * 0.6, cy = faceY + badge * 0.6;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, badge, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1.0, 0.8, 0.2, alpha);
    cairo_fill(cr);
    cairo_move_to(cr, cx - badge * 0.5, cy);
    cairo_line_to(cr, cx - badge * 0.12, cy + badge * 0.4);
    cairo_line_to(cr, cx + badge * 0.5, cy - badge * 0.38);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.0, alpha);
    cairo_set_line_width(cr, std::max(1.5, badge * 0.28));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The cap outlives this call, and later strokes such as the reload arc and the hatching set
    // none of their own.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
}

void Panel(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const double r = std::min({10.0, b.width * 0.5, b.height * 0.5});
  RoundedRect(cr, b.x, b.y, b.width, b.height, r);
  Source(cr, tint, alpha);
  cairo_fill_preserve(cr);
  // White ignores the tint's colour but takes its alpha, so a faint panel does not keep a strong
  // outline.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.10 * alpha * tint.a);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void Bar(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  // Half the height gives round ends. A nearly empty bar, 6 wide and 20 high, is held to radius 3
  // by RoundedRect.
  RoundedRect(cr, b.x, b.y, b.width, b.height, b.height * 0.5);
  VerticalGradient(cr, b.y, b.y + b.height, Scaled(tint, 1.15f), Scaled(tint, 0.85f), alpha);
  cairo_fill(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer) {
  const double inner = outer * 0.45;
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, since y grows downward, and steps 36 degrees, alternating outer tips and
    // inner notches.
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Star(cairo_t* cr, const SpriteBox& b, Color tint, float alpha, bool active) {
  // The lower tips reach only about 0.81 of the radius down, so the centre sits a little below the
  // middle: in a 100 pixel square the star spans about 4 to 94.
  const double outer = std::min(b.width, b.height) * 0.5, cx = b.x + b.width * 0.5, cy = b.y + b.height * 0.54;
  StarPath(cr, cx, cy, outer);
  if (active) {
    VerticalGradient(cr, cy - outer, cy + outer, Scaled(tint, 1.15f), Scaled(tint, 0.8f), alpha);
    cairo_fill_preserve(cr);
    Source(cr, Scaled(tint, 0.35f), alpha);
  } else {
    // An unearned star is a faint fill inside a stronger outline of the same tint.
    Source(cr, Color{tint.r, tint.g, tint.b, tint.a * 0.25f}, alpha);
    cairo_fill_preserve(cr);
    Source(cr, Color{tint.r, tint.g, tint.b, tint.a * 0.8f}, alpha);
  }
  cairo_set_line_width(cr, std::max(1.0, outer * 0.1));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Icons fill the middle square of their box.
struct Square {
  double cx, cy, s;  // centre and side
};
// Icons keep their proportions in any box: 200 × 60 gives a 60 pixel square in the middle.
Square SquareOf(const SpriteBox& b) {
  return {b.x + b.width * 0.5, b.y + b.height * 0.5, std::min(b.width, b.height)};
}

// Declared ahead because Lock calls it in both of its forms.
void Padlock(cairo_t* cr, const SpriteBox& b, Color tint, float alpha);

void Lock(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  // The box's shape picks the form: 100 × 100 is a bare padlock, 200 × 100 a whole locked card.
  if (b.width < b.height * 1.3) return Padlock(cr, b, tint, alpha);
  // A locked card: greyed, with the padlock low in its middle, under the card's own texts.
  const double r = std::min({12.0, b.width * 0.5, b.height * 0.5});
  RoundedRect(cr, b.x, b.y, b.width, b.height, r);
  Source(cr, Scaled(Grey(tint), 0.62f), alpha);
  cairo_fill_preserve(cr);
  Source(cr, Scaled(Grey(tint), 0.35f), alpha);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const double s = b.height * 0.36;
  Padlock(cr, {b.x + b.width * 0.5 - s * 0.5, b.y + b.height * 0.6, s, s}, Scaled(Grey(tint), 0.25f), alpha);
}

void Padlock(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const Square q = SquareOf(b);
  const double bw = q.s * 0.7, bh = q.s * 0.5, bx = q.cx - bw / 2, by = q.cy - q.s * 0.05;
  cairo_new_path(cr);
  // Angles from π to 2π are the upper half of the circle on screen; its ends meet the top edge of
  // the body drawn next.
  cairo_arc(cr, q.cx, by, q.s * 0.22, M_PI, 2 * M_PI);
  Source(cr, tint, alpha);
  cairo_set_line_width(cr, q.s * 0.1);
  cairo_stroke(cr);
  RoundedRect(cr, bx, by, bw, bh, q.s * 0.08);
  Source(cr, tint, alpha);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, q.cx, by + bh * 0.45, q.s * 0.06, 0, 2 * M_PI);
  Source(cr, Scaled(tint, 0.3f), alpha);
  cairo_fill(cr);
}

void Reload(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const Square q = SquareOf(b);
  const double r = q.s * 0.32, w = q.s * 0.12;
  // Runs clockwise from -63 to 216 degrees, leaving a gap of 81 degrees for the arrowhead to point
  // into.
  const double from = -M_PI * 0.35, to = from + M_PI * 1.55;
  cairo_new_path(cr);
  cairo_arc(cr, q.cx, q.cy, r, from, to);
  Source(cr, tint, alpha);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
  // The arrowhead at the arc's end, pointing along it.
  const double ex = q.cx + r * std::cos(to), ey = q.cy + r * std::sin(to);
  const double tx = -std::sin(to), ty = std::cos(to);  // the way the arc runs
  const double nx = std::cos(to), ny = std::sin(to);
  const double a = q.s * 0.17;
  cairo_new_path(cr);
  // The tip lies ahead along the tangent and the two base corners slightly behind, to either side
  // of the line. The fill reuses the source set for the arc.
  cairo_move_to(cr, ex + tx * a, ey + ty * a);
  cairo_line_to(cr, ex + nx * a - tx * a * 0.2, ey + ny * a - ty * a * 0.2);
  cairo_line_to(cr, ex - nx * a - tx * a * 0.2, ey - ny * a - ty * a * 0.2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Heal(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const Square q = SquareOf(b);
  const double arm = q.s * 0.26, half = q.s * 0.36;
  RoundedRect(cr, q.cx - half, q.cy - half, 2 * half, 2 * half, q.s * 0.12);
  Source(cr, tint, alpha);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95 * alpha);
  cairo_rectangle(cr, q.cx - arm, q.cy - arm * 0.34, 2 * arm, arm * 0.68);
  cairo_rectangle(cr, q.cx - arm * 0.34, q.cy - arm, arm * 0.68, 2 * arm);
  // Both bars go into one fill, so where they cross the white is blended once.
  cairo_fill(cr);
}

void Weapon(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  // Three rounds standing side by side.
  const Square q = SquareOf(b);
  // Three widths and two gaps make 0.70 of the side, centred by i running from -1 to 1.
  const double w = q.s * 0.18, h = q.s * 0.62, gap = q.s * 0.08;
  for (int i = -1; i <= 1; ++i) {
    const double x = q.cx + i * (w + gap) - w / 2, y = q.cy - h / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + h * 0.35);
    cairo_curve_to(cr, x, y + h * 0.1, x + w * 0.5, y, x + w * 0.5, y);
    cairo_curve_to(cr, x + w * 0.5, y, x + w, y + h * 0.1, x + w, y + h * 0.35);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    Source(cr, tint, alpha);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + h * 0.72, w, h * 0.06);
    Source(cr, Scaled(tint, 0.45f), alpha);
    cairo_fill(cr);
  }
}

void AdSign(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const Square q = SquareOf(b);
  const double w = q.s * 0.86, h = q.s * 0.62;
  RoundedRect(cr, q.cx - w / 2, q.cy - h / 2, w, h, q.s * 0.1);
  Source(cr, tint, alpha);
  cairo_fill(cr);
  const double t = q.s * 0.2;
  cairo_new_path(cr);
  // Reaching further right than left balances the triangle: its centroid is only 0.07 t left of
  // the middle.
  cairo_move_to(cr, q.cx - t * 0.6, q.cy - t);
  cairo_line_to(cr, q.cx + t, q.cy);
  cairo_line_to(cr, q.cx - t * 0.6, q.cy + t);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95 * alpha);
  cairo_fill(cr);
}

void Home(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  const Square q = SquareOf(b);
  const double s = q.s;
  cairo_new_path(cr);
  cairo_move_to(cr, q.cx, q.cy - s * 0.36);
  cairo_line_to(cr, q.cx + s * 0.38, q.cy - s * 0.02);
  cairo_line_to(cr, q.cx + s * 0.26, q.cy - s * 0.02);
  cairo_line_to(cr, q.cx + s * 0.26, q.cy + s * 0.34);
  // The next four points cut the doorway out of the outline, so the background shows through it.
  cairo_line_to(cr, q.cx + s * 0.07, q.cy + s * 0.34);
  cairo_line_to(cr, q.cx + s * 0.07, q.cy + s * 0.12);
  cairo_line_to(cr, q.cx - s * 0.07, q.cy + s * 0.12);
  cairo_line_to(cr, q.cx - s * 0.07, q.cy + s * 0.34);
  cairo_line_to(cr, q.cx - s * 0.26, q.cy + s * 0.34);
  cairo_line_to(cr, q.cx - s * 0.26, q.cy - s * 0.02);
  cairo_line_to(cr, q.cx - s * 0.38, q.cy - s * 0.02);
  cairo_close_path(cr);
  Source(cr, tint, alpha);
  cairo_fill(cr);
}

void AdArea(cairo_t* cr, const SpriteBox& b, Color tint, float alpha) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  Source(cr, tint, alpha);
  cairo_fill_preserve(cr);
  // Confines the hatching, whose lines start and end beyond the box; the restore below lifts the
  // clip.
  cairo_clip(cr);
  // Hatching: this space belongs to the ad network, not to the game.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.10 * alpha);
  cairo_set_line_width(cr, 6);
  // Each line climbs at 45 degrees and so shifts right by the box height; starting that far to the
  // left covers the upper-left corner too.
  for (double d = -b.height; d < b.width; d += 22) {
    cairo_move_to(cr, b.x + d, b.y + b.height);
    cairo_line_to(cr, b.x + d + b.height, b.y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // Inset by half the line width, so the 2 pixel border stays wholly inside the box.
  cairo_rectangle(cr, b.x + 1, b.y + 1, b.width - 2, b.height - 2);
  cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.9 * alpha);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double tag = std::clamp(b.height * 0.36, 10.0, 28.0);
  // Measured first, so the yellow plate fits the word with 0.3 of the text size at either side.
  const TextSize size = MeasureText(cr, "AD", tag, true);
  cairo_rectangle(cr, b.x + 2, b.y + 2, size.width + tag * 0.6, size.height + 2);
  cairo_set_source_rgba(cr, 0.98, 0.78, 0.15, alpha);
  cairo_fill(cr);
  DrawTextAt(cr, "AD", tag, true, b.x + 2 + tag * 0.3, b.y + 3, Color{0.1f, 0.1f, 0.1f, alpha});
}

}  // namespace

// Seven percent of the height within 2 to 6 pixels: 60 gives 4.2, 100 gives 6.
double PressDepth(const SpriteBox& box) { return std::clamp(box.height * 0.07, 2.0, 6.0); }

// Exact names only. The list must match the names DrawSprite tests: one listed here alone would
// count as styled yet draw nothing.
bool IsStyledSprite(std::string_view s) {
  static constexpr std::string_view styled[] = {"button",     "button_selected", "panel",     "fill_bar",   "star_active",
                                                "star_passive", "lock",          "icon_reload", "icon_heal", "icon_weapon",
                                                "icon_ad",    "icon_home",       "ad_area"};
  return std::find(std::begin(styled), std::end(styled), s) != std::end(styled);
}

void DrawSprite(_cairo* cr, std::string_view s, const SpriteBox& b, Color tint, float alpha, ControlState state) {
  if (b.width <= 0 || b.height <= 0 || alpha <= 0) return;
  // Goes before the state changes below because Button applies the state itself; otherwise a
  // disabled button would fade twice, to 0.36.
  if (s == "button" || s == "button_selected") return Button(cr, b, tint, alpha, state, s == "button_selected");
  if (state == ControlState::Pressed) tint = Scaled(tint, 0.78f);
  if (state == ControlState::Disabled) tint = Grey(tint), alpha *= 0.6f;
  if (s == "panel") return Panel(cr, b, tint, alpha);
  if (s == "fill_bar") return Bar(cr, b, tint, alpha);
  if (s == "star_active" || s == "star_passive") return Star(cr, b, tint, alpha, s == "star_active");
  if (s == "lock") return Lock(cr, b, tint, alpha);
  if (s == "icon_reload") return Reload(cr, b, tint, alpha);
  if (s == "icon_heal") return Heal(cr, b, tint, alpha);
  if (s == "icon_weapon") return Weapon(cr, b, tint, alpha);
  if (s == "icon_ad") return AdSign(cr, b, tint, alpha);
  if (s == "icon_home") return Home(cr, b, tint, alpha);
  if (s == "ad_area") return AdArea(cr, b, tint, alpha);
}

}  // namespace redoubt::render::detail
