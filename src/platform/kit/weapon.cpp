/*
 * Answers what a weapon description holds and registers the weapon types with reflection.
 * Emptiness, melee presence and equality are worked out from the four references at each call, so
 * a part destroyed in the meantime changes the answer without the description being written. The
 * registrations are static objects, built before main or with the library that holds them.
 */
#include "platform/kit/weapon.h"

#include "platform/kit/gun.h"
#include "platform/kit/melee.h"

namespace redoubt::kit {

bool WeaponDescription::HasMelee() const { return static_cast<bool>(LeftMelee) || static_cast<bool>(RightMelee); }

// A single melee part is enough to make this false: with only LeftMelee set, HasMelee is true.
bool WeaponDescription::IsEmpty() const { return !Gun && !HasMelee() && !Tool; }

// Comparing the looked-up pointers makes a destroyed part equal to an empty one.
bool IsSame(const WeaponDescription& a, const WeaponDescription& b) {
  // Parts are compared side by side, so the same melee part held left in one and right in the
  // other makes them differ.
  return a.Gun.get() == b.Gun.get() && a.LeftMelee.get() == b.LeftMelee.get() &&
         a.RightMelee.get() == b.RightMelee.get() && a.Tool.get() == b.Tool.get();
}

static const ReflectEnum<WeaponType> kWeaponTypeEnum("WeaponType", {{"Pistol", WeaponType::Pistol},
                                                                    {"Rifle", WeaponType::Rifle},
                                                                    {"Shotgun", WeaponType::Shotgun},
                                                                    {"Sniper", WeaponType::Sniper},
                                                                    {"Fist", WeaponType::Fist},
                                                                    {"Machete", WeaponType::Machete}});

// The strings are separate from the member names, so renaming a member leaves its registered name
// as it was.
static const TypeRegistration<CrosshairSettings> kCrosshairType =
    Reflect<CrosshairSettings>("CrosshairSettings")
        .Field("Sprites", &CrosshairSettings::Sprites)
        .Field("Scale", &CrosshairSettings::Scale)
        .Field("LowAngle", &CrosshairSettings::LowAngle)
        .Field("HighAngle", &CrosshairSettings::HighAngle)
        .Field("Adaptation", &CrosshairSettings::Adaptation)
        .Field("ShakeMultiplier", &CrosshairSettings::ShakeMultiplier)
        .Field("RecoilMultiplier", &CrosshairSettings::RecoilMultiplier);

static const TypeRegistration<WeaponDescription> kWeaponDescriptionType =
    Reflect<WeaponDescription>("WeaponDescription")
        .Field("Gun", &WeaponDescription::Gun)
        .Field("LeftMelee", &WeaponDescription::LeftMelee)
        .Field("RightMelee", &WeaponDescription::RightMelee)
        .Field("Tool", &WeaponDescription::Tool);

static const TypeRegistration<Tool> kToolType = Reflect<Tool>("Tool");

}  // namespace redoubt::kit
