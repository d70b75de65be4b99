#include "platform/kit/body_part_health.h"

#include <algorithm>

#include "platform/kit/character_health.h"

namespace redoubt::kit {

HealthTarget* BodyPartHealth::Target() const { return GetComponentInParent<HealthTarget>(); }

CharacterHealth* BodyPartHealth::KitHealth() const { return GetComponentInParent<CharacterHealth>(); }

GameObject* BodyPartHealth::CharacterObject() const {
  if (auto* target = dynamic_cast<Component*>(Target())) return target->gameObject();
  if (CharacterHealth* health = KitHealth()) return health->gameObject();
  return gameObject();
}

float BodyPartHealth::Deal(float damage, GameObject* attacker, const RaycastHit& hit) {
  if (!(damage > 0.0f)) return 0.0f;
  float scaled = damage * std::max(DamageScale, 0.0f);
  if (HealthTarget* target = Target()) {
    target->ReceiveZoneDamage(scaled, attacker, hit, GetComponent<Rigidbody>(), IsHead);
    return scaled;
  }
  if (CharacterHealth* health = KitHealth()) {
    health->Deal(scaled, IsHead);
    return scaled;
  }
  return 0.0f;
}

static const TypeRegistration<BodyPartHealth> kBodyPartHealthType =
    Reflect<BodyPartHealth>("BodyPartHealth")
        .Field("DamageScale", &BodyPartHealth::DamageScale)
        .Field("IsHead", &BodyPartHealth::IsHead);

}  // namespace redoubt::kit
