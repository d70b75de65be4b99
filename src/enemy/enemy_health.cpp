#include "enemy/enemy_health.h"

namespace redoubt {

void EnemyHealth::Awake() {
  if (!anim) anim = Ref<Animation>(GetComponent<Animation>());
}

void EnemyHealth::Update() {
  Animation* a = anim.get();
  if (!a) return;
  // Play keeps a clip that is already playing going, so asking every frame starts each clip once
  // (author "Death" as ClampForever so that it holds its last pose).
  a->Play(Health > 0 ? "Idle" : "Death");
}

static const TypeRegistration<EnemyHealth> reg = Reflect<EnemyHealth>("EnemyHealth")
                                                     .Field("Health", &EnemyHealth::Health)
                                                     .Field("anim", &EnemyHealth::anim)
                                                     .Method("GetDamage", &EnemyHealth::GetDamage);

}  // namespace redoubt
