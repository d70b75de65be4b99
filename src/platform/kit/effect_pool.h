#pragma once
// The seam through which kit guns and footsteps take short-lived effects from the game's impact
// pools. The game's pool manager implements `EffectPool` and registers itself at its creation; with
// no pool registered, effects are skipped.

#include "platform/engine/math.h"

namespace redoubt {
class GameObject;
}

namespace redoubt::kit {

class EffectPool {
 public:
  /// The template of a slot (null when the slot is empty).
  virtual GameObject* Take(int slot) = 0;
  /// Places a pooled instance of the slot's effect at `position`, turned by `rotation`, and plays it.
  virtual void Spawn(int slot, Vector3 position, Quaternion rotation) = 0;

 protected:
  ~EffectPool() = default;
};

/// The registered pool, or null. A world reset forgets it.
EffectPool* CurrentEffectPool();
/// Registers `pool` (null unregisters). A pool unregisters itself before it goes away.
void SetEffectPool(EffectPool* pool);
/// Spawns through the registered pool, when there is one.
void SpawnEffect(int slot, Vector3 position, Quaternion rotation);

}  // namespace redoubt::kit
