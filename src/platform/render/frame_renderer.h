#pragma once
// FrameRenderer: one picture of the running game — the top-down world view with the UI canvas over
// it — drawn with cairo into an image of the phone's screen size.
//
// The world view (world_view.cpp) follows a target: the object named `follow`, else the object
// tagged "Player", else the middle of everything that has a collider. It frames the fight around it
// (view_framing.h: the target and the game's focus points fitted into the picture, between the
// closest zoom `pixelsPerMetre` and the farthest `farthestPixelsPerMetre`, eased from picture to
// picture), and shows, bottom to top:
//   floors (Geometry layer 0 boxes no thicker than 0.5 m, or with their top at most 0.1 m above
//   the ground), then drawers of order < 150;
//   walls (other Geometry boxes), covers (Cover layer 8: low ones, at most 1.2 m high, lighter and
//   outlined, tall ones dark), other solid colliders, then drawers of order 150 … 180;
//   triggers as dashed outlines, navigation agents' paths, then drawers of order 180 … 250;
//   capsules of the Character (10) and Enemy (12) layers as discs with a facing nose, blue and red
//   (the player, tagged "Player", with a white rim and a glow; colliders of body parts under a
//   capsule are not drawn), then the drawers up to DrawOrder::Screen.
// The UI pass (ui_view.cpp) then draws every enabled root canvas in sorting order, each tree parent
// first and siblings in order, images by their sprites' looks (detail/ui_sprites.h) and text laid
// out by Pango (detail/text_layout.h), UI that follows the world through the game's camera left out
// (ui_in_pictures.h). Last, the drawers of DrawOrder::Screen and above cover the UI too (the ads).
// Captions of the world view keep clear of what the UI and the ads cover; the framing keeps the
// fight clear of the UI's controls at the top and the bottom.
//
// Drawing happens only when asked (Draw): the engine never calls it on its own, so a headless run
// pays nothing for the renderer's existence.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/view_camera.h"
#include "platform/render/view_framing.h"

namespace redoubt::render {

/// Layers the world view knows by number.
namespace ViewLayers {
inline constexpr int Geometry = 0;
inline constexpr int Cover = 8;
inline constexpr int Character = 10;
inline constexpr int Enemy = 12;
}  // namespace ViewLayers

/// Height above which a cover is tall, metres.
inline constexpr float kLowCoverHeight = 1.2f;
/// Thickness up to which a Geometry box is a floor, metres.
inline constexpr float kFloorThickness = 0.5f;
/// A Geometry box whose top is no higher than this is a floor however thick (a slab under the
/// ground), metres.
inline constexpr float kFloorTop = 0.1f;

struct RenderSettings {
  int width = 0;                 ///< picture size, pixels; 0 takes the screen's (Screen::width / height)
  int height = 0;
  float pixelsPerMetre = 24.0f;  ///< world view scale, > 0: the closest the framing zooms in
  float farthestPixelsPerMetre = 8.0f;  ///< the farthest it zooms out (at most `pixelsPerMetre`)
  bool frameFight = true;        ///< false: always centred on the target at `pixelsPerMetre`
  std::string follow;            ///< name or path of the object to keep in view; empty: the one tagged "Player"
  bool drawUi = true;            ///< draw the UI canvases over the world
  bool debugOverlay = false;     ///< also what only developers need: state words, ad placements
};

/// The colours the view uses, for drawers that want to match and tests that look for them.
namespace ViewColors {
inline constexpr uint32_t Background = 0xFF1B1E22;  ///< outside any floor (0xAARRGGBB)
inline constexpr uint32_t Floor = 0xFF3A3F45;
inline constexpr uint32_t Wall = 0xFF7D8188;
inline constexpr uint32_t TallCover = 0xFF8A5A2B;
inline constexpr uint32_t LowCover = 0xFFD9A55B;
inline constexpr uint32_t Friend = 0xFF3D8BFF;
inline constexpr uint32_t Foe = 0xFFE04848;
}  // namespace ViewColors

class FrameRenderer {
 public:
  explicit FrameRenderer(const RenderSettings& settings = {});
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// Draws the world as it is now (world view, then UI).
  void Draw();
  /// Draws unless this frame (Time::frameCount) was drawn already: the recorder and the window
  /// share one picture a frame.
  void DrawOnce();
  /// Writes the last picture as a PNG. False with `error` set when the file cannot be written.
  bool WritePng(const std::string& path, std::string* error = nullptr) const;

  int width() const { return width_; }
  int height() const { return height_; }
  /// The picture: `height` rows of `stride` bytes, 32-bit pixels 0xAARRGGBB in native byte order
  /// (premultiplied alpha; the picture itself is opaque).
  const uint8_t* pixels() const;
  int stride() const;
  /// The pixel at (x, y), origin upper-left, as 0xAARRGGBB; 0 outside the picture.
  uint32_t PixelAt(int x, int y) const;
  /// The camera of the last picture.
  const ViewCamera& camera() const { return camera_; }
  /// Forgets the eased framing: the next picture jumps straight to its own.
  void ResetFraming() { framing_.Reset(); }

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  RenderSettings settings_;
  ViewCamera camera_;
  ViewFraming framing_;
  int width_ = 0;
  int height_ = 0;
  int64_t drawnFrame_ = -1;
  bool reportedBrokenPicture_ = false;
};

}  // namespace redoubt::render
