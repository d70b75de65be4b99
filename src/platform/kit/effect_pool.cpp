#include "platform/kit/effect_pool.h"

#include "platform/engine/world.h"

namespace redoubt::kit {
namespace {

// A world reset destroys the pool manager with every other object; forgetting it there keeps a
// pointer to a dead pool from outliving the reset.
EffectPool*& Registered() {
  static EffectPool* pool = nullptr;
  static const int listener = World::AddResetListener([] { pool = nullptr; });
  (void)listener;
  return pool;
}

}  // namespace

EffectPool* CurrentEffectPool() { return Registered(); }

void SetEffectPool(EffectPool* pool) { Registered() = pool; }

void SpawnEffect(int slot, Vector3 position, Quaternion rotation) {
  if (EffectPool* pool = Registered()) pool->Spawn(slot, position, rotation);
}

}  // namespace redoubt::kit
