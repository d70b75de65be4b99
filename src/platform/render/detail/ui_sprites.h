#pragma once
// The look of the UI's sprites. The game ships no bitmaps: an image names its sprite
// (content/assets.json) and the picture draws that sprite as a shape in the image's colour.
//
//   button, button_selected   a raised game button: rounded, lit from above, standing on a darker
//                             base; pressed it sinks onto the base and darkens; disabled it greys.
//                             The selected one carries a bright rim and a ticked badge.
//   panel                     a rounded panel with a faint rim
//   fill_bar                  a bar with round ends (the UI pass draws an opaque filled bar's
//                             part over a dim track of its whole length)
//   star_active, star_passive a five-pointed star, filled gold / a dim outline
//   lock                      a padlock; in a wide box a greyed card with a padlock
//   icon_reload, icon_heal, icon_weapon, icon_ad, icon_home, icon_retry
//                             icons drawn in the image's colour: a turning arrow, a medical cross,
//                             a magazine of rounds, a play sign on a screen, a house, a circling arrow
//   ad_area                   an ad's space: hatched, with an "AD" tag
// An image without a sprite, or one whose rectangle is turned on the screen, is a plain quad.

#include <string_view>

#include "platform/engine/math.h"

struct _cairo;

namespace redoubt::render::detail {

/// How a control shows the image.
enum class ControlState { Normal, Pressed, Disabled };

/// Picture pixels of the image's rectangle, upright: (x, y) its upper-left corner.
struct SpriteBox {
  double x = 0, y = 0, width = 0, height = 0;
};

/// True when `sprite` is one this file draws.
bool IsStyledSprite(std::string_view sprite);
/// Draws the sprite in `box` with `tint` at `alpha`. The caller has set any clip (a fill).
void DrawSprite(_cairo* cr, std::string_view sprite, const SpriteBox& box, Color tint, float alpha, ControlState state);
/// How far a pressed button's face sinks, pixels (its labels sink with it).
double PressDepth(const SpriteBox& box);

}  // namespace redoubt::render::detail
