#pragma once
// Melee weapons: a fist, a machete, the butt of a gun. A melee part strikes what is within its
// reach and delivers hit records as guns do; it never strikes its wielder or a friend.

#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/hit.h"
#include "platform/kit/layers.h"
#include "platform/kit/weapon.h"

namespace redoubt::kit {

class KitActor;

/// Which hand holds a melee part.
enum class MeleeSide : std::int32_t { Left = 0, Right = 1 };

class BaseMelee : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  HitType Type = HitType::Fist;
  WeaponType Kind = WeaponType::Fist;   ///< the weapon kind the part counts as
  MeleeSide Side = MeleeSide::Right;
  float Damage = 25.0f;                 ///< before the zone's scale
  float Reach = 1.2f;                   ///< metres from the strike origin
  float Radius = 0.4f;                  ///< metres around the struck point
  std::uint32_t HitMask = Layers::Character | Layers::Enemy;
  float ReactionDelay = 0.0f;
  /// The wielder's object (set by the motor on equip).
  Ref<GameObject> Character;

  /// The wielder's registered actor, or null.
  KitActor* Actor() const;
  /// Whether `object` is a friend of the wielder: false without a wielder, without the wielder's
  /// actor, or when `object` has no registered actor; else whether both have the same side.
  bool IsFriend(const GameObject* object) const;

  /// Strikes from `origin` toward `target`: the first collider within `Radius` of the point `Reach`
  /// metres along the way (or of the target when nearer) that belongs to neither the wielder nor a
  /// friend. A hit zone takes `Deal(Damage, wielder, hit)`, a character's body collider without one
  /// its kit health `Deal(Damage, false)`; the messages go as for guns. Returns
  /// whether something was struck.
  /// A character blocking (its motor's `IsBlocking`) and facing the strike's origin parries it: no
  /// damage, no hit messages, `WasBlocked` set; the strike still counts as struck.
  bool Strike(Vector3 origin, Vector3 target);
  /// The last strike met a block.
  bool WasBlocked = false;
  /// Whether the part is blocking this frame (set by the motor).
  bool IsBlocking = false;

 private:
  std::vector<Collider*> overlaps_;
};

}  // namespace redoubt::kit
