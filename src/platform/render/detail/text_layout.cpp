#include "platform/render/detail/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace redoubt::render::detail {
namespace {

constexpr const char* kFamily = "DejaVu Sans";

// The one layout of the pictures and the font description it is set with; kept for the whole run
// (Pango keeps its font map for the process anyway).
struct Shared {
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  PangoFontDescription* font = nullptr;
  std::string valid;  // scratch: the text with broken UTF-8 replaced
};

Shared& Get() {
  static Shared shared = [] {
    Shared s;
    s.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    s.layout = pango_layout_new(s.context);
    s.font = pango_font_description_from_string(kFamily);
    return s;
  }();
  return shared;
}

// The layout, made ready for this context (its transform and font options) with `text` at `size`.
PangoLayout* Prepare(cairo_t* cr, std::string_view text, double size, bool bold) {
  Shared& s = Get();
  pango_cairo_update_context(cr, s.context);
  pango_layout_context_changed(s.layout);
  pango_font_description_set_absolute_size(s.font, std::max(1.0, size) * PANGO_SCALE);
  pango_font_description_set_weight(s.font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(s.layout, s.font);
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    pango_layout_set_text(s.layout, text.data(), static_cast<int>(text.size()));
  } else {
    gchar* mended = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    s.valid = mended;
    g_free(mended);
    pango_layout_set_text(s.layout, s.valid.data(), static_cast<int>(s.valid.size()));
  }
  return s.layout;
}

void SetWidth(PangoLayout* layout, double width, PangoWrapMode wrap) {
  pango_layout_set_width(layout, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, wrap);
}

// True when the layout, wrapped at word boundaries, fits a box of `width` × `height`.
bool Fits(PangoLayout* layout, double width, double height) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return logical.width <= width + 0.5 && logical.height <= height + 0.5;
}

void Draw(cairo_t* cr, PangoLayout* layout, double x, double y, Color color) {
  cairo_set_source_rgba(cr, color.r, color.g, color.b, std::clamp(color.a, 0.0f, 1.0f));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

TextResult DrawTextInBox(_cairo* cr, std::string_view text, const TextBox& box, const TextFit& fit, Color color) {
  TextResult result;
  if (text.empty() || box.width <= 0 || box.height <= 0) return result;
  const double largest = std::max(1.0, fit.largest), smallest = std::clamp(fit.smallest, 1.0, largest);
  PangoLayout* layout = Prepare(cr, text, largest, fit.bold);
  SetWidth(layout, box.width, PANGO_WRAP_WORD);
  double size = largest;
  bool fits = Fits(layout, box.width, box.height);
  if (!fits && smallest < largest) {
    // The largest whole-pixel size that fits, found by halving the range: a handful of layouts.
    double lo = std::floor(smallest), hi = std::ceil(largest) - 1;
    double best = -1;
    while (lo <= hi) {
      const double mid = std::floor((lo + hi) * 0.5);
      layout = Prepare(cr, text, mid, fit.bold);
      SetWidth(layout, box.width, PANGO_WRAP_WORD);
      if (Fits(layout, box.width, box.height)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    fits = best > 0;
    size = fits ? best : smallest;
    layout = Prepare(cr, text, size, fit.bold);
    SetWidth(layout, box.width, PANGO_WRAP_WORD);
  }
  if (!fits) {
    // Even the smallest size is too big with whole words: break inside them, and clip the rest.
    SetWidth(layout, box.width, PANGO_WRAP_WORD_CHAR);
    fits = Fits(layout, box.width, box.height);
  }
  static const PangoAlignment aligns[3] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT};
  pango_layout_set_alignment(layout, aligns[std::clamp(box.column, 0, 2)]);

  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const double blockHeight = logical.height;
  double top = box.row == 0 ? box.y : box.row == 1 ? box.y + (box.height - blockHeight) * 0.5 : box.y + box.height - blockHeight;
  if (!fits) top = std::max(top, box.y);  // what overflows goes off the bottom, the first line stays
  result.size = size;
  result.x = box.x + logical.x;
  result.y = top + logical.y;
  result.width = logical.width;
  result.height = logical.height;
  result.clipped = !fits;
  if (!fits) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
  }
  Draw(cr, layout, box.x, top, color);
  if (!fits) {
    cairo_restore(cr);
    result.x = std::max(result.x, box.x);
    result.y = std::max(result.y, box.y);
    result.width = std::min(result.width, box.x + box.width - result.x);
    result.height = std::min(result.height, box.y + box.height - result.y);
  }
  return result;
}

TextSize MeasureText(_cairo* cr, std::string_view text, double size, bool bold) {
  PangoLayout* layout = Prepare(cr, text, size, bold);
  SetWidth(layout, -1, PANGO_WRAP_WORD);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width), static_cast<double>(logical.height),
          pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE)};
}

void DrawTextAt(_cairo* cr, std::string_view text, double size, bool bold, double x, double y, Color color) {
  if (text.empty()) return;
  PangoLayout* layout = Prepare(cr, text, size, bold);
  SetWidth(layout, -1, PANGO_WRAP_WORD);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  Draw(cr, layout, x, y, color);
}

}  // namespace redoubt::render::detail
