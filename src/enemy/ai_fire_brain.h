#pragma once
// AIFireBrain: the fire controller on an enemy's weapon (usually a child of the enemy). A fire
// sequence is a number of bursts, each a run of shots — rifle bullets, shotgun pellets or homing
// missiles — at a randomised rate, with pauses between bursts, aimed along the muzzle
// (`rayDirection`) with a small random error.
//
// A sequence (StartFiring), in order:
//   1. draws the burst count (minBurstSequences up to but excluding maxBursetSequences; equal
//      bounds give that count), fireRate, FireTime and burstEndwait (bounds included); sets the
//      animator bool "CoverAim" and shows the idle aiming pose;
//   2. waits 0.2 s and raises the spine aim to full over 0.5 s;
//   3. per burst: maybe a taunt, a wait of burstWait, then shots while the burst clock (advanced by
//      fireRate per shot) is at or below FireTime; after the burst a wait of burstEndwait, and
//      another one between bursts. Without isContinuousFiring the sequence stops after its first
//      burst for good (the enemy never fires again);
//   4. at the end clears isFiringNow and executingFireSequence, and (out of cover) lowers the aim
//      and moves the brain to one of its exit states.
// All waits are scaled seconds. Shots take their objects from the impact pools (slots 10 bullet,
// 13 robot bullet, 11 missile, 8 shot sound, 1 default impact): a shot creates no objects.
//
// A bullet's ray is cast when it is fired; where it hits, the bullet's arrival damages the struck
// collider (kit health, hit zone, Character_Health with the projectile's canApplydamage) and
// spawns its impact. A bullet whose ray hits nothing carries no arrival action.
//
// Works without a brain, a locomotion controller or a pool manager: what needs them is skipped (no
// pool: no projectiles and no shot sound).

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace redoubt {

class AIBrain;
class PlayerMovementController;
class ImpactsPoolManager;
class AIBrainAnimationsController;
class FiredProjectile;
class Collider;
class Rigidbody;

class AIFireBrain : public Component {
 public:
  // Weapon kind (shotgun wins over launcher) ------------------------------------------------------
  bool isShotGun = false;
  bool isLauncherEnemy = false;
  /// Rifle bullets from the robot-bullet slot (13) instead of slot 10.
  bool isRoboBullet = false;
  /// False: a sequence stops after its first burst, and no other follows.
  bool isContinuousFiring = false;

  // Sequence parameters ---------------------------------------------------------------------------
  int minBurstSequences = 1;
  int maxBursetSequences = 2;
  /// Seconds between shots and the burst-clock step per shot (drawn per sequence). A step at or
  /// below 0 ends the burst after one shot.
  float fireRate = 0.1f;
  float minfireRate = 0.065f;
  float maxfireRate = 0.12f;
  /// Seconds of the burst clock (drawn per sequence).
  float FireTime = 5.0f;
  float minFireTime = 0.5f;
  float maxFireTime = 1.25f;
  /// Seconds of the pause after each burst (drawn per sequence).
  float burstEndwait = 2.0f;
  float minburstEndwait = 0.5f;
  float maxburstEndwait = 1.0f;
  /// Seconds before each burst's first shot.
  float burstWait = 0.0f;

  // Aim ---------------------------------------------------------------------------------------------
  /// Degrees: a shot deviates by up to (_additionalError + Error × _errorMultiplier) × 0.5 per axis.
  float Error = 1.0f;
  float _additionalError = 0.1f;
  float _errorMultiplier = 0.1f;
  /// Euler degrees added to every shot.
  Vector3 aimOffset;

  // Shot ------------------------------------------------------------------------------------------
  /// Projectile (and missile) speed, metres per second.
  float bulletForce = 300.0f;
  /// Damage of one bullet, pellet or missile.
  float damage = 5.0f;
  /// Seconds of the brain's reload.
  float reloadTime = 1.0f;
  /// Degrees of the extra random turn of each pellet.
  float shotgunSpreadAngle = 5.0f;
  int pelletsPerShot = 4;
  /// Seconds between pellets; 0 fires them all at once.
  float timeBetweenPellets = 0.02f;
  /// The muzzle: shots start at its position along its forward (this object's own when not set).
  Ref<Transform> rayDirection;
  Ref<ParticleSystem> shootParticle;
  const AudioClip* shootSound = nullptr;

  // Taunts ----------------------------------------------------------------------------------------
  /// Probability 0..1 of a taunt before each burst.
  float tauntChance = 0.0f;
  Ref<AudioSource> tauntAudioSource;
  std::vector<const AudioClip*> tauntAudioClips;

  /// Fired once per shot.
  SceneEvent onStartFiring;

  // State -----------------------------------------------------------------------------------------
  /// A sequence was requested and has not finished.
  bool isFiringNow = false;
  /// A sequence is inside its burst loop.
  bool executingFireSequence = false;
  /// The running (or last) sequence.
  RoutineHandle burstSequencesRoutine;
  /// Brain and locomotion controller of this object or its nearest ancestor that has one.
  Ref<redoubt::AIBrain> AIBrain;
  Ref<PlayerMovementController> playerMovementController;

  /// Requests a sequence; it starts when the weapon is active in the hierarchy.
  void StartFiring();
  /// Stops the running sequence, clears executingFireSequence and switches the shooting layers off.
  /// isFiringNow stays as it is.
  void ExitSequences();
  /// With probability tauntChance plays a random taunt clip on tauntAudioSource.
  void PlayTaunt();
  /// The direction of one shot: the muzzle's forward turned by the random aim error.
  Vector3 calculateRaycastDirection();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// One shot's hit, kept for its projectile's arrival.
  struct ArrivalRecord {
    Ref<Collider> collider;
    Ref<Rigidbody> body;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Component> projectile;  // the FiredProjectile that carries the shot
    float damage = 0;
  };
  Routine BurstSequences();
  void ReserveArrivals();
  void FireBullet();
  void FirePellet();
  void FireMissile();
  void Arrive(uint32_t index);
  void ArmProjectile(GameObject* bullet, FiredProjectile* projectile);
  void PlayShotSound();
  void PlayFiring(bool isFiring);
  AIBrainAnimationsController* Animations() const;
  Transform* Muzzle() const;
  Ref<ImpactsPoolManager> pool_;
  ListenerId diedListener_ = 0;
  ListenerId coverListener_ = 0;
  Ref<redoubt::AIBrain> subscribedBrain_;
  Ref<PlayerMovementController> subscribedMotor_;
  std::vector<ArrivalRecord> arrivals_;  // one per projectile this weapon has used; room for its slot's ring
};

}  // namespace redoubt
