/*
 * Hands out effect objects from storages shared by all components and takes them back after a
 * while. A request finds the storage of its template, takes a put-away object or creates one, and
 * lists it as active with age zero. LateUpdate ages the active ones and moves the expired to the
 * put-away list, from which later requests draw. Delayed requests wait in coroutines owned by the
 * component that asked, while the objects they show belong to the shared storages.
 */
#include "actors/base_effects.h"

#include <algorithm>

namespace redoubt {
namespace {
// The storages hold objects of the world: a world reset drops them with it.
const int kReset = World::AddResetListener([] {
  BaseEffects::instanceMap().clear();
  BaseEffects::instances().clear();
  // Back to -1, which no frame count equals, so the first LateUpdate after a reset ages even if
  // the count starts over.
  BaseEffects::frame = -1;
});
}  // namespace

// Each storage sits behind a unique_ptr so that its address stays the same when the map rehashes;
// the list of instances keeps raw pointers to them. Map and list must therefore be cleared
// together.
std::unordered_map<ObjectId, std::unique_ptr<BaseEffects::InstanceStorage>>& BaseEffects::instanceMap() {
  static std::unordered_map<ObjectId, std::unique_ptr<InstanceStorage>> map;
  return map;
}

std::vector<BaseEffects::InstanceStorage*>& BaseEffects::instances() {
  static std::vector<InstanceStorage*> list;
  return list;
}

BaseEffects::InstanceStorage& BaseEffects::StorageOf(GameObject* prefab) {
  auto& slot = instanceMap()[prefab->id()];
  // The lookup above leaves a null slot for a new template. Filling it and listing the storage
  // happen together, so a storage is listed once.
  if (!slot) {
    slot = std::make_unique<InstanceStorage>();
    instances().push_back(slot.get());
  }
  return *slot;
}

// Takes from the back, which moves no other entries, and drops entries whose object was destroyed
// while put away. The object comes back still inactive, and the caller must pose it, activate it
// and list it in Active. Null means that a new one is needed.
GameObject* BaseEffects::Reuse(InstanceStorage& storage) {
  while (!storage.Old.empty()) {
    Instance last = storage.Old.back();
    storage.Old.pop_back();
    if (last.Object) return last.Object.get();
  }
  return nullptr;
}

GameObject* BaseEffects::Instantiate(GameObject* prefab, Vector3 position) {
  if (!prefab) return nullptr;
  InstanceStorage& storage = StorageOf(prefab);
  GameObject* object = Reuse(storage);
  if (object) {
    // Placed before it is activated, so whatever runs on activation sees the new position. The
    // rotation stays as the last use left it.
    object->transform()->SetPosition(position);
    object->SetActive(true);
  } else {
    object = redoubt::Instantiate(prefab, position, prefab->transform()->rotation());
    if (!object) return nullptr;
    object->transform()->SetParent(nullptr, true);
    object->SetActive(true);
  }
  storage.Active.push_back({Ref<GameObject>(object), 0.0f});
  return object;
}

GameObject* BaseEffects::InstantiateLocal(GameObject* prefab, Transform* parent, Vector3 localPosition,
                                          Quaternion localRotation) {
  if (!prefab) return nullptr;
  InstanceStorage& storage = StorageOf(prefab);
  GameObject* object = Reuse(storage);
  if (!object) object = redoubt::Instantiate(prefab);
  if (!object) return nullptr;
  object->transform()->SetParent(parent, false);
  object->transform()->SetLocalPosition(localPosition);
  object->transform()->SetLocalRotation(localRotation);
  object->SetActive(true);
  storage.Active.push_back({Ref<GameObject>(object), 0.0f});
  return object;
}

Routine BaseEffects::Delayed(float delay, Ref<GameObject> prefab, Ref<Transform> parent, bool local, Vector3 position,
                             Quaternion rotation) {
  co_await WaitForSeconds{delay};
  // The template is held by reference and checked again, since it may have been destroyed during
  // the wait.
  if (!prefab) co_return;
  if (local)
    InstantiateLocal(prefab.get(), parent.get(), position, rotation);
  else
    Instantiate(prefab.get(), position);
}

void BaseEffects::InstantiateIn(float delay, GameObject* prefab, Vector3 position) {
  if (!prefab) return;
  // The handle is kept so that OnDisable can stop an effect that has not been shown yet.
  routines_.push_back(StartCoroutine(Delayed(delay, Ref<GameObject>(prefab), {}, false, position, Quaternion::identity())));
}

void BaseEffects::InstantiateLocallyIn(float delay, GameObject* prefab, Transform* parent, Vector3 localPosition,
                                       Quaternion localRotation) {
  if (!prefab) return;
  routines_.push_back(
      StartCoroutine(Delayed(delay, Ref<GameObject>(prefab), Ref<Transform>(parent), true, localPosition, localRotation)));
}

// Acts on the shared storage, so instances shown by other components are put away too. Delayed
// requests still waiting are not cancelled. An unknown template is looked up with find, so no
// empty storage is made for it.
void BaseEffects::Disable(GameObject* prefab) {
  if (!prefab) return;
  auto it = instanceMap().find(prefab->id());
  if (it == instanceMap().end()) return;
  InstanceStorage& storage = *it->second;
  for (Instance& i : storage.Active) {
    if (!i.Object) continue;
    i.Object->SetActive(false);
    storage.Old.push_back(i);
  }
  storage.Active.clear();
  std::erase_if(storage.Old, [](const Instance& i) { return !i.Object; });
}

void BaseEffects::AgeAll(float dt) {
  for (InstanceStorage* storage : instances()) {
    auto& active = storage->Active;
    // The index advances only when an entry stays; after an erase the next entry has moved into
    // place k. With frames of 0.5 s an instance reaches 3.0 on its sixth pass and is put away
    // then.
    for (size_t k = 0; k < active.size();) {
      Instance& i = active[k];
      if (!i.Object) {
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      i.Age += dt;
      if (i.Age >= MaxAge) {
        i.Object->SetActive(false);
        // Copied before the erase, because the erase makes the reference i refer to another entry
        // or to none.
        storage->Old.push_back(i);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
        continue;
      }
      ++k;
    }
    std::erase_if(storage->Old, [](const Instance& i) { return !i.Object; });
  }
}

void BaseEffects::LateUpdate() {
  // Every effects component gets here each frame but the storages are shared, so only the first
  // one ages them. Without this test three components would put effects away after one second
  // instead of three.
  if (frame != Time::frameCount()) {
    frame = Time::frameCount();
    AgeAll(Time::deltaTime());
  }
  std::erase_if(routines_, [](RoutineHandle h) { return !h.IsRunning(); });
}

// Only effects still waiting are stopped. Those already shown stay active and go on ageing as long
// as some effects component still runs LateUpdate.
void BaseEffects::OnDisable() {
  for (RoutineHandle h : routines_) StopCoroutine(h);
  routines_.clear();
}

static const TypeRegistration<BaseEffects> reg = Reflect<BaseEffects>("BaseEffects");

}  // namespace redoubt
