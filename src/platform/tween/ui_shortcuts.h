#pragma once
// Tweens on UI objects: fades of images, texts and opacity groups, colours, fill amounts and
// anchored positions, tied to their object like the transform shortcuts. Linking this library also
// gives `TweenAnimations` the colour, alpha, fill and anchored-position channels of the objects
// that have them (an image or text for colour and alpha, else an opacity group for alpha).

#include "platform/engine/io/ui.h"
#include "platform/tween/engine_binding.h"

namespace redoubt::Tweens {

/// The graphic's alpha to `end` (0 … 1) over `seconds`.
TweenHandle Fade(Graphic* graphic, float end, float seconds);
/// The group's alpha to `end` (0 … 1) over `seconds`.
TweenHandle Fade(CanvasGroup* group, float end, float seconds);
TweenHandle ColorTo(Graphic* graphic, Color end, float seconds);
/// The image's fill amount to `end` (0 … 1) over `seconds`.
TweenHandle Fill(Image* image, float end, float seconds);
/// The element's anchored position to `end` (pixels) over `seconds`.
TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float seconds);

}  // namespace redoubt::Tweens
