#pragma once
// Value types of the physics world: handles, definitions, poses and query results.
//
// Distances are metres, times seconds, masses kilograms, angular velocities radians per second.
// Nothing here includes Bullet; the world keeps it behind its implementation.

#include <cstdint>

#include "platform/engine/math.h"

namespace redoubt::physics {

/// Weak reference to a collider: {index, generation}. Generation 0 is the null handle. Once the
/// collider is destroyed every call with the handle fails (false, null or a neutral value), even
/// after its slot has been reused by a new collider.
struct ColliderHandle {
  std::uint32_t index = 0;       ///< slot in the world
  std::uint32_t generation = 0;  ///< 0: null handle
  constexpr bool IsNull() const { return generation == 0; }
  friend constexpr bool operator==(ColliderHandle, ColliderHandle) = default;
};

/// Weak reference to a rigid body, with the same rules as `ColliderHandle`.
struct BodyHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool IsNull() const { return generation == 0; }
  friend constexpr bool operator==(BodyHandle, BodyHandle) = default;
};

/// Every layer of a 32-bit mask.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// Layers are numbered 0..31; a collider on layer L matches a query when `mask & (1 << L)`.
inline constexpr int kLayerCount = 32;

/// Whether a query reports trigger volumes.
enum class QueryTriggers : std::uint8_t {
  UseGlobal,  ///< follow `WorldDef::queriesHitTriggers`
  Ignore,     ///< never report triggers
  Collide,    ///< report triggers like solid colliders
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

/// Local axis of a capsule.
enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

/// Shape of a collider in the local space of its object (before the object's scale).
struct Shape {
  ShapeType type = ShapeType::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box: half its size per axis, metres, >= 0
  float radius = 0.5f;                    ///< sphere and capsule, metres, >= 0
  float height = 2.0f;                    ///< capsule: end to end including both caps, metres, >= 0
  Axis axis = Axis::Y;                    ///< capsule: the axis its height runs along
  Vector3 center;                         ///< offset of the shape from the object's origin, local metres

  static Shape Box(Vector3 halfExtents, Vector3 center = {}) {
    Shape s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
  }
  static Shape Sphere(float radius, Vector3 center = {}) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
  }
  static Shape Capsule(float radius, float height, Axis axis = Axis::Y, Vector3 center = {}) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    s.center = center;
    return s;
  }
};

/// Position and rotation of an object in the world.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  friend constexpr bool operator==(Pose, Pose) = default;
};

/// Everything a collider starts with. Start from the defaults and change the fields that differ.
///
/// The object's scale stretches the shape the way the engine's transforms do: a box by each
/// component, a sphere by the largest component, a capsule's radius by the larger of the two
/// components across its axis and its height by the component along it. Signs are ignored.
struct ColliderDef {
  Shape shape;
  Pose pose;
  Vector3 scale = Vector3::one();
  int layer = 0;               ///< 0..31
  bool isTrigger = false;      ///< a volume that reports entries and never pushes bodies
  bool enabled = true;         ///< disabled colliders are invisible to queries, bodies and triggers
  std::uint64_t userData = 0;  ///< the caller's own value, handed back in hits, overlaps and entries
};

/// How `AddForce` and `AddForceAtPosition` read their vector.
enum class ForceMode : std::uint8_t {
  Force,           ///< newtons, applied over the next Step and then cleared
  Acceleration,    ///< metres per second squared over the next Step (mass ignored)
  Impulse,         ///< newton-seconds, changes the velocity at once
  VelocityChange,  ///< metres per second, changes the velocity at once (mass ignored)
};

/// Everything a rigid body starts with.
struct BodyDef {
  bool isKinematic = false;   ///< kinematic bodies follow the poses set on their collider
  float mass = 1.0f;          ///< kilograms, > 0
  float drag = 0.0f;          ///< per second, >= 0: velocity decays by exp(-drag * t)
  float angularDrag = 0.05f;  ///< per second, >= 0
  bool useGravity = true;
  bool freezeRotation = false;  ///< forces and contacts never turn the body
  Vector3 velocity;             ///< metres per second
  Vector3 angularVelocity;      ///< radians per second
};

/// One ray hit.
struct RaycastHit {
  Vector3 point;       ///< where the ray enters the collider, world metres
  Vector3 normal;      ///< unit outward normal of the surface at `point`
  float distance = 0;  ///< metres from the ray origin to `point`
  ColliderHandle collider;
  std::uint64_t userData = 0;  ///< the collider's user data
  BodyHandle body;             ///< the collider's rigid body, null when it has none
};

/// A trigger volume and a collider that began to overlap it during the last Step.
struct TriggerEntry {
  ColliderHandle trigger;
  ColliderHandle other;
  std::uint64_t triggerUserData = 0;
  std::uint64_t otherUserData = 0;
};

/// A dynamic body that moved during the last Step, with its object's new pose.
struct BodyMotion {
  BodyHandle body;
  ColliderHandle collider;
  std::uint64_t userData = 0;
  Pose pose;
};

/// What a call that fills a caller's buffer did: `count` items written, `total` available.
/// `total > count` means the buffer was too small; the items kept are the documented first ones.
struct BufferFill {
  int count = 0;
  int total = 0;
  constexpr bool truncated() const { return total > count; }
};

/// World settings.
struct WorldDef {
  Vector3 gravity{0.0f, -9.81f, 0.0f};  ///< metres per second squared
  bool queriesHitTriggers = true;       ///< what `QueryTriggers::UseGlobal` means
};

}  // namespace redoubt::physics
