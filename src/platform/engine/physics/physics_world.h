#pragma once
// The physics world: colliders on numbered layers, trigger volumes, rigid bodies, ray casts and
// sphere overlaps, on Bullet (kept out of this header).
//
// How the engine drives it, once per fixed step of its loop:
//   1. write the poses of moved objects that carry colliders (`SetPose`, `SetScale`);
//   2. `Step(fixedDeltaTime)` — the engine's fixed step (time scale x 0.02 in a level, 0 while
//      paused, when nothing happens);
//   3. copy `MovedBodies` back onto the objects' transforms;
//   4. deliver `TriggerEntries`: OnTriggerEnter on the trigger's object with the other collider,
//      and on the other's object with the trigger.
// Queries may run at any time and see the poses as they are at that moment.
//
// Trigger entries. A pair (trigger, other) is examined in a Step when at least one of the two
// has a rigid body (dynamic or kinematic) or had its pose, scale or shape changed since the
// previous Step; static geometry touching a static trigger never counts, however it was created
// (an unchanged pose written again is no change). An examined pair enters when the two touch
// now and did not at the end of the previous Step; each entry is reported once, one per
// collider (an object with three colliders entering gives three). A pair ends when an examined
// pair no longer touches, or at once when either collider is disabled or destroyed or changes
// its trigger flag; after that a new overlap is a new entry. Two triggers make one pair,
// reported once with the lower slot as `trigger`. Layers do not filter trigger entries, and
// trigger volumes push nothing and are pushed by nothing.
//
// Determinism: the same calls in the same order give the same results, bit for bit, on the
// same build. Queries and lists come out in a fixed order (documented per call).
//
// Not thread-safe: one world belongs to the engine's main loop. Queries reuse scratch buffers
// held by the world and allocate nothing once those have grown to the largest result seen.

#include <memory>
#include <span>

#include "platform/engine/physics/physics_types.h"

namespace redoubt::physics {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Colliders -------------------------------------------------------------------------

  /// Creates a collider. Returns null when the definition is unusable: a layer outside 0..31,
  /// a negative or non-finite size, scale or pose, or a capsule axis out of range.
  ColliderHandle CreateCollider(const ColliderDef& def);
  /// Destroys a collider and its rigid body. False for a stale or null handle.
  bool DestroyCollider(ColliderHandle collider);
  bool IsValid(ColliderHandle collider) const;
  /// Number of live colliders.
  int ColliderCount() const;

  /// Moves the collider's object. A changed pose counts as a move for trigger entries. On a
  /// kinematic body the body follows (and pushes dynamic bodies at the next Step); on a dynamic
  /// body it is a teleport that keeps the velocity. The rotation is normalised; a zero or
  /// non-finite rotation or a non-finite position is refused (false).
  bool SetPose(ColliderHandle collider, const Pose& pose);
  /// The object's pose (after the last Step for dynamic bodies); a neutral pose when stale.
  Pose GetPose(ColliderHandle collider) const;
  /// The object's scale (see `ColliderDef`). False for a non-finite scale.
  bool SetScale(ColliderHandle collider, Vector3 scale);
  Vector3 GetScale(ColliderHandle collider) const;
  /// Replaces the shape. False when it is unusable (as in `CreateCollider`).
  bool SetShape(ColliderHandle collider, const Shape& shape);
  Shape GetShape(ColliderHandle collider) const;

  bool SetEnabled(ColliderHandle collider, bool enabled);
  bool IsEnabled(ColliderHandle collider) const;
  /// False for a layer outside 0..31.
  bool SetLayer(ColliderHandle collider, int layer);
  /// The collider's layer, -1 when stale.
  int GetLayer(ColliderHandle collider) const;
  bool SetTrigger(ColliderHandle collider, bool isTrigger);
  bool IsTrigger(ColliderHandle collider) const;
  bool SetUserData(ColliderHandle collider, std::uint64_t userData);
  /// The collider's user data, 0 when stale.
  std::uint64_t GetUserData(ColliderHandle collider) const;
  /// World-space axis-aligned box around the shape; zero-sized at the origin when stale.
  Bounds GetBounds(ColliderHandle collider) const;

  // ---- Queries ---------------------------------------------------------------------------

