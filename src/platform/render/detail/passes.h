#pragma once
// The renderer's two passes, on the cairo context of its picture.

#include <span>
#include <vector>

#include "platform/render/frame_renderer.h"
#include "platform/render/world_painter.h"

struct _cairo;

namespace redoubt::render::detail {

/// An image at least this opaque covers what lies under it: the caption keeps clear of it.
inline constexpr float kCoveringAlpha = 0.3f;

/// Gathers what the world shows, places `camera` by `framing` around the followed target and the
/// fight, and draws the world view. `ui` are the boxes the UI will cover (picture pixels).
void DrawWorld(_cairo* cr, const RenderSettings& settings, ViewFraming& framing, ViewCamera& camera,
               std::span<const PixelBox> ui);
/// Runs the drawers that cover the UI too (DrawOrder::Screen and above).
void DrawOverUi(_cairo* cr, const RenderSettings& settings, const ViewCamera& camera);
/// Draws every enabled root canvas over the picture of `width` × `height` pixels.
void DrawUi(_cairo* cr, int width, int height);
/// The boxes of the picture (`width` × `height`) that the UI's visible images cover.
void UiBoxes(int width, int height, std::vector<PixelBox>& out);
/// The screen's size (Screen::width, Screen::height).
void ScreenSize(int& width, int& height);

}  // namespace redoubt::render::detail
