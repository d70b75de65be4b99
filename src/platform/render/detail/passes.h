#pragma once
// The renderer's two passes, on the cairo context of its picture.

#include "platform/render/frame_renderer.h"

struct _cairo;

namespace redoubt::render::detail {

/// Gathers what the world shows, places `camera` by `framing` around the followed target and the
/// fight, and draws the world view.
void DrawWorld(_cairo* cr, const RenderSettings& settings, ViewFraming& framing, ViewCamera& camera);
/// Draws every enabled root canvas over the picture of `width` × `height` pixels.
void DrawUi(_cairo* cr, int width, int height);
/// The screen's size (Screen::width, Screen::height).
void ScreenSize(int& width, int& height);

}  // namespace redoubt::render::detail
