#include "session/enemy.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/tween/engine_binding.h"
#include "session/game_manager.h"
#include "session/healtbar_tut.h"
#include "session/level_manager.h"

namespace redoubt {

static const TypeRegistration<Enemy> kEnemy = Reflect<Enemy>("Enemy")
                                                  .Field("levelManager", &Enemy::levelManager)
                                                  .Field("HealthBar", &Enemy::HealthBar)
                                                  .Field("health", &Enemy::health)
                                                  .Field("IsAlive", &Enemy::IsAlive)
                                                  .Field("aimPoint", &Enemy::aimPoint)
                                                  .Field("hitobj", &Enemy::hitobj)
                                                  .Field("rigid", &Enemy::rigid)
                                                  .Field("originalRotation", &Enemy::originalRotation)
                                                  .Field("isHead", &Enemy::isHead)
                                                  .Field("aimmultiplier", &Enemy::aimmultiplier)
                                                  .Method("RegisterLevelManager", &Enemy::RegisterLevelManager)
                                                  .Method("TakeDamage", &Enemy::TakeDamage)
                                                  .Method("OnHit", &Enemy::OnHit)
                                                  .Method("onDeath", &Enemy::onDeath)
                                                  .Method("TuorialDie", &Enemy::TuorialDie)
                                                  .Method("Die", &Enemy::Die);

void Enemy::Start() {
  if (Transform* t = hitobj.get()) originalRotation = t->localEulerAngles();
}

void Enemy::RegisterLevelManager(LevelManager* manager) { levelManager = manager; }

void Enemy::AddForceInNegativeZ(Rigidbody* rb, float forceAmount) {
  if (!rb) {
    Debug::LogWarning("Enemy " + name() + ": no rigid body to push.");
    return;
  }
  rb->AddForce(-forceAmount * rb->transform()->forward(), ForceMode::Impulse);
}

void Enemy::TakeDamage() {
  if (IsAlive) AddForceInNegativeZ(rigid.get(), kHitPush);
}

void Enemy::OnHit(const kit::Hit& hit) {
  // Only target dummies name their health here; enemies made from templates take their shots
  // through their hit zones, and their own health would be dealt each hit twice.
  if (!health) return;
  if (health.Health() > 0) health.DealUnattributed(hit.Damage);
  // A health gone with its object during the damage reads 0: the dummy is dead.
  if (health.Health() <= 0) {
    isHead = hit.isHead;
    if (Rigidbody* rb = rigid.get()) rb->SetIsKinematic(true);
    onDeath();
  } else {
    AddForceInNegativeZ(rigid.get(), kHitPush);
  }
}

void Enemy::onDeath() {
  TuorialDie();
  hitSequence.Kill();
  if (Transform* t = hitobj.get()) {
    TweenHandle tilt = Tweens::LocalRotate(t, Vector3(-85.0f, 0.0f, 0.0f), 0.3f);
    tilt.SetEase(Ease::OutQuad);
  }
}

void Enemy::TuorialDie() {
  if (!IsAlive) return;
  // No longer alive before the level hears of it: the report may end the wave, and whatever the
  // wave's end runs must not be able to report this enemy a second time.
  IsAlive = false;
  if (Rigidbody* rb = rigid.get()) rb->SetIsKinematic(true);
  if (HealtbarTut* bar = HealthBar.get()) bar->OnDied();
  if (LevelManager* level = levelManager.get()) level->EnemyDied();
  UnregisterFromCamera();
}

void Enemy::Die() {
  if (!IsAlive) return;
  IsAlive = false;
  UnregisterFromCamera();
}

void Enemy::UnregisterFromCamera() {
  GameManager* gm = GameManager::instance.get();
  if (kit::ThirdPersonCamera* camera = gm ? gm->thirdpersoncamera.get() : nullptr) camera->UnregisterEnemy(gameObject());
}

}  // namespace redoubt
