#pragma once
// FiredProjectile: what the fire controller asks of the pooled projectile that carries one of its
// bullets or pellets to the ray's hit. The projectile itself (`Projectile`) belongs to the actors,
// which build on this subsystem; it implements this interface, so the fire controller reaches it
// by type without knowing its class.
//
//   if (FiredProjectile* p = FiredProjectile::FindOn(bullet)) {
//     p->Load(muzzle, 300, 5);                     // before it is placed and activated
//     p->Course(12.5f, 1, 3, [] { /* arrival */ });  // after, once the ray is cast
//   }

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace redoubt {

class FiredProjectile {
 public:
  /// Loads the shot: fired by `sender`, flying at `speed` metres per second, carrying `damage`.
  virtual void Load(GameObject* sender, float speed, float damage) = 0;
  /// Sets the course from where it is now, along its forward direction: it arrives `threshold`
  /// metres before `distance` and then runs `arrival` once (none: no arrival), and returns to its
  /// pool after `lifetime` scaled seconds at the latest.
  virtual void Course(float distance, float threshold, float lifetime, std::function<void()> arrival) = 0;
  /// The object that fired it.
  virtual GameObject* Sender() const = 0;
  /// It also damages a `Character_Health` on the struck collider (by 0.5).
  virtual bool DealsToHealth() const = 0;
  /// Marks the flight over (a hit zone took the shot).
  virtual void EndFlight() = 0;

  /// The first component of `object` that implements this, or nullptr.
  static FiredProjectile* FindOn(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
      if (auto* p = dynamic_cast<FiredProjectile*>(c.get())) return p;
    return nullptr;
  }

 protected:
  ~FiredProjectile() = default;
};

}  // namespace redoubt
