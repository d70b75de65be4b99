#pragma once
// Colliders and rigid bodies as components, and the `Physics` queries game code calls.
//
// A collider exists in the physics world while its component is enabled on an active object;
// its pose and scale follow the object's transform (synchronised before each fixed step and once
// after Update), and its layer is the object's layer. A `Rigidbody` on the same object attaches to
// the object's first collider: dynamic bodies write their pose back to the transform after each
// step; kinematic bodies follow the transform. Trigger entries call OnTriggerEnter(other) on the
// enabled components of both objects, in the fixed step that found them.
//
// Hits and overlaps hand out raw component pointers: valid for the frame, like any pointer found by
// a query; keep `Ref`s across frames.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics_types.h"

namespace redoubt {

namespace physics {
class PhysicsWorld;
}

class Rigidbody;
class Transform;

using ForceMode = physics::ForceMode;
using QueryTriggerInteraction = physics::QueryTriggers;

class Collider : public Component {
 public:
  /// Offset of the shape from the object's origin, local metres.
  Vector3 center;
  bool isTrigger = false;

  Rigidbody* attachedRigidbody() const;
  /// World box around the shape (zero at the origin while the collider is not in the world).
  Bounds bounds() const;
  /// Nearest point of the shape's bounds to `point` (world metres).
  Vector3 ClosestPointOnBounds(Vector3 point) const;
  /// True while the collider is in the physics world.
  bool isInWorld() const { return handle_.generation != 0; }
  physics::ColliderHandle handle() const { return handle_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Re-reads the shape after its fields changed at run time.
  void RefreshShape();
  /// Writes the transform's pose, scale, the object's layer and the trigger flag to the world.
  void Sync();

 protected:
  virtual physics::Shape MakeShape() const = 0;

 private:
  friend class Rigidbody;
  friend struct ColliderRegistry;
  physics::ColliderHandle handle_;
  // Where the collider is in the registry of colliders in the world: removal is O(1).
  size_t liveSlot_ = 0;
  // The pose and scale the world was last given (Sync skips unchanged ones), and the transform's
  // world change stamp they were read at (Sync reads nothing while it stays the same).
  Vector3 sentPosition_, sentScale_;
  Quaternion sentRotation_;
  std::uint64_t sentStamp_ = 0;
  bool poseSent_ = false;
  // The body made on this collider (set when a Rigidbody attaches to it): Sync hands the body's
  // settings on without looking for the component every time.
  Ref<Rigidbody> body_;
  // The layer and trigger flag the world was last given.
  int sentLayer_ = -1;
  bool sentTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();  ///< full size per axis, local metres
 protected:
  physics::Shape MakeShape() const override { return physics::Shape::Box(size * 0.5f, center); }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
 protected:
  physics::Shape MakeShape() const override { return physics::Shape::Sphere(radius, center); }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  ///< end to end, caps included
  int direction = 1;    ///< axis the height runs along: 0 x, 1 y, 2 z
 protected:
  physics::Shape MakeShape() const override {
    return physics::Shape::Capsule(radius, height, static_cast<physics::Axis>(Mathf::Clamp(direction, 0, 2)), center);
  }
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 v);
  void SetIsKinematic(bool kinematic);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from an explosion at `position`, falling off linearly to `radius`.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  physics::BodyHandle handle() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Collider;
  void Attach(Collider* collider);
  void Detach();
  /// Hands settings changed since the last step to the world (fields may be set at any time).
  void ApplySettings();
  struct Settings {
    float mass, drag, angularDrag;
    bool useGravity, isKinematic, freezeRotation;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {mass, drag, angularDrag, useGravity, isKinematic, freezeRotation}; }
  physics::BodyHandle body_;
  Settings applied_{};
  Vector3 pendingVelocity_;
};

/// A hit of a ray cast: world point, outward normal, distance and what was hit.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

namespace Physics {
/// Every layer but "Ignore Raycast" (2).
inline constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
inline constexpr uint32_t AllLayers = ~0u;

/// Closest hit along the ray within `maxDistance` metres on the layers of `layerMask`. A ray
/// that starts inside a collider does not report it.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr, float maxDistance = Mathf::Infinity,
             uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = Mathf::Infinity,
             uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Closest hit on the segment from `start` to `end`.
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr, uint32_t layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every hit along the ray, nearest first, into `out` (cleared first). Returns the count.
int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance = Mathf::Infinity,
               uint32_t layerMask = DefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every collider touching the sphere into `out` (cleared first), in a fixed order. Returns the count.
int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Whether ray-like queries report triggers when asked to "use the global setting" (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
Vector3 gravity();
void SetGravity(Vector3 g);
/// Writes every collider's transform to the physics world now.
void SyncTransforms();
/// The world behind the components (tests, benchmarks, the renderer).
physics::PhysicsWorld& World();
}  // namespace Physics

/// Layer masks by index or by the layer names of this game.
namespace LayerMask {
inline constexpr uint32_t GetMask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
}  // namespace LayerMask

}  // namespace redoubt
