#pragma once
// WorldPainter: the drawing primitives of the top-down world view, in world metres.
//
// Game systems draw their own state through it from a drawer registered in WorldDrawers
// (world_drawers.h): positions are world points (their height is ignored), sizes are metres unless
// a name says pixels, colours are redoubt::Color with components in 0 … 1 (alpha blends). A painter
// exists only while a frame is being drawn; never keep one.

#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/view_camera.h"

struct _cairo;

namespace redoubt::render {

/// A corner of the picture.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

/// One line of a caption: its text, in `color`; with `bar` in 0 … 1 a bar of that fill follows the
/// text (health), in `barColor`.
struct CaptionLine {
  std::string_view text;
  Color color = Color::white();
  float bar = -1.0f;  ///< < 0 (or NaN): no bar
  Color barColor = Color::white();
};

/// A rectangle of the picture, pixels: (x, y) its upper-left corner.
struct PixelBox {
  float x = 0, y = 0, width = 0, height = 0;
};

class WorldPainter {
 public:
  /// Draws on a cairo context (the renderer makes the painter; drawers only use it). `covered`, when
  /// given, holds the boxes of the picture that the UI will cover; the painter adds the ad areas it
  /// draws to it.
  WorldPainter(_cairo* context, const ViewCamera& camera, bool debugOverlay = false,
               std::vector<PixelBox>* covered = nullptr)
      : cr_(context), camera_(camera), debugOverlay_(debugOverlay), covered_(covered) {}

  const ViewCamera& camera() const { return camera_; }
  /// True when the pictures show what only the game's developers need (`--debug-overlay`): state
  /// words, the ad network's placements. Labels are drawn only then.
  bool debugOverlay() const { return debugOverlay_; }
  /// Whether something within `radius` metres of `point` can show at all (skip what cannot).
  bool Sees(Vector3 point, float radius) const { return camera_.Sees(point, radius); }

  /// A filled circle, with an outline of `outlineWidthPixels` when `outline` is not transparent.
  void Circle(Vector3 centre, float radius, Color fill, Color outline = Color::clear(), float outlineWidthPixels = 1.5f);
  /// A ring (an outline only): explosions, radii, reserved spots.
  void Ring(Vector3 centre, float radius, Color color, float widthPixels = 1.5f);
  /// A capsule seen from above: the stadium of `radius` around the segment a → b (a circle when they
  /// meet).
  void Capsule(Vector3 a, Vector3 b, float radius, Color fill, Color outline = Color::clear());
  /// A triangle with its tip at `tip`, pointing along `forward` (horizontal part used), `length`
  /// metres long and `width` metres wide at its base: facings, missiles.
  void Triangle(Vector3 tip, Vector3 forward, float length, float width, Color fill);
  /// A filled polygon (footprints of boxes, areas), outlined when `outline` is not transparent.
  void Polygon(std::span<const Vector3> points, Color fill, Color outline = Color::clear(), float outlineWidthPixels = 1.0f);
  /// Connected segments through the points (routes, paths, trails); `closed` joins the last to the first.
  void Polyline(std::span<const Vector3> points, Color color, float widthPixels = 1.0f, bool closed = false);
  /// One segment (shots, sight lines); use the colour's alpha for faint lines.
  void Line(Vector3 a, Vector3 b, Color color, float widthPixels = 1.0f);
  /// A dashed segment (planned moves, triggers' edges).
  void DashedLine(Vector3 a, Vector3 b, Color color, float widthPixels = 1.0f, float dashPixels = 6.0f);
  /// Text centred on the point, moved `offsetPixels` up the picture (labels above characters). A
  /// label is a developer's note: drawn only with the debug overlay.
  void Label(Vector3 at, std::string_view text, Color color, float sizePixels = 11.0f, float offsetPixels = 0.0f);
  /// A health bar centred `offsetPixels` above the point: `fraction` (0 … 1, clamped) of it filled
  /// with `fill` over a dark background; `widthPixels` × 4 pixels.
  void HealthBar(Vector3 at, float fraction, Color fill, float widthPixels = 30.0f, float offsetPixels = 22.0f);

  /// Lines of text on a dark translucent panel in a corner of the picture, `marginPixels` from its
  /// edges: a caption for whoever watches, fixed to the picture, not the world. Lines are
  /// `sizePixels` high; empty lines are skipped. The panel never lies under the UI or an ad area: it
  /// moves along the picture's edge, away from its corner, past what covers it, and is not drawn
  /// when nothing is free there (a full-screen panel is up). Returns the panel (empty when nothing
  /// was drawn).
  PixelBox Caption(Corner corner, std::span<const CaptionLine> lines, float sizePixels = 15.0f, float marginPixels = 12.0f);

  /// The space an ad takes on the phone's screen (picture pixels), as an ad network would fill it:
  /// hatched, tagged "AD", with `title` in its middle.
  void AdArea(const PixelBox& box, std::string_view title);
  /// Marks a box of the picture that a later drawer (one over the UI) covers: captions keep clear.
  void Reserve(const PixelBox& box);

 private:
  void SetColor(Color c);
  bool Free(const PixelBox& box) const;
  _cairo* cr_;
  ViewCamera camera_;
  bool debugOverlay_ = false;
  std::vector<PixelBox>* covered_ = nullptr;
};

}  // namespace redoubt::render
