#pragma once
// ViewFraming: where the world view looks, so that a person can follow the fight.
//
// The picture keeps the followed object in view and fits the fight (the focus points of
// view_focus.h) around it: the box of the followed object and every focus point, each with its
// room, is fitted into the picture minus its insets (room for the caption above and the touch
// buttons below), zooming out as far as needed but never closer than `closest` pixels per metre
// (the `--scale`) nor farther than `farthest`. The box's middle goes to the middle of the picture.
// When even the farthest zoom cannot hold the whole fight, the followed object stays in view and
// the picture leans toward the fight as far as that allows. Focus points more than `reach` metres
// from the followed object are left out (a stray enemy across the map is not the fight).
//
// From picture to picture the view eases toward that framing: each of the centre and the zoom (the
// latter in proportion, so zooming out from 24 to 12 takes as long as from 12 to 6) closes
// 1 − e^(−Δt/settle) of its distance, Δt the real seconds since the previous picture — about 95 %
// after three `settle` times. The followed object is kept in view while it eases. The framing jumps
// straight to its target on the first picture, when the followed object changes (another one, or
// the same name in a newly loaded scene), and when real time went back or on by more than a second
// (a world reset; pictures recorded seconds apart). Real time drives it, so a paused game still
// settles, and a headless run with its fixed frames places every picture the same way each time.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/render/view_camera.h"
#include "platform/render/view_focus.h"

namespace redoubt::render {

struct FramingSettings {
  float closest = 24.0f;   ///< pixels per metre at most, > 0 (`--scale`)
  float farthest = 8.0f;   ///< pixels per metre at least; above `closest` it counts as `closest`
  float marginPixels = 40;          ///< kept free at every edge
  float topPixels = 60;             ///< more kept free at the top and the bottom: the HUD's room
  float bottomPixels = 60;
  float followRadius = 1.5f;  ///< metres around the followed object kept in view
  float reach = 60.0f;        ///< focus farther from the followed object is left out, metres
  float settle = 0.25f;       ///< easing time constant, real seconds; <= 0 jumps every picture
};

/// The camera that fits `follow` (when there is one) and `focus` into a picture of `width` ×
/// `height` pixels, without easing. With neither, it looks at `fallback` from the closest zoom.
ViewCamera FrameFight(const FramingSettings& settings, int width, int height, std::optional<Vector3> follow,
                      std::span<const FocusPoint> focus, Vector2 fallback = {});

/// The eased framing of one renderer's pictures.
class ViewFraming {
 public:
  explicit ViewFraming(const FramingSettings& settings = {}) : settings_(settings) {}

  /// Places `camera` (its width and height are the picture's) for a picture at `realSeconds`.
  /// `followId` tells followed objects apart (0: none followed).
  void Place(ViewCamera& camera, std::optional<Vector3> follow, uint64_t followId, std::span<const FocusPoint> focus,
             Vector2 fallback, double realSeconds);
  /// Forgets the eased state: the next picture jumps to its framing.
  void Reset() { placed_ = false; }
  /// The room the UI takes at the top and the bottom of the next pictures (its controls, pixels):
  /// the fight is framed between them, with the margin, when they exceed the settings' own.
  void SetUiRoom(float topPixels, float bottomPixels) {
    uiTop_ = topPixels;
    uiBottom_ = bottomPixels;
  }
  const FramingSettings& settings() const { return settings_; }

 private:
  FramingSettings settings_;
  float uiTop_ = 0, uiBottom_ = 0;
  bool placed_ = false;
  Vector2 centre_;
  float pixelsPerMetre_ = 0;
  uint64_t followId_ = 0;
  double lastSeconds_ = 0;
};

}  // namespace redoubt::render
