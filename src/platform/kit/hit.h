#pragma once
// The hit record that kit guns, melee weapons and grenades hand to what they strike.
//
// A weapon that strikes something sends the message "OnHit" with the `Hit` to the struck object
// (and to its character object when the struck collider is a hit zone below it), and
// "OnSuccessfulHit" with the same record to the attacker's object. The record travels as a
// borrowed record (`GameObject::SendMessage(name, hit)`): receivers copy what they keep.

#include <cstdint>

#include "platform/engine/math.h"

namespace redoubt {
class GameObject;
}

namespace redoubt::kit {

/// What dealt a hit. The numbers are stored in scenes and graph assets.
enum class HitType : std::int32_t {
  Pistol = 0,
  Rifle = 1,
  Shotgun = 2,
  Sniper = 3,
  Fist = 4,
  Machete = 5,
  PistolMelee = 6,
  RifleMelee = 7,
  ShotgunMelee = 8,
  SniperMelee = 9,
  Explosion = 10,
};

/// Whether a hit of this type is a melee blow (`Fist` to `SniperMelee`).
constexpr bool IsMeleeHit(HitType type) {
  return static_cast<std::int32_t>(type) >= static_cast<std::int32_t>(HitType::Fist) &&
         static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(HitType::SniperMelee);
}

struct Hit {
  Vector3 Position;           ///< world point struck, metres
  Vector3 Normal;             ///< unit surface normal at the point, facing the attacker
  float Damage = 0.0f;        ///< damage dealt (after the hit zone's scale)
  bool isHead = false;        ///< a head zone was struck
  GameObject* Attacker = nullptr;  ///< the attacking character's object (or the weapon's without one)
  GameObject* Target = nullptr;    ///< the struck character's object, or the struck object
  HitType Type = HitType::Pistol;
  float ReactionDelay = 0.0f;  ///< seconds the target should wait before reacting

  Hit() = default;
  /// All eight values; the head flag comes last.
  Hit(Vector3 position, Vector3 normal, float damage, GameObject* attacker, GameObject* target, HitType type,
      float reactionDelay, bool head)
      : Position(position), Normal(normal), Damage(damage), isHead(head), Attacker(attacker), Target(target),
        Type(type), ReactionDelay(reactionDelay) {}

  bool IsMelee() const { return IsMeleeHit(Type); }
};

}  // namespace redoubt::kit
