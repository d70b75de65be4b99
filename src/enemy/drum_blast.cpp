#include "enemy/drum_blast.h"

#include <algorithm>

#include "enemy/character_health.h"
#include "enemy/impacts_pool_manager.h"

namespace redoubt {

int DrumBlast::ExplosionSlot() const {
  // `fuelCan` wins when both flags are set.
  if (fuelCan) return ImpactsPoolManager::FuelCanExplosionSlot;
  if (bigCylinder) return ImpactsPoolManager::BigCylinderExplosionSlot;
  return ImpactsPoolManager::DrumExplosionSlot;
}

void DrumBlast::blast() {
  // A death bound back to this drum's own blast would refill the list being walked.
  if (blasting_) return;
  blasting_ = true;
  Vector3 center = transform()->position();
  DestroyDrum.reset();
  if (ImpactsPoolManager* pools = ImpactsPoolManager::instance.get()) {
    if (GameObject* explosion = pools->GetPrefab(ExplosionSlot())) {
      DestroyDrum = Ref<GameObject>(explosion);
      explosion->transform()->SetPositionAndRotation(center, Quaternion::identity());
      explosion->SetActive(true);
    }
  }
  Physics::OverlapSphere(center, damageRadius, overlaps_, layerToDamage);
  // Each health found takes the blast once, however many of its colliders the sphere reaches (a
  // character's capsule and hit zones lead to one health). The healths are gathered before any is
  // dealt to: a death may set off another drum, whose blast runs inside this one. They stay valid
  // through the walk, as destroys take effect at the end of the frame.
  struck_.clear();
  for (Collider* collider : overlaps_) {
    if (!collider) continue;
    auto* health = collider->GetComponentInParent<Character_Health>();
    if (health && std::find(struck_.begin(), struck_.end(), health) == struck_.end()) struck_.push_back(health);
  }
  for (Character_Health* health : struck_) health->Deal(damage, nullptr, RaycastHit{}, nullptr, false);
  blasting_ = false;
}

static const TypeRegistration<DrumBlast> reg = Reflect<DrumBlast>("DrumBlast")
                                                   .Field("damageRadius", &DrumBlast::damageRadius)
                                                   .Field("damage", &DrumBlast::damage)
                                                   .Field("layerToDamage", &DrumBlast::layerToDamage)
                                                   .Field("bigCylinder", &DrumBlast::bigCylinder)
                                                   .Field("fuelCan", &DrumBlast::fuelCan)
                                                   .Field("DestroyDrum", &DrumBlast::DestroyDrum)
                                                   .Method("blast", &DrumBlast::blast);

}  // namespace redoubt
