#pragma once
// World-space copies of collider shapes and the exact tests the queries run on them.
//
// Queries do their narrow phase here rather than through Bullet's convex casts: those are
// iterative, stop within a tolerance and round box edges by the collision margin, while a ray
// through a box face must come back with the face's own normal and distance. Bullet still
// supplies the broad phase (its dynamic AABB trees) and the dynamics.

#include "platform/engine/math.h"
#include "platform/engine/physics/physics_types.h"

namespace redoubt::physics::detail {

/// A shape as it stands in the world: the object's pose, scale and the shape's centre applied.
struct QueryShape {
  ShapeType type = ShapeType::Box;
  Vector3 center;                ///< world centre of the shape
  Quaternion rotation;           ///< world rotation (unit)
  Vector3 halfExtents;           ///< box, scaled
  float radius = 0;              ///< sphere and capsule, scaled
  Vector3 segmentA, segmentB;    ///< capsule: centres of the two caps (equal for a short one)
  Vector3 boundsMin, boundsMax;  ///< exact world AABB
};

/// A shape's sizes after the object's scale: what both the queries and Bullet's shapes use.
struct ScaledShape {
  Vector3 halfExtents;      ///< box
  float radius = 0;         ///< sphere and capsule
  float segmentLength = 0;  ///< capsule: distance between the cap centres
  Vector3 center;           ///< the shape's centre offset, scaled, in the object's axes
};
ScaledShape ScaleShape(const Shape& shape, Vector3 scale);

/// Builds the world-space shape. Scale signs are ignored (see `ColliderDef`).
QueryShape MakeQueryShape(const Shape& shape, const Pose& pose, Vector3 scale);

/// Where a ray (unit `direction`) first enters the shape, within [0, maxDistance]. A ray whose
/// origin is strictly inside the shape misses it.
bool RayQueryShape(const QueryShape& s, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
                   Vector3* normal);

/// Whether the shape touches or lies inside a sphere.
bool SphereTouchesQueryShape(const QueryShape& s, Vector3 center, float radius);

/// Closest point to `p` on the segment [a, b].
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);

/// The capsule's cap-centre distance for a scaled radius and height (0 for a short capsule).
inline float CapsuleSegmentLength(float radius, float height) {
  float l = height - 2.0f * radius;
  return l > 0.0f ? l : 0.0f;
}

}  // namespace redoubt::physics::detail
