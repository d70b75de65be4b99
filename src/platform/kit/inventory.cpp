/*
 * Looks weapons up in the carried list by index, sameness, gun type or melee part; the searches
 * scan from the front, so the lowest index wins among duplicates.
 */
#include "platform/kit/inventory.h"

#include "platform/kit/gun.h"

namespace redoubt::kit {

WeaponDescription CharacterInventory::Get(int index) const {
  if (index < 0 || index >= Count()) return {};
  return Weapons[static_cast<size_t>(index)];
}

int CharacterInventory::IndexOf(const WeaponDescription& weapon) const {
  for (int i = 0; i < Count(); ++i)
    if (IsSame(Weapons[static_cast<size_t>(i)], weapon)) return i;
  return -1;
}

int CharacterInventory::IndexOfGun(WeaponType type) const {
  for (int i = 0; i < Count(); ++i) {
    // An entry without a gun is skipped, so melee weapons can sit anywhere in the list.
    const Gun* gun = Weapons[static_cast<size_t>(i)].Gun.get();
    if (gun && gun->Type == type) return i;
  }
  return -1;
}

int CharacterInventory::IndexOfMelee() const {
  for (int i = 0; i < Count(); ++i) {
    const WeaponDescription& w = Weapons[static_cast<size_t>(i)];
    // A gun that also has a melee part doesn't count here.
    if (!w.Gun && w.HasMelee()) return i;
  }
  return -1;
}

static const TypeRegistration<CharacterInventory> kInventoryType =
    Reflect<CharacterInventory>("CharacterInventory").Field("Weapons", &CharacterInventory::Weapons);

}  // namespace redoubt::kit
