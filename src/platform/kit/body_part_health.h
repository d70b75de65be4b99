#pragma once
// Hit zones: body colliders that take damage for their character, scaled, and know whether they
// are the head.
//
// A zone forwards its damage to the health it belongs to, found on its own object or its parents:
// a game health that implements `HealthTarget` when there is one (the game's own health records
// the head flag and runs its damage sequence), else the character's kit `CharacterHealth`.

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt::kit {

class CharacterHealth;

/// A health of the game that hit zones can damage. Implemented by the game's health component.
class HealthTarget {
 public:
  /// `amount` is already scaled by the zone. `sender` is the attacking object (the gun's, or null),
  /// `hit` the ray's hit, `body` the zone's rigid body (or null), `isHead` the zone's head flag.
  virtual void ReceiveZoneDamage(float amount, GameObject* sender, const RaycastHit& hit, Rigidbody* body,
                                 bool isHead) = 0;

 protected:
  ~HealthTarget() = default;
};

class BodyPartHealth : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  float DamageScale = 1.0f;  ///< factor on the damage dealt to this zone, >= 0
  bool IsHead = false;

  /// Deals `damage` x DamageScale to the zone's health (see the file comment). `attacker` may be
  /// null. Returns the damage handed on (0 when the zone belongs to no health).
  float Deal(float damage, GameObject* attacker, const RaycastHit& hit);

  /// The linked game health (on this object or a parent), or null.
  HealthTarget* Target() const;
  /// The character's kit health (on this object or a parent), or null.
  CharacterHealth* KitHealth() const;
  /// The object of the health the zone belongs to, or the zone's own object without one.
  GameObject* CharacterObject() const;
  /// Looks the healths up again on the next use (after the zone moved to another character).
  void Relink() { resolved_ = false; }

 private:
  // The healths above are looked up on first use and kept while their components live: a shot
  // then costs no walk up the hierarchy.
  void resolve() const;
  mutable bool resolved_ = false;
  mutable Ref<Component> targetComponent_;
  mutable HealthTarget* target_ = nullptr;
  mutable Ref<CharacterHealth> kitHealth_;
};

}  // namespace redoubt::kit
