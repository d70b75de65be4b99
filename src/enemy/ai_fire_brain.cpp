/*
 * Runs an enemy weapon's fire sequence as one coroutine: raise the aim, fire timed bursts of
 * bullets, pellets or missiles, then lower the aim and hand the state back to the brain. A bullet
 * or pellet casts a ray when it is shot; what the ray struck is stored in arrivals_, and damage
 * and impact effect are dealt from that record once the projectile reports its arrival. Missiles
 * use no record and carry their own damage. Projectiles and shot sounds come from the pool taken
 * in Start; without it nothing is fired. The brain's death event and the locomotion controller's
 * cover event both stop the sequence through ExitSequences.
 */
#include "enemy/ai_fire_brain.h"

#include <cmath>

#include "enemy/ai_brain.h"
#include "enemy/ai_brain_animations_controller.h"
#include "enemy/character_health.h"
#include "enemy/fired_projectile.h"
#include "enemy/impact_interactable.h"
#include "enemy/impacts_pool_manager.h"
#include "enemy/particle_homing.h"
#include "enemy/player_movement_controller.h"
#include "enemy/temp_audio_timer.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"

namespace redoubt {

namespace {
constexpr float kAimDelaySeconds = 0.2f;
constexpr float kAimRaiseSeconds = 0.5f;
// Part of fireRate, not an addition to it: a shotgun with fireRate 1.0 waits 0.15 s, then 0.85 s.
// The split needs a fireRate of at least this value.
constexpr float kShotgunPumpSeconds = 0.15f;
// Course length given to a projectile whose ray struck nothing; such a shot gets no arrival
// action.
constexpr float kUnhitDistance = 500.0f;
constexpr float kBulletLifetime = 3.0f;
constexpr float kArrivalThreshold = 1.0f;
constexpr float kShotVolume = 0.15f;
// Character_Health takes this fixed amount whatever the weapon's damage is.
constexpr float kExtraHealthDamage = 0.5f;

}  // namespace

// Arrivals -------------------------------------------------------------------------------------------

void AIFireBrain::Arrive(uint32_t index) {
  // Runs when a projectile reaches the end of its course. The target was settled by the ray at the
  // shot, so a collider that has moved since is still the one struck, and one that is gone by now
  // ends the arrival without damage or effect.
  if (index >= arrivals_.size()) return;
  const ArrivalRecord& shot = arrivals_[index];
  Collider* struck = shot.collider.get();
  if (!struck) return;
  GameObject* target = struck->gameObject();
  Component* carrier = shot.projectile.get();
  FiredProjectile* bullet = carrier ? dynamic_cast<FiredProjectile*>(carrier) : nullptr;
  // The body-part zone takes a full RaycastHit, so one is rebuilt from the values saved at the
  // shot.
  RaycastHit hit;
  hit.point = shot.point;
  hit.normal = shot.normal;
  hit.distance = shot.distance;
  hit.collider = struck;
  hit.rigidbody = shot.body.get();
  hit.transform = struck->transform();

  // The health kinds are looked up independently: a target carrying more than one of them is dealt
  // to through each.
  if (auto* kitHealth = target->GetComponent<kit::CharacterHealth>()) kitHealth->Deal(shot.damage, false);
  if (ImpactsPoolManager* pool = pool_.get()) {
    // A surface component picks its own impact slot; a target without one still shows the default
    // impact.
    const ImpactInteractable* surface = target->GetComponent<ImpactInteractable>();
    const int slot = surface ? surface->impactObject : ImpactsPoolManager::DefaultImpactSlot;
    pool->SpawnPooledObj(slot, shot.point, Quaternion::LookRotation(shot.normal));
  }
  if (auto* zone = target->GetComponent<kit::BodyPartHealth>()) {
    zone->Deal(shot.damage, gameObject(), hit);
    if (bullet) bullet->EndFlight();
  }
  if (auto* health = target->GetComponent<Character_Health>(); health && bullet && bullet->DealsToHealth())
    health->Deal(kExtraHealthDamage, bullet->Sender(), RaycastHit{}, nullptr, false);
}

// Start, frame, teardown -----------------------------------------------------------------------------

// Every projectile of the slot this weapon fires from ends up with one arrival record, reused shot
// after shot: room for all of them at set-up, so that the first shot with a projectile this weapon
// has not used before does not grow the list in the middle of a fight. (The ring hands the
// projectiles out in turn among all the scene's weapons, so without this a weapon meets a new one
// now and then for minutes.) A weapon switched to another kind later grows the list as needed.
void AIFireBrain::ReserveArrivals() {
  const ImpactsPoolManager* pool = pool_.get();
  if (!pool || (isLauncherEnemy && !isShotGun)) return;  // missiles carry no arrival records
  // Must agree with FireBullet and FirePellet: pellets come from BulletSlot even when isRoboBullet
  // is set.
  const int slot = !isShotGun && isRoboBullet ? ImpactsPoolManager::RobotBulletSlot : ImpactsPoolManager::BulletSlot;
  if (slot >= static_cast<int>(pool->objRegistry.size())) return;
  const int size = pool->objRegistry[static_cast<size_t>(slot)].poolSize;
  if (size > 0) arrivals_.reserve(static_cast<size_t>(size));
}

void AIFireBrain::Start() {
  // The pool has to be known before ReserveArrivals, which reads the slot's size from it.
  pool_ = ImpactsPoolManager::instance;
  ReserveArrivals();
  // The member AIBrain hides the class of the same name here, so the type is written with its
  // namespace.
  if (!AIBrain) AIBrain = GetComponentInParent<redoubt::AIBrain>();
  if (!playerMovementController) playerMovementController = GetComponentInParent<PlayerMovementController>();
  Ref<AIFireBrain> self(this);
  if (redoubt::AIBrain* b = AIBrain.get()) {
    diedListener_ = b->OnPlayerDied.Add([self] {
      if (self) self->ExitSequences();
    });
    // The subscribed object is remembered apart from the public field, which may be reassigned
    // later; OnDestroy must remove the listener from the event it was added to.
    subscribedBrain_ = b;
  }
  if (PlayerMovementController* m = playerMovementController.get()) {
    coverListener_ = m->OnTakingCover.Add([self] {
      if (self) self->ExitSequences();
    });
    subscribedMotor_ = m;
  }
}

void AIFireBrain::OnDestroy() {
  if (redoubt::AIBrain* b = subscribedBrain_.get()) b->OnPlayerDied.Remove(diedListener_);
  if (PlayerMovementController* m = subscribedMotor_.get()) m->OnTakingCover.Remove(coverListener_);
}

// The handle test keeps this from starting a second routine: BurstSequences sets
// executingFireSequence only after its first wait, when StartCoroutine has already returned the
// handle.
void AIFireBrain::Update() {
  // A sequence marked as running that was never started (set from a scene) is started here.
  if (executingFireSequence && burstSequencesRoutine == RoutineHandle{})
    burstSequencesRoutine = StartCoroutine(BurstSequences());
}

AIBrainAnimationsController* AIFireBrain::Animations() const {
  const redoubt::AIBrain* b = AIBrain.get();
  return b ? b->AIBrainsAnimationsController.get() : nullptr;
}

// Falls back to this object's own transform, so callers use the result without a null check.
Transform* AIFireBrain::Muzzle() const {
  Transform* muzzle = rayDirection.get();
  return muzzle ? muzzle : transform();
}

void AIFireBrain::PlayFiring(bool isFiring) {
  if (AIBrainAnimationsController* anim = Animations()) anim->PlayFiring(isFiring);
}

// Requests ---------------------------------------------------------------------------------------------

void AIFireBrain::StartFiring() {
  // The request is marked even on an inactive object, where no routine is started. Call this only
  // while no sequence runs: one handle is kept, and ExitSequences stops just that routine.
  isFiringNow = true;
  if (gameObject()->activeInHierarchy()) burstSequencesRoutine = StartCoroutine(BurstSequences());
}

// Stops the sequence at whichever wait it has reached, so the closing steps of BurstSequences do
// not run. That is why the running flag is cleared here and the shooting layers are dropped at
// once, not faded as PlayFiring(false) does.
void AIFireBrain::ExitSequences() {
  if (burstSequencesRoutine == RoutineHandle{}) return;
  StopCoroutine(burstSequencesRoutine);
  executingFireSequence = false;
  if (AIBrain) {
    if (AIBrainAnimationsController* anim = Animations()) anim->DisableShootingLayer();
  }
}

void AIFireBrain::PlayTaunt() {
  const float roll = Random::value();
  // A chance of 0 means never, even on the rare exact roll of 0.
  if (tauntChance <= 0.0f || roll > tauntChance) return;
  AudioSource* source = tauntAudioSource.get();
  if (!source || tauntAudioClips.empty()) return;
  source->clip = tauntAudioClips[static_cast<size_t>(Random::Range(0, static_cast<int>(tauntAudioClips.size())))];
  source->Play();
}

Vector3 AIFireBrain::calculateRaycastDirection() {
  const Vector3 f = Muzzle()->forward();
  // Half the total error, as the limit of each angle: _additionalError 1, Error 2 and
  // _errorMultiplier 1.5 give (1 + 3) * 0.5 = 2, so both draws lie between -2 and 2. With no error
  // the muzzle's forward is returned unturned.
  const float h = (_additionalError + Error * _errorMultiplier) * 0.5f;
  float a = Random::Range(-h, h);
  float b = Random::Range(-h, h);
  // The cross product below needs an axis that is not parallel to the aim, so a nearly vertical
  // muzzle takes world forward in place of up.
  const Vector3 r = (f.y > 0.99f || f.y < -0.99f) ? Vector3::forward() : Vector3::up();
  if (h > 0.1f && a * a + b * b >= h * h) {
    const float s = h * std::sqrt(a * a + b * b);
    const float u1 = Random::Range(-1.0f, 1.0f);
    const float u2 = Random::Range(-1.0f, 1.0f);
    a = a / s * u1;
    b = b / s * u2;
  }
  const Vector3 turned = Quaternion::AngleAxis(b, r) * f;
  return Quaternion::AngleAxis(a, Vector3::Cross(r, f)) * turned;
}

// The sequence -----------------------------------------------------------------------------------------

Routine AIFireBrain::BurstSequences() {
  // Rolled once, so all bursts of a sequence share the same timing. The results overwrite
  // fireRate, FireTime and burstEndwait; the min and max fields decide, not values set in those
  // three.
  const int burstCount = Random::Range(minBurstSequences, maxBursetSequences);
  fireRate = Random::Range(minfireRate, maxfireRate);
  FireTime = Random::Range(minFireTime, maxFireTime);
  burstEndwait = Random::Range(minburstEndwait, maxburstEndwait);
  int burst = 1;
  float burstClock = 0.0f;
  if (AIBrain) {
    if (AIBrainAnimationsController* anim = Animations()) {
      // Switched off again by AdjustSpineIK(0) at the end of the sequence, which clears "CoverAim"
      // at once.
      if (Animator* a = anim->brainAnimationsController.get()) a->SetBool("CoverAim", true);
      anim->PlayFiring(false);
    }
  }
  co_await WaitForSeconds{kAimDelaySeconds};
  if (AIBrain) {
    if (AIBrainAnimationsController* anim = Animations()) anim->AdjustSpineIK(1.0f, kAimRaiseSeconds);
  }

  while (burst <= burstCount) {
    PlayTaunt();
    executingFireSequence = true;
    co_await WaitForSeconds{burstWait};
    // burstClock adds up fireRate steps, not real time, so pellet delays do not shorten a burst.
    // The bound is inclusive: FireTime 1.0 with fireRate 0.25 fires at 0, 0.25, 0.5, 0.75 and 1.0,
    // five shots. A launcher with these values releases five missiles in one frame.
    while (burstClock <= FireTime) {
      // The shots' waits live in this routine itself: a stopped sequence fires nothing more.
      if (isShotGun) {
        co_await WaitForSeconds{kShotgunPumpSeconds};
        PlayFiring(false);
        co_await WaitForSeconds{fireRate - kShotgunPumpSeconds};
        PlayFiring(true);
        for (int i = 0; i < pelletsPerShot; ++i) {
          FirePellet();
          // With no delay set, all pellets of a shot leave in the same frame.
          if (timeBetweenPellets > 0.0f) co_await WaitForSeconds{timeBetweenPellets};
        }
      } else if (isLauncherEnemy) {
        FireMissile();  // no wait: a launcher releases the whole burst in one frame
      } else {
        co_await WaitForSeconds{fireRate};
        PlayFiring(true);
        FireBullet();
      }
      // A step that does not advance the clock would fire for ever (a launcher within one frame).
      burstClock = fireRate > 0.0f ? burstClock + fireRate : FireTime + 1.0f;
      if (ParticleSystem* flash = shootParticle.get()) flash->Play();
      onStartFiring.Invoke();
      PlayShotSound();
    }
    PlayFiring(false);
    co_await WaitForSeconds{burstEndwait};
    if (!isContinuousFiring) co_return;  // both flags stay set: this enemy fires no more
    // A second wait of the same length, between bursts only. With burstEndwait 0.5 and burstWait
    // 0.2 the pause is 0.5 + 0.5 + 0.2 = 1.2 s, plus the wait before the next shot; after the last
    // burst it is 0.5 s.
    if (burst < burstCount) co_await WaitForSeconds{burstEndwait};
    ++burst;
    burstClock = 0.0f;
  }

  PlayFiring(false);
  isFiringNow = false;
  executingFireSequence = false;
  const PlayerMovementController* motor = playerMovementController.get();
  // In cover the aim weight and the brain's state are left alone; only an enemy out of cover
  // lowers its aim and lets the brain choose its next state.
  if (motor && !motor->isInCover && AIBrain) {
    if (AIBrainAnimationsController* anim = Animations()) anim->AdjustSpineIK(0.0f, kAimRaiseSeconds);
    AIBrain->UpdateCurrentStateOnExitAttack();
  }
}

// Shots ------------------------------------------------------------------------------------------------

void AIFireBrain::ArmProjectile(GameObject* bullet, FiredProjectile* projectile) {
  RaycastHit hit;
  // The ray starts from the projectile's own pose, so it must be placed and turned before this
  // call.
  if (!Physics::Raycast(bullet->transform()->position(), bullet->transform()->forward(), &hit)) {
    projectile->Course(kUnhitDistance, kArrivalThreshold, kBulletLifetime, nullptr);
    return;
  }
  // The shot is kept in a record per projectile, reused shot after shot, so that the action itself
  // carries only a handle and an index and a shot allocates nothing.
  Component* carrier = dynamic_cast<Component*>(projectile);
  // Finds the record this projectile used before, or appends one. The action keeps the index
  // rather than a pointer because growing the list can move the records.
  uint32_t index = 0;
  while (index < arrivals_.size() && arrivals_[index].projectile.get() != carrier) ++index;
  if (index == arrivals_.size()) arrivals_.emplace_back();
  // Damage is copied at the shot, so changing the field later does not alter projectiles already
  // in flight.
  arrivals_[index] = ArrivalRecord{hit.collider, hit.rigidbody, hit.point, hit.normal, hit.distance, carrier, damage};
  Ref<AIFireBrain> self(this);
  projectile->Course(hit.distance, kArrivalThreshold, kBulletLifetime, [self, index] {
    if (AIFireBrain* fire = self.get()) fire->Arrive(index);
  });
}

void AIFireBrain::FireBullet() {
  ImpactsPoolManager* pool = pool_.get();
  GameObject* bullet =
      pool ? pool->GetPrefab(isRoboBullet ? ImpactsPoolManager::RobotBulletSlot : ImpactsPoolManager::BulletSlot)
           : nullptr;
  FiredProjectile* projectile = FiredProjectile::FindOn(bullet);
  if (!projectile) return;
  // The ring hands out its oldest bullet even while it still flies; restart it cleanly.
  if (bullet->activeSelf()) bullet->SetActive(false);
  Transform* muzzle = Muzzle();
  projectile->Load(muzzle->gameObject(), bulletForce, damage);
  // aimOffset is multiplied on the right, so it turns the shot relative to the scattered
  // direction, not to world axes.
  bullet->transform()->SetPositionAndRotation(
      muzzle->position(), Quaternion::LookRotation(calculateRaycastDirection()) * Quaternion::Euler(aimOffset));
  bullet->SetActive(true);
  ArmProjectile(bullet, projectile);
}

void AIFireBrain::FirePellet() {
  ImpactsPoolManager* pool = pool_.get();
  GameObject* pellet = pool ? pool->GetPrefab(ImpactsPoolManager::BulletSlot) : nullptr;
  FiredProjectile* projectile = FiredProjectile::FindOn(pellet);
  if (!projectile) return;
  if (pellet->activeSelf()) pellet->SetActive(false);
  Transform* muzzle = Muzzle();
  // Drawn anew for each pellet, on top of the aim error: with shotgunSpreadAngle 5 a draw of (0.2,
  // -0.6, 0) adds 1 and -3 degrees to the first two angles of aimOffset.
  const Vector3 spread = Random::insideUnitSphere() * shotgunSpreadAngle + aimOffset;
  pellet->transform()->SetPositionAndRotation(
      muzzle->position(), Quaternion::LookRotation(calculateRaycastDirection()) * Quaternion::Euler(spread));
  projectile->Load(muzzle->gameObject(), bulletForce, damage);
  ArmProjectile(pellet, projectile);
  pellet->SetActive(true);
}

void AIFireBrain::FireMissile() {
  ImpactsPoolManager* pool = pool_.get();
  GameObject* missile = pool ? pool->GetPrefab(ImpactsPoolManager::HomingMissileSlot) : nullptr;
  if (!missile) return;
  Transform* muzzle = Muzzle();
  missile->transform()->SetPositionAndRotation(
      muzzle->position(), Quaternion::LookRotation(calculateRaycastDirection()) * Quaternion::Euler(aimOffset));
  // Damage and speed are handed to the missile itself before it is activated; ArmProjectile is not
  // involved. SetSpeed comes after both speed fields are written.
  if (auto* homing = missile->GetComponent<particleHoming>()) {
    homing->IsAi = true;
    homing->damage = damage;
    homing->speed = bulletForce;
    homing->maxSpeed = bulletForce;
    homing->SetSpeed();
  }
  missile->SetActive(true);
}

// Called once per step of the burst clock, so a shotgun blast makes one sound however many pellets
// it has.
void AIFireBrain::PlayShotSound() {
  ImpactsPoolManager* pool = pool_.get();
  GameObject* sound = pool ? pool->GetPrefab(ImpactsPoolManager::ShotSoundSlot) : nullptr;
  AudioSource* source = sound ? sound->GetComponent<AudioSource>() : nullptr;
  if (!source) return;
  // Activated before Play, since an audio source on an inactive object does not play.
  sound->SetActive(true);
  source->spatialBlend = 1.0f;
  source->volume = kShotVolume;
  sound->transform()->SetPosition(transform()->position());
  source->clip = shootSound;
  source->Play();
  if (auto* timer = sound->GetComponent<TempAudioTimer>()) StartCoroutine(timer->DeactivateTimer());
}

// Scenes and by-name calls use the quoted names, so they must stay as spelled,
// "maxBursetSequences" included. Registering executingFireSequence is what lets a scene set it and
// have Update start the sequence.
static const TypeRegistration<AIFireBrain> kAIFireBrain =
    Reflect<AIFireBrain>("AIFireBrain")
        .Field("isShotGun", &AIFireBrain::isShotGun)
        .Field("isLauncherEnemy", &AIFireBrain::isLauncherEnemy)
        .Field("isRoboBullet", &AIFireBrain::isRoboBullet)
        .Field("isContinuousFiring", &AIFireBrain::isContinuousFiring)
        .Field("minBurstSequences", &AIFireBrain::minBurstSequences)
        .Field("maxBursetSequences", &AIFireBrain::maxBursetSequences)
        .Field("fireRate", &AIFireBrain::fireRate)
        .Field("minfireRate", &AIFireBrain::minfireRate)
        .Field("maxfireRate", &AIFireBrain::maxfireRate)
        .Field("FireTime", &AIFireBrain::FireTime)
        .Field("minFireTime", &AIFireBrain::minFireTime)
        .Field("maxFireTime", &AIFireBrain::maxFireTime)
        .Field("burstEndwait", &AIFireBrain::burstEndwait)
        .Field("minburstEndwait", &AIFireBrain::minburstEndwait)
        .Field("maxburstEndwait", &AIFireBrain::maxburstEndwait)
        .Field("burstWait", &AIFireBrain::burstWait)
        .Field("Error", &AIFireBrain::Error)
        .Field("_additionalError", &AIFireBrain::_additionalError)
        .Field("_errorMultiplier", &AIFireBrain::_errorMultiplier)
        .Field("aimOffset", &AIFireBrain::aimOffset)
        .Field("bulletForce", &AIFireBrain::bulletForce)
        .Field("damage", &AIFireBrain::damage)
        .Field("reloadTime", &AIFireBrain::reloadTime)
        .Field("shotgunSpreadAngle", &AIFireBrain::shotgunSpreadAngle)
        .Field("pelletsPerShot", &AIFireBrain::pelletsPerShot)
        .Field("timeBetweenPellets", &AIFireBrain::timeBetweenPellets)
        .Field("rayDirection", &AIFireBrain::rayDirection)
        .Field("shootParticle", &AIFireBrain::shootParticle)
        .Field("shootSound", &AIFireBrain::shootSound)
        .Field("tauntChance", &AIFireBrain::tauntChance)
        .Field("tauntAudioSource", &AIFireBrain::tauntAudioSource)
        .Field("tauntAudioClips", &AIFireBrain::tauntAudioClips)
        .Field("onStartFiring", &AIFireBrain::onStartFiring)
        .Field("isFiringNow", &AIFireBrain::isFiringNow)
        .Field("executingFireSequence", &AIFireBrain::executingFireSequence)
        .Field("AIBrain", &AIFireBrain::AIBrain)
        .Field("playerMovementController", &AIFireBrain::playerMovementController)
        .Method("StartFiring", &AIFireBrain::StartFiring)
        .Method("ExitSequences", &AIFireBrain::ExitSequences)
        .Method("PlayTaunt", &AIFireBrain::PlayTaunt);

}  // namespace redoubt