  /// Closest collider along the ray within `maxDistance` metres (infinity: unbounded) whose layer
  /// is in `layerMask`. `direction` need not be unit length; a zero direction, a negative or NaN
  /// distance or a non-finite origin finds nothing. A ray that starts inside a collider does not
  /// report that collider. Equal distances go to the lower slot. Returns whether it hit; `hit`
  /// is left untouched on a miss and may be null when only the answer matters.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
               std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = Mathf::Infinity,
               std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }

  /// Every collider along the ray (same rules as `Raycast`), one hit each where the ray enters
  /// it, sorted by distance (equal distances by slot). When `out` is too small it keeps the
  /// closest hits and `total` says how many there were.
  BufferFill RaycastAll(Vector3 origin, Vector3 direction, std::span<RaycastHit> out,
                        float maxDistance = Mathf::Infinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);

  /// Every collider whose shape touches or lies inside the sphere (`radius` metres, >= 0) and
  /// whose layer is in `layerMask`, one entry per collider (an object with three colliders gives
  /// three), in slot order. When `out` is too small it keeps the lowest slots.
  BufferFill OverlapSphere(Vector3 center, float radius, std::span<ColliderHandle> out,
                           std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

  // ---- Rigid bodies ----------------------------------------------------------------------

  /// Attaches a rigid body to a collider that has none. Null when the collider is stale or
  /// already has a body, or when the mass is not positive or a value is not finite.
  BodyHandle CreateBody(ColliderHandle collider, const BodyDef& def = {});
  /// Removes the body; its collider stays, static, where the body left it.
  bool DestroyBody(BodyHandle body);
  bool IsValid(BodyHandle body) const;
  /// The collider's body, null when it has none or the collider is stale.
  BodyHandle GetBody(ColliderHandle collider) const;
  /// The body's collider, null when the body is stale.
  ColliderHandle GetCollider(BodyHandle body) const;

  /// Switches between kinematic (follows poses set from outside, ignores forces) and dynamic.
  bool SetKinematic(BodyHandle body, bool isKinematic);
  bool IsKinematic(BodyHandle body) const;
  /// Kilograms, > 0.
  bool SetMass(BodyHandle body, float mass);
  float GetMass(BodyHandle body) const;
  /// Per second, >= 0.
  bool SetDrag(BodyHandle body, float drag, float angularDrag);
  bool SetUseGravity(BodyHandle body, bool useGravity);
  bool SetFreezeRotation(BodyHandle body, bool freeze);

  /// Metres per second. Kinematic bodies report the velocity of their last followed move.
  Vector3 GetVelocity(BodyHandle body) const;
  bool SetVelocity(BodyHandle body, Vector3 velocity);
  /// Radians per second, world axes.
  Vector3 GetAngularVelocity(BodyHandle body) const;
  bool SetAngularVelocity(BodyHandle body, Vector3 angularVelocity);

  /// Pushes a dynamic body at its centre of mass. Kinematic bodies ignore it (false).
  bool AddForce(BodyHandle body, Vector3 force, ForceMode mode = ForceMode::Force);
  /// Pushes a dynamic body at a world point, which also turns it. Kinematic bodies ignore it.
  bool AddForceAtPosition(BodyHandle body, Vector3 force, Vector3 point, ForceMode mode = ForceMode::Force);

  // ---- Stepping --------------------------------------------------------------------------

  /// Advances the dynamics by exactly `dt` seconds in one step, then finds moved dynamic bodies
  /// and trigger entries. A `dt` that is zero, negative or not finite advances nothing and
  /// returns false. Either way the lists below then describe this call only.
  bool Step(float dt);

  /// Dynamic bodies whose pose changed in the last Step, in body slot order, copied into `out`
  /// from the `first`-th on (`total` is the length of the whole list, so a small buffer can page
  /// through it). The list stays as it is until the next Step, whatever else is called; its
  /// handles go stale if their colliders are destroyed meanwhile.
  BufferFill MovedBodies(std::span<BodyMotion> out, int first = 0) const;
  int MovedBodyCount() const;

  /// Trigger entries of the last Step, ordered by trigger slot and then other slot, copied like
  /// `MovedBodies`. The list stays as it is until the next Step, so callbacks that destroy
  /// colliders while it is delivered do not disturb it (check `IsValid` before using a handle).
  BufferFill TriggerEntries(std::span<TriggerEntry> out, int first = 0) const;
  int TriggerEntryCount() const;

  Vector3 GetGravity() const;
  void SetGravity(Vector3 gravity);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace redoubt::physics
