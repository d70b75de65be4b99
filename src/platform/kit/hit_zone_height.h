#pragma once
// HitZoneHeight: keeps a hit zone at the top of the character's body as its height changes. On the
// character's object, beside the motor, with `Zone` the zone's transform (a head): when the motor
// reports the body's current height ("OnCurrentHeight", "OnStandingHeight"), the zone is placed
// `Offset` metres above it, so a crouching character's head goes down behind a low cover with it.
// Registered as "HitZoneHeight".

#include "platform/engine.h"

namespace redoubt::kit {

class HitZoneHeight : public Component {
 public:
  Ref<Transform> Zone;
  float Offset = 0.14f;  ///< metres from the top of the body to the zone's centre

  void OnCurrentHeight(float height);
  void OnStandingHeight(float height) { OnCurrentHeight(height); }
};

}  // namespace redoubt::kit
