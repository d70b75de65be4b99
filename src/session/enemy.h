#pragma once
// Enemy: links an enemy to its level (so that its death reaches the wave's count) and to the
// camera's aim assistance, and gives simple target dummies their own hit reaction (a push while
// alive, a tilt of `hitobj` to -85° when killed).
//
// Death reports: a dummy (or any enemy enabled from the scene whose scene wires it) reports through
// `TuorialDie`, once: a second call, like a second `Die`, does nothing.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/transform.h"
#include "platform/kit/hit.h"
#include "platform/tween.h"
#include "session/enemy_health_link.h"

namespace redoubt {

class LevelManager;
class HealtbarTut;

class Enemy : public Component {
 public:
  /// Impulse (newton-seconds) every hit push passes: -20, a push of 20 along the body's forward.
  static constexpr float kHitPush = -20.0f;

  /// The level that counts this enemy; set by registration.
  Ref<LevelManager> levelManager;
  /// World-space health bar of a target dummy; may be none.
  Ref<HealtbarTut> HealthBar;
  /// The enemy's health (the game's `Character_Health`, see enemy_health_link.h).
  EnemyHealthHandle health;
  /// True on live enemies (scene-set).
  bool IsAlive = false;
  /// Where the camera's aim assistance aims.
  Ref<Transform> aimPoint;
  /// The part that tilts when hit or killed; may be none.
  Ref<Transform> hitobj;
  /// May be none.
  Ref<Rigidbody> rigid;
  /// Local Euler angles (degrees) of `hitobj` before the first frame.
  Vector3 originalRotation;
  /// The killing hit was a head hit.
  bool isHead = false;
  /// Set from the enemy's classification.
  float aimmultiplier = 0.0f;
  /// A running tilt animation, stopped before the death tilt.
  TweenHandle hitSequence;

  void RegisterLevelManager(LevelManager* manager);
  /// While alive: a push of 20 along the rigid body's forward.
  void TakeDamage();
  /// Applies an impulse of -forceAmount × rb's forward; a missing body is logged.
  void AddForceInNegativeZ(Rigidbody* rb, float forceAmount);
  /// The kit's hit message: damage to `health` while it is above 0, then the death or a push.
  void OnHit(const kit::Hit& hit);
  /// TuorialDie, then the death tilt of `hitobj` (-85, 0, 0) over 0.3 s, out-quad.
  void onDeath();
  /// Once, while alive: body kinematic, bar gone, level told, no longer alive, camera told.
  void TuorialDie();
  /// Once, while alive: no longer alive, camera told. The level is not told.
  void Die();

  void Start() override;

 private:
  void UnregisterFromCamera();
};

}  // namespace redoubt
