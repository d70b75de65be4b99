#pragma once
// The motor's sweep: the static obstacles around a character, gathered once per step, and the
// circle sweep and ground probe the motor moves its capsule with.
//
// A character is a vertical capsule, so against upright walls it is a circle on the ground plane:
// each obstacle becomes a 2D shape (a turned rectangle, or a circle) with the height band it fills.
// Obstacles whose band meets the character's band above its step height block it; everything below
// is ground. Tilted boxes (ramps) are ground only. Gathering asks the physics world once (one
// sphere overlap on the Geometry and Cover layers, triggers ignored) and reads the enabled covers'
// boxes, so a cover without a collider blocks as well.

#include <array>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/physics/physics_types.h"

namespace redoubt::kit {
class Cover;
struct CoverShape;
}  // namespace redoubt::kit

namespace redoubt::kit::detail {

/// An enabled cover and its geometry as of this frame.
struct CoverEntry {
  Cover* cover;
  const CoverShape* shape;
};

/// The enabled covers with their shapes, computed once per frame (and again when the set of covers
/// changes): a hundred characters reading forty covers would otherwise rebuild 4000 shapes.
std::span<const CoverEntry> CoverShapes();

struct Obstacle {
  bool circle = false;   // a circle of `radius` about `center`, else a rectangle
  bool wall = true;      // blocks horizontally (upright); false: ground only
  Vector2 center;        // (x, z)
  Vector2 ax{1, 0};      // rectangle axes on the ground plane, unit
  Vector2 az{0, 1};
  Vector2 half;          // rectangle half extents along ax, az
  float radius = 0.0f;
  float bottom = 0.0f;   // height band, metres
  float top = 0.0f;
  // Ground shape: 0 flat top, 1 sphere cap (`center3`, `radius`), 2 tilted box (`center3`,
  // `rotation`, `half3`).
  int ground = 0;
  Vector3 center3;
  Quaternion rotation;
  Vector3 half3;
};

/// A contact found by a sweep: the fraction of the motion before it and the unit normal pushing
/// the circle back (on the ground plane).
struct SweepHit {
  float t = 1.0f;
  Vector2 normal;
};

struct MotorObstacles {
  std::array<physics::ColliderHandle, 64> colliders;  // overlap scratch
  std::vector<Obstacle> items;
  std::vector<RaycastHit> hits;  // firing-line scratch

  MotorObstacles() {
    items.reserve(64);
    hits.reserve(16);
  }

  /// Collects the obstacles that touch the sphere (`center`, `radius`).
  void Gather(Vector3 center, float radius);

  /// The highest ground surface under the ground point `p` between heights `fromY` and `toY`
  /// (fromY >= toY); false when there is none.
  bool Ground(Vector2 p, float fromY, float toY, float& y) const;

  /// The lowest underside of an obstacle above the circle of radius `r` at `p` between heights
  /// `fromY` and `toY` (fromY <= toY): what a rising head meets. False when there is none.
  bool Ceiling(Vector2 p, float r, float fromY, float toY, float& y) const;
  /// The first contact of a circle of radius `r` moving from `p` by `d`, against walls whose band
  /// meets [lo, hi]. A circle already touching a wall and moving into it is stopped at t = 0; one
  /// moving away from it is free.
  bool Sweep(Vector2 p, Vector2 d, float r, float lo, float hi, SweepHit& hit) const;

  /// Moves the circle by `d`, sliding along the walls it meets (at most three contacts), after
  /// pushing it out of any wall it starts inside. Returns the new centre.
  Vector2 Slide(Vector2 p, Vector2 d, float r, float lo, float hi) const;

  /// Pushes the circle out of the walls it overlaps.
  Vector2 Depenetrate(Vector2 p, float r, float lo, float hi) const;
};

}  // namespace redoubt::kit::detail
