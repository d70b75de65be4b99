#include "platform/kit/character_health.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"
#include "platform/engine/world.h"

namespace redoubt::kit {

float CharacterHealth::Deal(float amount, bool isHead) {
  if (Health <= 0.0f || !IsTakingDamage) return 0.0f;
  // A negative amount would heal and NaN would poison the health for good: both deal nothing.
  if (!(amount > 0.0f)) return 0.0f;
  float dealt = amount * std::max(DamageMultiplier, 0.0f);
  if (!(dealt > 0.0f)) return 0.0f;
  float before = Health;
  Health = std::clamp(Health - dealt, 0.0f, std::max(MaxHealth, 0.0f));
  HealthChanged.Raise(Health);
  if (Health <= 0.0f) die(isHead);
  return before - Health;
}

void CharacterHealth::Heal(float amount) {
  if (!(amount > 0.0f)) return;
  float before = Health;
  Health = std::clamp(Health + amount, 0.0f, std::max(MaxHealth, 0.0f));
  if (Health > 0.0f) deathRun_ = false;
  if (Health != before) HealthChanged.Raise(Health);
}

float CharacterHealth::Fraction() const { return MaxHealth > 0.0f ? std::clamp(Health / MaxHealth, 0.0f, 1.0f) : 0.0f; }

Event<GameObject*>& CharacterHealth::HeadshotKill() {
  // Process-wide: the listeners of a world's objects go with the world at its reset; those the
  // process registered before the first reset (forwarders set up at start) stay.
  static Event<GameObject*> event;
  static const int reset = World::AddResetListener([] {
    static const ListenerId process = event.lastId();
    event.RemoveAddedAfter(process);
  });
  (void)reset;
  return event;
}

void CharacterHealth::OnDead() {
  // The motor reports a death it was told of, or one of its own (a fall): health follows.
  if (Health != 0.0f) {
    Health = 0.0f;
    HealthChanged.Raise(Health);
  }
  if (!deathRun_) {
    deathRun_ = true;
    Died.Raise();
    onDeath.Invoke();
  }
}

void CharacterHealth::OnResurrect() { deathRun_ = false; }

void CharacterHealth::die(bool isHead) {
  if (deathRun_) return;
  deathRun_ = true;
  GameObject* self = gameObject();
  if (Trace::IsOpen() && self) Trace::Write("death", {{"object", self->name()}, {"head", isHead}});
  Died.Raise();
  onDeath.Invoke();
  // The motor marks itself dead, sends "OnDead" and raises the death alert; a character without
  // a motor (a target) is told here, so that its other components and its neighbours hear of the
  // death all the same. The motor's "OnDead" reaches OnDead above, which finds the death run.
  if (CharacterLife* life = GetComponent<CharacterLife>()) {
    life->Die();
  } else if (self) {
    self->SendMessage("OnDead");
    KitActor* actor = ActorRegistry::Global().ActorOf(self);
    Alerts::Broadcast(transform()->position(), kDeathAlertRange, AlertType::Death, self, actor, false);
  }
  if (isHead) HeadshotKill().Raise(self);
}

static const TypeRegistration<CharacterHealth> kCharacterHealthType =
    Reflect<CharacterHealth>("CharacterHealth")
        .Field("Health", &CharacterHealth::Health)
        .Field("MaxHealth", &CharacterHealth::MaxHealth)
        .Field("DamageMultiplier", &CharacterHealth::DamageMultiplier)
        .Field("IsTakingDamage", &CharacterHealth::IsTakingDamage)
        .Field("onDeath", &CharacterHealth::onDeath)
        .Method("Deal", &CharacterHealth::DealDamage)
        .Method("Heal", &CharacterHealth::Heal)
        .Method("IsAlive", &CharacterHealth::IsAlive)
        .Method("Fraction", &CharacterHealth::Fraction)
        .Method("OnDead", &CharacterHealth::OnDead)
        .Method("OnResurrect", &CharacterHealth::OnResurrect);

}  // namespace redoubt::kit
