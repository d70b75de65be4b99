/*
 * Turns the health reported by the HealthBar beside it into scene events by comparing it each
 * frame with the last value handled. Start seeds that value from the bar's full health; Update
 * then raises the events and stores the new value. isDead sends later frames at 0 past the death
 * branch, so OnDeath is raised once until a rise clears the flag.
 */
#include "enemy/health_bar_event_handler.h"

#include "enemy/health_bar.h"

namespace redoubt {

void HealthBarEventHandler::Start() {
  if (HealthBar* bar = GetComponent<HealthBar>()) lastHealth = bar->GetDefaultHealth();
}

void HealthBarEventHandler::Update() {
  HealthBar* bar = GetComponent<HealthBar>();
  if (!bar) return;
  curHealth = bar->GetCurrentHealth();
  if (curHealth > 0.0f || isDead) {
    if (curHealth > lastHealth && curHealth != 0.0f) {
      OnHealthIncrease.Invoke();
      OnHalthChange.Invoke();
      isDead = false;
      lastHealth = curHealth;
    } else if (curHealth < lastHealth) {
      OnHealthDecrease.Invoke();
      OnHalthChange.Invoke();
      ++hitsCount;
      lastHealth = curHealth;
    } else if (curHealth == bar->GetDefaultHealth() && hitsCount >= 1) {
      // Reached only on a frame without a change: with full health 100, a fall to 70 sets
      // hitsCount to 1, the rise to 100 raises the increase, and the next frame lands here.
      OnHealthRestored.Invoke();
      hitsCount = 0;
    }
  } else {
    OnDeath.Invoke();
    isDead = true;
    // The fall to 0 is the death, not one more decrease on the next frame.
    lastHealth = curHealth;
  }
}

static const TypeRegistration<HealthBarEventHandler> reg =
    Reflect<HealthBarEventHandler>("HealthBarEventHandler")
        .Field("OnHealthDecrease", &HealthBarEventHandler::OnHealthDecrease)
        .Field("OnDeath", &HealthBarEventHandler::OnDeath)
        .Field("OnHealthIncrease", &HealthBarEventHandler::OnHealthIncrease)
        .Field("OnHalthChange", &HealthBarEventHandler::OnHalthChange)
        .Field("OnHealthRestored", &HealthBarEventHandler::OnHealthRestored)
        .Field("curHealth", &HealthBarEventHandler::curHealth)
        .Field("lastHealth", &HealthBarEventHandler::lastHealth)
        .Field("isDead", &HealthBarEventHandler::isDead)
        .Field("hitsCount", &HealthBarEventHandler::hitsCount)
        .Method("ResetHitsCount", &HealthBarEventHandler::ResetHitsCount);

}  // namespace redoubt
