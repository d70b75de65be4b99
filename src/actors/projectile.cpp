/*
 * Carries a pooled shot from activation to deactivation. OnEnable restarts its age and path, Load
 * and Course supply the shot's data without touching either, and Update moves the object until
 * path or lifetime runs out. Both ends go through RePoolMe, which deactivates the object instead
 * of freeing it.
 */
#include "actors/projectile.h"

#include "enemy/character_health.h"
#include "enemy/impacts_pool_manager.h"

namespace redoubt {

// Speed, Distance and the arrival action are left alone, so they can be set before activation.
void Projectile::OnEnable() {
  ended = false;
  elapsedTime = 0.0f;
  _path = 0.0f;
  if (!impactsPoolManager) impactsPoolManager = ImpactsPoolManager::instance;
  PlaySounds();
}

// However it leaves the field (pool, lifetime, scene), a projectile keeps no arrival for its next use.
void Projectile::OnDisable() { onBulletReachEvent = nullptr; }

void Projectile::PlaySounds() {
  if (!audioSource || releasedSounds.empty()) return;
  // The separate zero test keeps a chance of 0 silent even when the draw is exactly 0. With 0.25,
  // a draw of 0.2 plays and 0.3 does not.
  if (soundPlayChance <= 0.0f || Random::value() > soundPlayChance) return;
  const AudioClip* clip = releasedSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(releasedSounds.size())))];
  if (clip) audioSource->PlayOneShot(clip);
}

void Projectile::RePoolMe() {
  ended = false;
  Target.reset();
  elapsedTime = 0.0f;
  onBulletReachEvent = nullptr;
  gameObject()->SetActive(false);
}

// Unlike RePoolMe, this leaves elapsedTime as it is; the next OnEnable zeroes it.
void Projectile::DestroyThis() {
  ended = false;
  Target.reset();
  onBulletReachEvent = nullptr;
  gameObject()->SetActive(false);
}

void Projectile::Load(GameObject* sender, float speed, float shotDamage) {
  damageSender = Ref<GameObject>(sender);
  Speed = speed;
  damage = shotDamage;
}

// Direction is a snapshot, while Update follows the transform's current forward, so aim the object
// before this call.
void Projectile::Course(float distance, float threshold, float lifetime, std::function<void()> arrival) {
  Distance = distance;
  Direction = transform()->forward();
  destroyTime = lifetime;
  distanceThreshold = threshold;
  onBulletReachEvent = std::move(arrival);
}

// Needs Speed set first. The impulse is divided by the body's mass: Speed 20 on mass 2 adds 10
// m/s.
void Projectile::LaunchMissile() {
  if (auto* body = GetComponent<Rigidbody>()) body->AddForce(transform()->forward() * Speed, ForceMode::Impulse);
}

void Projectile::Update() {
  float dt = Time::deltaTime();
  elapsedTime += dt;
  // Comes before the early return so that launchers and ended shots expire too. RePoolMe drops the
  // action, so a shot timing out in its arrival frame runs none.
  if (elapsedTime >= destroyTime) RePoolMe();
  if (ended || isLauncher) return;
  float step = Speed * dt;
  transform()->SetPosition(transform()->position() + transform()->forward() * step);
  _path += step;
  // Distance 500 with threshold 1 arrives at 499 m. The defaults 0.2 and 1 give a negative limit,
  // so arrival comes on the first moving frame.
  if (_path >= Distance - distanceThreshold && !ended) {
    ended = true;
    // The action may hand this projectile out again (it takes impacts from the same pools): take it
    // out of the field before it runs.
    std::function<void()> arrival = std::move(onBulletReachEvent);
    // A moved-from std::function has an unspecified value, so the member is emptied explicitly.
    onBulletReachEvent = nullptr;
    if (arrival) arrival();
    RePoolMe();
  }
}

static const TypeRegistration<Projectile> reg = Reflect<Projectile>("Projectile")
                                                    .Field("Speed", &Projectile::Speed)
                                                    .Field("Distance", &Projectile::Distance)
                                                    .Field("distanceThreshold", &Projectile::distanceThreshold)
                                                    .Field("Direction", &Projectile::Direction)
                                                    .Field("damage", &Projectile::damage)
                                                    .Field("damageSender", &Projectile::damageSender)
                                                    .Field("canApplydamage", &Projectile::canApplydamage)
                                                    .Field("isLauncher", &Projectile::isLauncher)
                                                    .Field("destroyTime", &Projectile::destroyTime)
                                                    .Field("elapsedTime", &Projectile::elapsedTime)
                                                    .Field("_path", &Projectile::_path)
                                                    .Field("ended", &Projectile::ended)
                                                    .Field("soundPlayChance", &Projectile::soundPlayChance)
                                                    .Field("audioSource", &Projectile::audioSource)
                                                    .Field("releasedSounds", &Projectile::releasedSounds)
                                                    .Field("impactsPoolManager", &Projectile::impactsPoolManager)
                                                    .Field("Target", &Projectile::Target)
                                                    .Field("hitLayerMask", &Projectile::hitLayerMask)
                                                    .Method("RePoolMe", &Projectile::RePoolMe)
                                                    .Method("DestroyThis", &Projectile::DestroyThis)
                                                    .Method("LaunchMissile", &Projectile::LaunchMissile)
                                                    .Method("PlaySounds", &Projectile::PlaySounds);

}  // namespace redoubt
