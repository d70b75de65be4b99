/*
 * Links a hit zone to a health up its hierarchy and hands scaled damage on to it. Deal asks Target
 * first and falls back on KitHealth; both go through resolve, which caches what it finds.
 */
#include "platform/kit/body_part_health.h"

#include <algorithm>

#include "platform/kit/character_health.h"

namespace redoubt::kit {

void BodyPartHealth::resolve() const {
  // A cached health whose component was destroyed is looked up again.
  bool stale = (target_ && !targetComponent_) || (!target_ && kitHealth_.get() == nullptr && resolved_);
  // Finding neither health counts as stale, so an unlinked zone searches on each use and picks up
  // a health added later.
  if (resolved_ && !stale) return;
  resolved_ = true;
  target_ = GetComponentInParent<HealthTarget>();
  // HealthTarget is not itself a Component; the cast gives the Ref something whose lifetime it can
  // follow.
  targetComponent_ = Ref<Component>(dynamic_cast<Component*>(target_));
  if (target_ && !targetComponent_) target_ = nullptr;  // an interface not on a component: not ours to keep
  kitHealth_ = Ref<CharacterHealth>(GetComponentInParent<CharacterHealth>());
}

HealthTarget* BodyPartHealth::Target() const {
  resolve();
  return targetComponent_ ? target_ : nullptr;
}

CharacterHealth* BodyPartHealth::KitHealth() const {
  resolve();
  return kitHealth_.get();
}

GameObject* BodyPartHealth::CharacterObject() const {
  resolve();
  if (Component* target = targetComponent_.get()) return target->gameObject();
  if (CharacterHealth* health = kitHealth_.get()) return health->gameObject();
  return gameObject();
}

float BodyPartHealth::Deal(float damage, GameObject* attacker, const RaycastHit& hit) {
  if (!(damage > 0.0f)) return 0.0f;
  // 40 damage at scale 2.5 hands on 100; a negative scale counts as 0.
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
