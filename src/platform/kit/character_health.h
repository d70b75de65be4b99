#pragma once
// The kit's health component of the player and kit-driven characters.
//
// Damage arrives through `Deal(amount, isHead)`, from the character's hit zones or directly. The
// death is the fall to 0: it raises `Died` and the scene event `onDeath` once, tells the
// character's motor (`CharacterLife::Die`, which sends "OnDead" to the object), or sends "OnDead"
// itself when the character has no motor (a static target), and raises the static `HeadshotKill`
// when the killing hit was a head hit. The kit never calls the game's session: the game subscribes
// to `HeadshotKill`.
//
// The motor tells the health of a return to life by the message "OnResurrect"; healing above 0
// makes the character alive as well.

#include "platform/engine.h"

namespace redoubt::kit {

/// What the kit health tells the character's motor. Implemented by the motor, found on the health's
/// object.
class CharacterLife {
 public:
  /// The character died: mark the motor dead and send "OnDead" to its object.
  virtual void Die() = 0;
  virtual bool IsAlive() const = 0;

 protected:
  ~CharacterLife() = default;
};

class CharacterHealth : public Component {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  float Health = 100.0f;          ///< now, 0..MaxHealth
  float MaxHealth = 100.0f;       ///< > 0
  float DamageMultiplier = 1.0f;  ///< factor on every damage dealt, >= 0
  bool IsTakingDamage = true;     ///< false: damage is ignored
  /// Fired with `Died` (the level scene connects the player's death to the session's failure).
  SceneEvent onDeath;

  /// Takes `amount` x DamageMultiplier (a negative or NaN amount deals nothing) while alive and
  /// taking damage; health is clamped to 0..MaxHealth. Reaching 0 runs the death (above) once.
  /// Returns the health taken.
  float Deal(float amount, bool isHead);
  /// The same, for calls by name: `Deal(amount, false)`.
  void DealDamage(float amount) { Deal(amount, false); }
  /// Raises health by `amount` (>= 0), clamped to MaxHealth. A dead character healed above 0 is
  /// alive again.
  void Heal(float amount);

  bool IsAlive() const { return Health > 0.0f; }
  bool IsDead() const { return !IsAlive(); }
  /// Health / MaxHealth in 0..1.
  float Fraction() const;

  /// Raised on every change of health, with the new health.
  Event<float> HealthChanged;
  /// Raised once per death.
  Event<> Died;
  /// Raised when a head hit kills a character; the argument is the dead character's object.
  static Event<GameObject*>& HeadshotKill();

  /// Messages from the motor.
  void OnDead();
  void OnResurrect();

 private:
  void die(bool isHead);
  bool deathRun_ = false;  // the death sequence ran and no revival followed yet
};

}  // namespace redoubt::kit
