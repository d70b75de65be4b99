#include "enemy/impacts_pool_manager.h"

#include <algorithm>

#include "enemy/particle_homing.h"

namespace redoubt {

void ImpactsPoolManager::Awake() {
  instance = Ref<ImpactsPoolManager>(this);
  kit::SetEffectPool(this);
}

void ImpactsPoolManager::OnDestroy() {
  if (kit::CurrentEffectPool() == this) kit::SetEffectPool(nullptr);
}

void ImpactsPoolManager::Start() { StartCoroutine(FillPools()); }

Routine ImpactsPoolManager::FillPools() {
  co_await NextFrame();
  // One entry per frame, so that a scene with many pools spreads the copying over its first frames.
  for (int i = 0; i < static_cast<int>(objRegistry.size()); ++i) {
    StartCoroutine(CreatePool(i));
    co_await NextFrame();
  }
  filled_ = true;
}

Routine ImpactsPoolManager::CreatePool(int index) {
  MultiDimensionalPool& entry = objRegistry[static_cast<size_t>(index)];
  if (GameObject* original = entry.prefab.get()) {
    Transform* self = transform();
    entry.pooledObjs.reserve(entry.pooledObjs.size() + static_cast<size_t>(std::max(0, entry.poolSize)));
    // Copies are born inactive: a pooled bullet must not wake (and play its release sound) at the
    // parking place before it is ever fired.
    for (int i = 0; i < entry.poolSize; ++i) {
      GameObject* copy = InstantiateInactive(original, self->position(), self->rotation(), self);
      if (!copy) break;
      // A missile's explosions are made with it, so that its strikes create nothing.
      if (auto* missile = copy->GetComponent<particleHoming>()) missile->MakeExplosions();
      entry.pooledObjs.emplace_back(copy);
    }
  }
  co_await NextFrame();
}

GameObject* ImpactsPoolManager::Next(int objRegIndex) {
  if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) return nullptr;
  MultiDimensionalPool& entry = objRegistry[static_cast<size_t>(objRegIndex)];
  const int count = static_cast<int>(entry.pooledObjs.size());
  // A copy destroyed by the scene (a drum blown away with its parent, say) is skipped; a ring of
  // only destroyed copies hands out nothing.
  for (int tries = 0; tries < count; ++tries) {
    if (entry.nextActive < 0 || entry.nextActive >= count) entry.nextActive = 0;
    GameObject* object = entry.pooledObjs[static_cast<size_t>(entry.nextActive)].get();
    entry.nextActive = entry.nextActive + 1 >= count ? 0 : entry.nextActive + 1;
    if (object) return object;
  }
  return nullptr;
}

GameObject* ImpactsPoolManager::GetPrefab(int objRegIndex) { return Next(objRegIndex); }

GameObject* ImpactsPoolManager::SpawnPooledObj(int objRegIndex, Vector3 spawnPosition, Quaternion spawnRotation) {
  GameObject* object = Next(objRegIndex);
  if (!object) return nullptr;
  object->SetActive(true);
  object->transform()->SetPositionAndRotation(spawnPosition, spawnRotation);
  particles_.clear();
  object->GetComponentsInChildren<ParticleSystem>(particles_);
  for (ParticleSystem* p : particles_) p->Play(false);
  return object;
}

static const TypeRegistration<ImpactsPoolManager::MultiDimensionalPool> poolReg =
    Reflect<ImpactsPoolManager::MultiDimensionalPool>("MultiDimensionalPool")
        .Field("prefab", &ImpactsPoolManager::MultiDimensionalPool::prefab)
        .Field("poolSize", &ImpactsPoolManager::MultiDimensionalPool::poolSize)
        .Field("nextActive", &ImpactsPoolManager::MultiDimensionalPool::nextActive);
static const TypeRegistration<ImpactsPoolManager> reg = Reflect<ImpactsPoolManager>("ImpactsPoolManager")
                                                            .Field("objRegistry", &ImpactsPoolManager::objRegistry);

}  // namespace redoubt
