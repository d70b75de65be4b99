// Copying templates and live objects.
//
// The copy is built dormant, structure first (objects and components, each original mapped to its
// copy), then every registered field is read from the original and written to the copy with object
// references mapped through that table: references inside the copied tree land on the copy, those
// outside it stay. Only then does the copy wake.

#include <unordered_map>

#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {

using IdMap = std::unordered_map<ObjectId, ObjectId>;

GameObject* CopyStructure(const GameObject* original, Transform* parent, Scene* scene, IdMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* copy = GameObject::Create(original->name(), parent, parent ? nullptr : scene);
  copy->SetTag(original->tag());
  copy->SetLayer(original->layer());
  copy->SetActive(original->activeSelf());
  Transform* from = original->transform();
  Transform* to = copy->transform();
  to->SetLocalPosition(from->localPosition());
  to->SetLocalRotation(from->localRotation());
  to->SetLocalScale(from->localScale());
  map[original->id()] = copy->id();
  map[from->id()] = to->id();
  for (auto& c : original->components()) {
    if (c.get() == from) continue;
    const TypeInfo* type = c->typeInfo();
    Component* cc = type ? copy->AddComponent(*type) : nullptr;
    if (!cc) continue;
    cc->SetEnabled(c->enabled());
    map[c->id()] = cc->id();
    pairs.emplace_back(c.get(), cc);
  }
  for (auto& child : original->children()) CopyStructure(child.get(), to, scene, map, pairs);
  return copy;
}

void Remap(Variant& v, const IdMap& map) {
  if (auto r = v.as<ObjectRefValue>()) {
    if (auto it = map.find(r->id); it != map.end()) r->id = it->second;
  } else if (auto list = v.as<VariantList>()) {
    for (auto& e : *list) Remap(e, map);
  } else if (auto rec = v.as<VariantRecord>()) {
    for (auto& [k, e] : *rec) Remap(e, map);
  }
}

// "Original.Type.field": the place of a copied field, written only when its value does not fit.
class CopiedField final : public FieldPlace {
 public:
  CopiedField(const std::string& object, const TypeInfo& type, const FieldInfo& field)
      : object_(object), type_(type), field_(field) {}
  void Write(std::string& out) const override {
    out += object_;
    out += '.';
    out += type_.name;
    out += '.';
    out += field_.name;
  }

 private:
  const std::string& object_;
  const TypeInfo& type_;
  const FieldInfo& field_;
};

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    EngineLog::Error("Instantiate: the object to copy is none");
    return nullptr;
  }
  IdMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  detail::State().wakeSuppressed++;
  Scene* scene = SceneStore::SceneForNewObjects();
  GameObject* copy = CopyStructure(original, nullptr, scene, map, pairs);
  copy->SetName(original->name() + "(Clone)");
  for (auto& [from, to] : pairs) {
    const TypeInfo* type = from->typeInfo();
    void* src = type->self(const_cast<Component*>(from));
    void* dst = type->self(to);
    type->ForEachField([&](const FieldInfo& f) {
      Variant v = f.write(src);
      Remap(v, map);
      const CopiedField place(original->name(), *type, f);
      f.read(dst, v, FieldContext({}, place, nullptr));
    });
  }
  if (parent) {
    if (worldPositionStays) {
      copy->transform()->SetParent(parent, true);
    } else {
      Vector3 p = copy->transform()->localPosition();
      Quaternion q = copy->transform()->localRotation();
      Vector3 s = copy->transform()->localScale();
      copy->transform()->SetParent(parent, false);
      copy->transform()->SetLocalPosition(p);
      copy->transform()->SetLocalRotation(q);
      copy->transform()->SetLocalScale(s);
    }
  }
  detail::State().wakeSuppressed--;
  detail::Lifecycle::RefreshActive(copy);
  return Ref<GameObject>(copy).get();
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original) {
    EngineLog::Error("Instantiate: the object to copy is none");
    return nullptr;
  }
  // Place the copy before it wakes, so that Awake and OnEnable see where it is.
  detail::State().wakeSuppressed++;
  GameObject* copy = Instantiate(original, parent, false);
  detail::State().wakeSuppressed--;
  if (!copy) return nullptr;
  copy->transform()->SetPosition(position);
  copy->transform()->SetRotation(rotation);
  detail::Lifecycle::RefreshActive(copy);
  return Ref<GameObject>(copy).get();
}

GameObject* InstantiateInactive(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  // Switched off before anything of it wakes: neither Awake nor OnEnable runs here.
  detail::State().wakeSuppressed++;
  GameObject* copy = Instantiate(original, position, rotation, parent);
  if (copy) copy->SetActive(false);
  detail::State().wakeSuppressed--;
  return copy;
}

}  // namespace redoubt
