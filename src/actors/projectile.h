#pragma once
// Projectile: a pooled bullet, pellet or rocket. It flies along its forward direction at `Speed`
// and arrives `distanceThreshold` before `Distance` (the firing ray's hit distance, or 500 without
// a hit): then it runs the shot's arrival action once and returns to its pool. It returns at its
// lifetime `destroyTime` in any case. A launcher's rocket (`isLauncher`) does not move itself and
// has no arrival.
//
// Returning to the pool deactivates the object and forgets the arrival action, so a projectile
// handed out again for a shot without a hit carries nothing of its earlier shot.
//
// The enemies' fire controller loads and aims it through `FiredProjectile`.

#include <functional>
#include <vector>

#include "actors/combat_records.h"
#include "enemy/fired_projectile.h"
#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt {

class Character_Health;
class ImpactsPoolManager;

class Projectile : public Component, public FiredProjectile {
 public:
  float Speed = 10.0f;               ///< metres per second
  float Distance = 0.2f;             ///< metres to the arrival point
  float distanceThreshold = 1.0f;    ///< metres: the arrival comes this much early
  Vector3 Direction;                 ///< recorded firing direction
  float damage = 20.0f;
  Ref<GameObject> damageSender;      ///< the object that fired it
  bool canApplydamage = false;       ///< also damage a Character_Health on the struck collider
  bool isLauncher = false;           ///< a rocket: no own movement, no arrival
  float destroyTime = 0.3f;          ///< lifetime, scaled seconds (the fire controllers set 3)
  float elapsedTime = 0.0f;          ///< age, seconds
  float _path = 0.0f;                ///< metres travelled
  bool ended = false;                ///< arrived (or a hit zone was struck)
  /// The shot's arrival action (none for a shot whose ray hit nothing). Run once, then forgotten.
  std::function<void()> onBulletReachEvent;
  float soundPlayChance = 1.0f;      ///< 0..1: chance of a release sound on activation
  Ref<AudioSource> audioSource;
  std::vector<const AudioClip*> releasedSounds;
  Ref<ImpactsPoolManager> impactsPoolManager;
  Ref<GameObject> Target;

  // Carried for the kit's weapons; not read here.
  std::uint32_t hitLayerMask = Layers::Shootable;
  kit::Hit Hit;
  Ref<Character_Health> characterHealth;
  RaycastHit hit;

  /// Back to the pool: clears ended, Target, the age and the arrival action; deactivates.
  void RePoolMe();
  /// Clears ended, Target and the arrival action; deactivates.
  void DestroyThis();
  /// A rocket's launch: an impulse of forward x Speed into its rigid body.
  void LaunchMissile();
  /// With a source and clips, plays a random clip with probability soundPlayChance.
  void PlaySounds();
  void OnExplosiveHit(Vector3 hitPoint) { (void)hitPoint; }

  // FiredProjectile: damageSender, Speed and damage; then Distance, Direction (its forward now),
  // distanceThreshold, destroyTime and the arrival action.
  void Load(GameObject* sender, float speed, float shotDamage) override;
  void Course(float distance, float threshold, float lifetime, std::function<void()> arrival) override;
  GameObject* Sender() const override { return damageSender.get(); }
  bool DealsToHealth() const override { return canApplydamage; }
  void EndFlight() override { ended = true; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace redoubt
