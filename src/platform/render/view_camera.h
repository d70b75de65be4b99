#pragma once
// The top-down camera of the world view: which part of the ground plane a picture shows.
//
// Looking straight down, world x runs to the right of the picture and world z up it; height (y) is
// not shown except through colours. Pixel coordinates are the picture's own: origin at the upper-left
// corner, x right, y down (the UI's bottom-up screen y is converted in the UI pass, not here).

#include "platform/engine/math.h"

namespace redoubt::render {

struct ViewCamera {
  Vector2 centre;                ///< world (x, z) at the middle of the picture, metres
  float pixelsPerMetre = 24.0f;  ///< scale, > 0; 24 shows about 53 × 30 m on a 1280 × 720 picture
  int width = 1280;              ///< picture size, pixels
  int height = 720;

  /// Picture pixel of a world point (its height ignored).
  Vector2 ToPixels(Vector3 world) const {
    return {width * 0.5f + (world.x - centre.x) * pixelsPerMetre, height * 0.5f - (world.z - centre.y) * pixelsPerMetre};
  }
  /// A length on the ground in pixels.
  float ToPixels(float metres) const { return metres * pixelsPerMetre; }
  /// The world point (at height 0) under a picture pixel.
  Vector3 ToWorld(Vector2 pixel) const {
    return {centre.x + (pixel.x - width * 0.5f) / pixelsPerMetre, 0.0f, centre.y - (pixel.y - height * 0.5f) / pixelsPerMetre};
  }
  /// True when a circle of `radius` metres around the point reaches into the picture.
  bool Sees(Vector3 world, float radius) const {
    Vector2 p = ToPixels(world);
    float r = ToPixels(radius);
    return p.x + r >= 0 && p.x - r <= width && p.y + r >= 0 && p.y - r <= height;
  }
};

}  // namespace redoubt::render
