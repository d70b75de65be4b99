#pragma once
// HealthBarEventHandler: scene events for the health a HealthBar beside it shows — a fall, a rise,
// any change, a return to full health after hits, and the death.

#include "platform/engine.h"

namespace redoubt {

class HealthBarEventHandler : public Component {
 public:
  SceneEvent OnHealthDecrease;
  SceneEvent OnDeath;
  SceneEvent OnHealthIncrease;
  SceneEvent OnHalthChange;
  SceneEvent OnHealthRestored;

  float curHealth = 0.0f;
  float lastHealth = 0.0f;  ///< starts at the bar's defaultHealth
  bool isDead = false;
  int hitsCount = 0;        ///< falls since the last restore

  void ResetHitsCount() { hitsCount = 0; }

  void Start() override;
  void Update() override;
};

}  // namespace redoubt
