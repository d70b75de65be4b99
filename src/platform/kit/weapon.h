#pragma once
// Weapons as a character carries them: the weapon kind, the crosshair settings of a gun with its
// own reticle, the tool base, and the weapon description the motor equips (a gun, melee parts, a
// tool).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace redoubt::kit {

class Gun;
class BaseMelee;

/// The kind of a weapon. A gun is one of Pistol to Sniper; a melee part may be any. The numbers
/// are stored in scenes and graph assets.
enum class WeaponType : std::int32_t {
  Pistol = 0,
  Rifle = 1,
  Shotgun = 2,
  Sniper = 3,
  Fist = 4,
  Machete = 5,
};

/// How the crosshair draws a gun's reticle when the gun has its own (`Gun::UseCustomCrosshair`).
struct CrosshairSettings {
  /// Reticle sprites (asset names), tightest first, widest last.
  std::vector<std::string> Sprites;
  float Scale = 1.0f;             ///< size factor of the sprites
  float LowAngle = 1.5f;          ///< spread (degrees) drawn with the tightest sprite
  float HighAngle = 10.0f;        ///< spread (degrees) drawn with the widest sprite
  float Adaptation = 2.0f;        ///< smoothing rate toward the current spread, per second
  float ShakeMultiplier = 2.0f;   ///< factor on the camera shake the reticle shows
  float RecoilMultiplier = 1.0f;  ///< factor on the recoil the reticle shows
};

/// A usable non-weapon item carried in the hand (a phone, a radio). The game derives its tools.
class Tool : public Component {
 public:
  /// Whether the primary use aims first, and whether it goes on while held.
  virtual bool HasAiming() const { return false; }
  virtual bool IsContinuous() const { return false; }
  /// The same for the alternate use.
  virtual bool HasAlternateAiming() const { return false; }
  virtual bool IsAlternateContinuous() const { return false; }
  /// Uses the tool; `character` is the object of the character holding it (may be null).
  virtual void Use(GameObject* /*character*/, bool /*isAlternate*/) {}
};

/// What the motor equips: any of a gun, a left and a right melee part, and a tool. Empty parts
/// are none. A description with nothing in it is the unarmed state.
struct WeaponDescription {
  Ref<kit::Gun> Gun;
  Ref<kit::BaseMelee> LeftMelee;
  Ref<kit::BaseMelee> RightMelee;
  Ref<kit::Tool> Tool;

  /// Either melee part is set (and alive).
  bool HasMelee() const;
  /// Nothing in it (or only parts whose objects were destroyed).
  bool IsEmpty() const;
};

/// Whether two descriptions name the same gun, the same melee parts and the same tool. Parts whose
/// objects were destroyed count as none.
bool IsSame(const WeaponDescription& a, const WeaponDescription& b);

}  // namespace redoubt::kit
