#pragma once
// The weapons a character carries.

#include <span>
#include <vector>

#include "platform/kit/weapon.h"

namespace redoubt::kit {

/// The inventory component, on the character's object beside its motor. Scene-set.
class CharacterInventory : public Component {
 public:
  /// The carried weapons. The order is the player's weapon numbering (weapon 1 is index 0).
  std::vector<WeaponDescription> Weapons;

  int Count() const { return static_cast<int>(Weapons.size()); }
  /// The weapon at `index` (0-based), or an empty description outside the list.
  WeaponDescription Get(int index) const;
  /// Index of the first weapon that is the same as `weapon` (`IsSame`), or -1.
  int IndexOf(const WeaponDescription& weapon) const;
  /// Index of the first weapon whose gun is of `type`, or -1.
  int IndexOfGun(WeaponType type) const;
  /// Index of the first weapon with a melee part and no gun, or -1.
  int IndexOfMelee() const;
};

}  // namespace redoubt::kit
