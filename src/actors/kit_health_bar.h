#pragma once
// kit::HealthBar: a screen bar for one kit character (the player, kit-driven characters): its fill
// shows health / maximum of the target's kit health, its name text the target's character name or
// else its health in whole points. It hides when the target is dead (HideWhenDead) or missing
// (HideWhenNone). Registered as "kit.HealthBar", beside the game's floating "HealthBar".

#include <string>

#include "platform/engine.h"
#include "platform/kit/character_health.h"

namespace redoubt::kit {

class HealthBar : public Component {
 public:
  Ref<GameObject> Target;
  float Value = 1.0f;  ///< 0..1, health / maximum
  bool HideWhenDead = true;
  bool HideWhenNone = false;
  Ref<RectTransform> BackgroundRect;
  Ref<RectTransform> FillRect;
  Ref<Text> Name;
  Ref<Text> HealthValue;
  /// The health shown, whole points.
  int health = 0;

  void LateUpdate() override;

 private:
  Ref<GameObject> cachedTarget_;
  Ref<CharacterHealth> characterHealth_;
  Ref<Component> characterName_;
};

}  // namespace redoubt::kit
