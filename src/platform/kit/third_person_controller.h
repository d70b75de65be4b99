#pragma once
// The third-person controller: one frame of the player's requests to the character motor on the
// same object, executed on an explicit update.
//
// Held state (movement, fire, zoom, scope and block inputs, body and aim targets, grenade angles)
// stays as written until it is written again; one-frame requests (equip, climb, jump, roll, ...) act
// once, in the next `ManualUpdate`, and are then cleared. With `WaitForUpdateCall` clear the
// controller runs `ManualUpdate` from its own Update; the player's input sets it and calls
// `ManualUpdate` itself once per frame after writing its requests. Either way the motor acts on
// them in its step of the same frame.

#include "platform/engine.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/weapon.h"

namespace redoubt::kit {

class CharacterMotor;
class Cover;

class ThirdPersonController : public Component {
 public:
  /// Nothing runs in the controller's own Update; the owner calls `ManualUpdate` each frame.
  bool WaitForUpdateCall = false;

  // Held state ------------------------------------------------------------------------------------
  CharacterMovement Movement;
  bool FireInput = false;
  bool ZoomInput = false;
  /// Looks through the scope; counts only while zooming.
  bool ScopeInput = false;
  bool BlockInput = false;
  /// World points: where the body turns to and where the weapon aims.
  Vector3 BodyTarget;
  Vector3 AimTarget;
  /// Throw direction of the player's grenade, degrees: horizontal (from +Z toward +X) and vertical
  /// (up positive). A throw goes at `AimTarget`; the angles are kept for the path preview.
  float GrenadeHorizontalAngle = 0.0f;
  float GrenadeVerticalAngle = 0.0f;

  // One-frame requests ------------------------------------------------------------------------------
  void InputUnequip();
  void InputEquip(const WeaponDescription& weapon);
  void InputClimbOrVault(Cover* cover);
  /// Searches for a cover within reach and takes it.
  void InputTakeCover();
  void InputJump();
  void InputJump(float angle);
  void InputCrouch();
  void InputTakeGrenade();
  /// Throws the grenade in hand at `AimTarget`.
  void InputThrowGrenade();
  void InputCancelGrenade();
  void InputReload();
  void InputRoll(float angle);
  void InputMelee();
  void InputLeaveCover();

  /// The zoom input is on and the motor is alive.
  bool IsZooming() const;
  /// Zooming with the scope input on.
  bool IsScoping() const;

  /// The motor on the same object (null without one).
  CharacterMotor* Motor() const;

  /// Hands this frame's requests to the motor once, then clears the one-frame requests.
  void ManualUpdate();

  void Awake() override;
  void Update() override;

 private:
  struct Requests {
    bool unequip = false, equip = false, takeCover = false, jump = false, jumpHasAngle = false, crouch = false;
    bool takeGrenade = false, throwGrenade = false, cancelGrenade = false, reload = false, roll = false;
    bool melee = false, leaveCover = false;
    WeaponDescription weapon;
    Ref<Cover> climb;
    float jumpAngle = 0.0f, rollAngle = 0.0f;
  };
  Requests requests_;
  Ref<CharacterMotor> motor_;
};

}  // namespace redoubt::kit
