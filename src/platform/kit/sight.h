#pragma once
// Line-of-sight questions of the kit: the closest static hit on a segment, the obstruction test
// between two points and the sight test of an observer.
//
// The kit asks the static world through `StaticWorld`, which the physics glue implements over
// the physics world (colliders of the Geometry and Cover layers, trigger volumes ignored). Tests
// give it planes and boxes of their own.

#include "platform/engine/math.h"

namespace redoubt {
class GameObject;
}

namespace redoubt::kit {

/// A hit of static geometry.
struct ObstacleHit {
  Vector3 point;         ///< where the segment meets the surface
  Vector3 normal;        ///< unit surface normal facing the segment's start
  float distance = 0.0f; ///< metres from the segment's start
};

/// The static world as the kit sees it.
class StaticWorld {
 public:
  /// The hit of static geometry nearest to `from` on the segment from `from` to `to`, skipping
  /// the colliders of `ignore` and its children (null skips nothing). False when the segment is
  /// free; `hit` is then untouched.
  virtual bool Linecast(Vector3 from, Vector3 to, const GameObject* ignore, ObstacleHit& hit) const = 0;

 protected:
  ~StaticWorld() = default;
};

/// The nearest point where the segment from `from` to `to` meets static geometry, or `to` when
/// nothing is in between.
Vector3 ClosestStaticHit(const StaticWorld& world, Vector3 from, Vector3 to, const GameObject* ignore = nullptr);

/// Whether static geometry stands between `from` and `to`. A hit nearer than `threshold` metres to
/// `to` does not count: the target's own surface (the wall a point lies on, the floor under it)
/// never hides it. The game uses 0.4 for lines between standing points and 0.2 for search aiming.
bool IsObstructed(const StaticWorld& world, Vector3 from, Vector3 to, float threshold,
                  const GameObject* ignore = nullptr);

/// Who looks: the eye position, the direction the head faces (its vertical part is ignored) and
/// the observer's own object, whose colliders never block its view.
struct SightObserver {
  Vector3 eye;
  Vector3 forward{0, 0, 1};
  const GameObject* self = nullptr;
};

/// Whether `point` lies within `maxDistance` metres (3D, boundary included) of the eye and within
/// `fieldOfView` degrees centred on the observer's forward, measured on the horizontal plane (so
/// height never hides a target; 360 or more sees all around). A point within 0.01 m of the eye is
/// always within the field.
bool IsInViewCone(const SightObserver& observer, Vector3 point, float maxDistance, float fieldOfView);

/// The sight test: `IsInViewCone` and no obstruction between the eye and the point, with hits
/// nearer than `obstacleIgnoreDistance` metres to the point ignored (see `IsObstructed`).
bool IsInSight(const StaticWorld& world, const SightObserver& observer, Vector3 point, float maxDistance,
               float fieldOfView, float obstacleIgnoreDistance);

}  // namespace redoubt::kit
