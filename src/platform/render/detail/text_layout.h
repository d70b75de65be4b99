#pragma once
// Text of the pictures, shaped and laid out by Pango on the picture's cairo context: kerning and
// ligatures from the font, glyphs missing from it taken from another installed font, lines broken
// between words (inside a word only when the word alone is too wide), and boxes that a text is made
// to fit by shrinking it and, at the smallest size, by clipping.
//
// One layout serves every text of a picture: the renderer draws on one thread.

#include <string_view>

#include "platform/engine/math.h"

struct _cairo;

namespace redoubt::render::detail {

/// How a text sits in its box.
struct TextBox {
  double x = 0, y = 0, width = 0, height = 0;  ///< picture pixels, (x, y) the upper-left corner
  int column = 0;  ///< 0 left, 1 centre, 2 right
  int row = 0;     ///< 0 top, 1 middle, 2 bottom
};

/// The size range a text may take in its box: it is drawn at `largest` when it fits there, else at
/// the largest size down to `smallest` at which it fits (whole words on their lines); when even
/// `smallest` does not fit, words are broken and whatever still overflows the box is clipped.
struct TextFit {
  double largest = 14;
  double smallest = 14;
  bool bold = false;
};

/// What was drawn: the size chosen and the box the lines take (picture pixels).
struct TextResult {
  double size = 0;
  double x = 0, y = 0, width = 0, height = 0;
  bool clipped = false;
};

/// Draws `text` in `color` inside `box`. Text that is not valid UTF-8 is drawn with its broken bytes
/// replaced.
TextResult DrawTextInBox(_cairo* cr, std::string_view text, const TextBox& box, const TextFit& fit, Color color);

/// The size of one unwrapped line (or several, at '\n') of `text` at `size` pixels: its logical
/// width and height and its baseline below the top.
struct TextSize {
  double width = 0, height = 0, baseline = 0;
};
TextSize MeasureText(_cairo* cr, std::string_view text, double size, bool bold);
/// Draws the text unwrapped with its upper-left corner at (x, y).
void DrawTextAt(_cairo* cr, std::string_view text, double size, bool bold, double x, double y, Color color);

}  // namespace redoubt::render::detail
