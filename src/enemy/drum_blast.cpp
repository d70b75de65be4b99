/*
 * Turns one call of `blast` into a pooled explosion at the drum's position and damage to the
 * healths found from the colliders in range. The chosen slot feeds the pool request, and the
 * object handed out stays in `DestroyDrum`, where the world view finds it. A death caused here may
 * run another drum's `blast` before this one returns; each drum walks its own list, so such chains
 * nest.
 */
#include "enemy/drum_blast.h"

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
  // Cleared first, so a slot that yields nothing leaves no earlier explosion here.
  DestroyDrum.reset();
  if (ImpactsPoolManager* pools = ImpactsPoolManager::instance.get()) {
    if (GameObject* explosion = pools->GetPrefab(ExplosionSlot())) {
      DestroyDrum = Ref<GameObject>(explosion);
      explosion->transform()->SetPositionAndRotation(center, Quaternion::identity());
      // Activated only once placed, so whatever starts on enabling starts at the drum.
      explosion->SetActive(true);
    }
  }
  Physics::OverlapSphere(center, damageRadius, overlaps_, layerToDamage);
  // Colliders stay valid through the walk: destroys take effect at the end of the frame.
  for (Collider* collider : overlaps_) {
    if (!collider) continue;
    // The damage is the same at the centre and at the rim.
    if (auto* health = collider->GetComponentInParent<Character_Health>())
      health->Deal(damage, nullptr, RaycastHit{}, nullptr, false);
  }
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
