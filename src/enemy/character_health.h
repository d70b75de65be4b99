#pragma once
// Character_Health: the integer health of everything the game's own combat damages — enemies the
// level spawns, explosive drums, breakables.
//
// Damage enters only through `Deal`. An accepted damage may play the hit reaction, lowers
// `Health` (computed in floating point, stored truncated toward zero, clamped to 0..MaxHealth),
// fires `onTakeDamage` and the change notification, and at 0 runs the death sequence: the ragdoll
// (animator off, `bodies` dynamic, an impulse into the struck body) and, unless `ExternalTarget`,
// the explosion template, the headshot badge, the slow motion of the level's last enemy,
// `onDieEvent` (fired, then all its run-time listeners dropped, so the roster counts each death
// once), a death sound and the removal of the floating health bar. Later damage is ignored while
// `Health` is 0; a health healed after its death dies again at its next fall to 0 (the roster's
// listener is gone by then, so the level counts the enemy once). Each death is a "death" line in
// the trace.
//
// The level's roster reaches it through `EnemyHealthLink`, hit zones of the character kit through
// `kit::HealthTarget`: they record their head flag in `isHeadshot` and call `Deal` with the zone's
// scaled damage.
//
// Every enabled instance is listed in a static map from its object (`Get`, `Contains`).

#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/body_part_health.h"
#include "session/enemy_health_link.h"

namespace redoubt {

class LevelManager;

class Character_Health : public Component, public kit::HealthTarget, public EnemyHealthLink {
 public:
  // Scene-set -----------------------------------------------------------------------------------
  /// Current health, 0..MaxHealth (a negative authored value reads as 0).
  int Health = 100;
  /// Upper clamp of Health, >= 0.
  float MaxHealth = 100.0f;
  /// Health gained per second of scaled time while not dead. Fractions of a point are lost each
  /// frame (Health is an integer): only a gain of a whole point within one frame counts.
  float Regeneration = 0.0f;
  /// Factor on every amount passed to Deal.
  float DamageMultiplier = 1.0f;
  /// Impulse (newton-seconds) pushed into the struck rigid body on the killing hit.
  float hitForce = 10.0f;
  /// False: Deal does nothing.
  bool IsTakingDamage = true;
  /// After each damage, onLowhealthEvent fires while Health <= this value.
  float lowHealthThreshhold = 10.0f;
  /// Drives the decaying hit-reaction layer of the animator.
  bool UseHitReaction = false;
  /// Animator layer of the hit reaction.
  int hitLayer = 3;
  /// Current weight of that layer, 0..1: 1 after a hit, then -1 per second.
  float hitLayerWeight = 0.0f;
  /// Created at the object's position and rotation when it dies (explosion, debris). Optional.
  Ref<GameObject> ExplodeablePrefab;
  /// True: a death runs only the ragdoll (no effects, no roster report, no headshot, no slow
  /// motion, no sound, no bar removal).
  bool ExternalTarget = false;
  /// One is played at random on the object's own AudioSource at death.
  std::vector<const AudioClip*> dieSounds;
  /// The ragdoll: every rigid body in the object's hierarchy, collected at Start.
  std::vector<Ref<Rigidbody>> bodies;

  /// Fired on every accepted damage, before the death check.
  SceneEvent onTakeDamage;
  /// Fired once per death; every run-time listener is removed right after it fires.
  SceneEvent onDieEvent;
  /// Fired after each damage while Health <= lowHealthThreshhold (the killing blow included).
  SceneEvent onLowhealthEvent;

  // Code events ---------------------------------------------------------------------------------
  /// Raised by OnDead, the first time only.
  Event<> Died;
  /// Raised with the new health on every change; then Healed (rise) or Hurt (fall).
  Event<float> Changed;
  Event<float> Hurt;
  Event<float> Healed;

  // State ---------------------------------------------------------------------------------------
  /// The level (`LevelManager`) that counts this enemy, cached from its `Enemy` component at death.
  Ref<LevelManager> CurrentLevel;
  /// Head flag of the last hit delivered through a hit zone; recorded only.
  bool isHeadshot = false;
  /// Set only by OnDead, cleared only by OnResurrect.
  bool _isDead = false;
  /// The health the change notification saw last.
  float _previousHealth = 100.0f;

  // Operations ----------------------------------------------------------------------------------
  /// Applies `amount` x DamageMultiplier (points). `sender` is the attacking object (or null; the
  /// impulse direction runs from it to the struck body), `raycastHit` the ray's hit (only its point
  /// is used), `rbBodyHit` the struck body (or null), `IsHead` a head hit. Does nothing while
  /// Health <= 0 or !IsTakingDamage. A NaN amount is ignored.
  void Deal(float amount, GameObject* sender, const RaycastHit& raycastHit, Rigidbody* rbBodyHit, bool IsHead);
  /// Deal(amount, none, empty hit, none, false): for scene events and calls by name.
  void DealDamage(float amount);
  /// Health = trunc(Health + amount), clamped to 0..MaxHealth; notifies unless dead.
  void Heal(float amount);
  /// Marks dead, Health 0, raises Died the first time.
  void OnDead();
  /// Clears the dead flag; a health at or below 0 stays 0.
  void OnResurrect();
  /// Eases the time scale (and the physics step with it) to `targetTimeScale` over `duration`
  /// real seconds (exponential out), holds 0.3 real seconds, and eases back to 1 over `duration`
  /// (exponential in). Runs on real time, so it is not slowed by the scale it changes.
  void DoSlowMotion(float targetTimeScale, float duration);
  /// The slow motion the last enemy's death asks for: DoSlowMotion(0.5, 0.5).
  void DoSlowMotionDefault() { DoSlowMotion(0.5f, 0.5f); }

  /// Raises a negative Health to 0 and a negative MaxHealth to 0 (after authoring or loading).
  void OnValidate();

  /// The enabled Character_Health of `owner`, or null.
  static Character_Health* Get(const GameObject* owner);
  static bool Contains(const GameObject* owner);

  // kit::HealthTarget: a hit zone of this character was struck.
  void ReceiveZoneDamage(float amount, GameObject* sender, const RaycastHit& hit, Rigidbody* body,
                         bool isHead) override;

  // EnemyHealthLink: how the level's roster and `Enemy` reach this health (the roster's death report
  // is a run-time listener of onDieEvent, so it goes with the first death).
  int LinkedHealth() const override { return Health > 0 ? Health : 0; }
  void DealUnattributed(float amount) override { DealDamage(amount); }
  SceneEvent& DieEvent() override { return onDieEvent; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void NotifyChange();
  void Die(GameObject* sender, const RaycastHit& raycastHit, Rigidbody* rbBodyHit, bool isHead);
  void LastEnemyCheck();
};

}  // namespace redoubt
