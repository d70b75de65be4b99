#pragma once
// EnemyHealth: the minimal integer health of a prop: its legacy animation plays "Idle" while
// alive and "Death" once the health is gone.

#include "platform/engine.h"

namespace redoubt {

class EnemyHealth : public Component {
 public:
  int Health = 100;
  Ref<Animation> anim;  ///< the clip player (the object's own when none is set)

  void GetDamage(int damage) { Health -= damage; }

  void Awake() override;
  void Update() override;
};

}  // namespace redoubt
