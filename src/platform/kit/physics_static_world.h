#pragma once
// The kit's static world over the physics world: the colliders of the Geometry and Cover layers,
// trigger volumes ignored. Sight, obstruction and grenade flight ask it in the running game.

#include <vector>

#include "platform/engine/physics/physics_components.h"
#include "platform/kit/layers.h"
#include "platform/kit/sight.h"

namespace redoubt::kit {

class PhysicsStaticWorld final : public StaticWorld {
 public:
  /// `mask` picks the layers that count as static (default Geometry | Cover).
  explicit PhysicsStaticWorld(std::uint32_t mask = Layers::Static) : mask_(mask) {}

  /// The nearest hit on the segment of a collider on the mask's layers that is not `ignore` or
  /// below it; a segment that starts inside a collider does not report that collider. Reflects
  /// the transforms as of the last physics synchronisation (each fixed step and after Update).
  bool Linecast(Vector3 from, Vector3 to, const GameObject* ignore, ObstacleHit& hit) const override;

  /// The world every kit component uses.
  static const PhysicsStaticWorld& Instance();

 private:
  std::uint32_t mask_;
  mutable std::vector<RaycastHit> hits_;  // reused; casts allocate nothing once warm
};

}  // namespace redoubt::kit
