// Building object trees from scene and template documents.

#include "platform/engine/detail/scene_loader.h"

#include <unordered_map>

#include "platform/engine/detail/json_variant.h"
#include "platform/engine/detail/scene_store.h"
#include "platform/engine/detail/world_state.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/transform.h"

namespace redoubt::detail {

namespace {

// Field values set aside until the whole tree exists. `fields` points into the document, which has
// to outlive the BuildTree call.
struct PendingFields {
  Component* component;
  const Variant* fields;
  FieldContext ctx;
};

// State of one BuildTree call. The first pass creates objects and components, fills `ids` and
// collects `pending`; the second sets the fields. Each document has its own `ids`, so a reference
// cannot reach into another scene or template.
struct Builder {
  FieldContext root;
  // Objects and components share one set of ids, so an object and a component with the same id
  // count as a duplicate.
  std::unordered_map<std::string, Object*> ids;
  std::vector<PendingFields> pending;
  bool ok = true;

  void Error(const FieldContext& at, std::string_view message) {
    at.Error(message);
    ok = false;
  }

  GameObject* BuildObject(const Variant& doc, Transform* parent, Scene* scene, const FieldContext& at);
  void BuildComponent(GameObject* go, const Variant& doc, const FieldContext& at);
  Variant Resolve(const Variant& v, const FieldContext& at);
};

// A missing value and a wrong type both give false, but only the wrong type is an error. `out` is
// untouched in both cases, so the caller's default stays.
bool ReadString(const Variant* v, std::string& out, const FieldContext& at, Builder& b) {
  if (!v) return false;
  if (auto s = v->as<std::string>()) {
    out = *s;
    return true;
  }
  b.Error(at, std::string("expects a text, got ") + Variant::TypeName(v->type()));
  return false;
}

// Returns null only if the document is not a record. Other mistakes are reported and skipped, so
// one bad key does not cost the object or its children.
GameObject* Builder::BuildObject(const Variant& doc, Transform* parent, Scene* scene, const FieldContext& at) {
  auto rec = doc.as<VariantRecord>();
  if (!rec) {
    Error(at, std::string("expects an object record, got ") + Variant::TypeName(doc.type()));
    return nullptr;
  }
  std::string name = "GameObject";
  ReadString(doc.find("name"), name, at.Member("name"), *this);
  // A child is given its parent and no scene, a root its scene and no parent.
  GameObject* go = GameObject::Create(name, parent, parent ? nullptr : scene);
  Transform* t = go->transform();
  for (auto& [key, value] : *rec) {
    FieldContext here = at.Member(key);
    // The name is already used, and components and children wait until after this loop. Tag,
    // layer, active state and transform are thus handled before any component is added, whatever
    // order the document has.
    if (key == "name" || key == "components" || key == "children") continue;
    if (key == "id") {
      std::string id;
      if (!ReadString(&value, id, here, *this)) continue;
      // emplace keeps the first holder of an id. The later object still exists, but references
      // lead to the first.
      if (!ids.emplace(id, go).second) Error(here, "duplicate id \"" + id + "\"");
    } else if (key == "tag") {
      std::string tag;
      if (ReadString(&value, tag, here, *this)) go->SetTag(tag);
    } else if (key == "layer") {
      int layer = 0;
      if (Codec<int>::Read(value, layer, here)) {
        // 31 is accepted and 32 rejected; a rejected value leaves the layer as it was.
        if (layer < 0 || layer > 31)
          Error(here, "a layer is 0 to 31, got " + std::to_string(layer));
        else
          go->SetLayer(layer);
      } else {
        ok = false;
      }
    } else if (key == "active") {
      bool active = true;
      if (Codec<bool>::Read(value, active, here))
        go->SetActive(active);  // wake-up is held back while loading
      else
        ok = false;
    } else if (key == "position") {
      Vector3 p;
      if (Codec<Vector3>::Read(value, p, here)) t->SetLocalPosition(p); else ok = false;
    } else if (key == "rotation") {
      Quaternion q;
      if (Codec<Quaternion>::Read(value, q, here)) t->SetLocalRotation(q); else ok = false;
    } else if (key == "scale") {
      Vector3 s;
      if (Codec<Vector3>::Read(value, s, here)) t->SetLocalScale(s); else ok = false;
    } else {
      Error(here, "unknown key of an object");
    }
  }
  if (const Variant* comps = doc.find("components")) {
    if (auto list = comps->as<VariantList>()) {
      for (size_t i = 0; i < list->size(); ++i) BuildComponent(go, (*list)[i], at.Member("components").Index(i));
    } else {
      Error(at.Member("components"), "expects a list of components");
    }
  }
  if (const Variant* kids = doc.find("children")) {
    if (auto list = kids->as<VariantList>()) {
      // Recursion with this object as the parent. A child that is no record is reported, and its
      // siblings are still built.
      for (size_t i = 0; i < list->size(); ++i) BuildObject((*list)[i], t, scene, at.Member("children").Index(i));
    } else {
      Error(at.Member("children"), "expects a list of objects");
    }
  }
  return go;
}

void Builder::BuildComponent(GameObject* go, const Variant& doc, const FieldContext& at) {
  if (!doc.as<VariantRecord>()) {
    Error(at, std::string("expects a component record, got ") + Variant::TypeName(doc.type()));
    return;
  }
  std::string typeName;
  if (!ReadString(doc.find("type"), typeName, at.Member("type"), *this)) {
    // ReadString stays silent on a missing key, so that case gets its own message; a wrong type
    // has been reported already.
    if (!doc.find("type")) Error(at, "a component needs a \"type\"");
    return;
  }
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || !type->isComponent || !type->create) {
    Error(at.Member("type"), "unknown component type \"" + typeName + "\"");
    return;
  }
  // The transform is every object's own; its values come from the object's keys.
  Component* c = typeName == "Transform" ? go->transform() : go->AddComponent(*type);
  if (!c) return;
  for (auto& [key, value] : *doc.as<VariantRecord>()) {
    FieldContext here = at.Member(key);
    if (key == "type") continue;
    if (key == "id") {
      std::string id;
      // The id leads to the component itself, not to its object.
      if (ReadString(&value, id, here, *this) && !ids.emplace(id, c).second) Error(here, "duplicate id \"" + id + "\"");
    } else if (key == "enabled") {
      bool enabled = true;
      if (Codec<bool>::Read(value, enabled, here)) c->SetEnabled(enabled); else ok = false;
    } else if (key == "fields") {
      if (!value.as<VariantRecord>()) {
        Error(here, "expects a record of field values");
        continue;
      }
      // Only noted here: a field may refer to an object further down the document, whose id is not
      // known yet.
      pending.push_back({c, &value, at.Member(typeName)});
    } else {
      Error(here, "unknown key of a component");
    }
  }
}

// Replaces {"ref": ID} and {"template": NAME} by object references, everywhere in a value.
Variant Builder::Resolve(const Variant& v, const FieldContext& at) {
  if (auto rec = v.as<VariantRecord>()) {
    // Only a record with exactly one key can be a reference. {"ref": "a", "x": 1} stays an
    // ordinary record, and its values are resolved one by one.
    if (rec->size() == 1) {
      auto& [key, value] = rec->front();
      if (key == "ref" || key == "template") {
        auto name = value.as<std::string>();
        if (!name) {
          Error(at.Member(key), "expects a text");
          return {};
        }
        if (key == "ref") {
          auto it = ids.find(*name);
          if (it == ids.end()) {
            Error(at, "no object or component with id \"" + *name + "\"");
            return {};
          }
          return ObjectRefValue{it->second->id()};
        }
        // May load the template now, which runs another BuildTree inside this one.
        GameObject* t = Templates::Get(*name);
        if (!t) {
          Error(at, "no template \"" + *name + "\"");
          return {};
        }
        return ObjectRefValue{t->id()};
      }
    }
    VariantRecord out;
    out.reserve(rec->size());
    for (auto& [k, e] : *rec) out.emplace_back(k, Resolve(e, at.Member(k)));
    return out;
  }
  if (auto list = v.as<VariantList>()) {
    VariantList out;
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) out.push_back(Resolve((*list)[i], at.Index(i)));
    return out;
  }
  return v;
}

}  // namespace

// Returns false if anything was reported, yet keeps whatever could be built. `roots` receives only
// the top-level objects that were created, in document order.
bool BuildTree(const Variant& objects, Scene* scene, const std::string& file, bool isTemplate,
               std::vector<std::string>* errors, std::vector<GameObject*>* roots) {
  Builder b;
  b.root.file = file;
  b.root.errors = errors;
  // A counter and not a flag, because resolving a template can start a nested build: the count
  // goes from 1 to 2 and back to 1, so the outer tree stays asleep. Each way out has to pass the
  // matching decrement, or nothing would wake again.
  State().wakeSuppressed++;
  if (isTemplate) {
    if (GameObject* go = b.BuildObject(objects, nullptr, scene, b.root))
      if (roots) roots->push_back(go);
  } else if (auto list = objects.as<VariantList>()) {
    for (size_t i = 0; i < list->size(); ++i)
      if (GameObject* go = b.BuildObject((*list)[i], nullptr, scene, b.root.Member("objects").Index(i)))
        if (roots) roots->push_back(go);
  } else {
    b.Error(b.root.Member("objects"), "expects a list of objects");
  }
  // References can point anywhere in the document: fields are set once every object exists.
  for (auto& p : b.pending) {
    if (!Ref<Component>(p.component)) continue;
    const TypeInfo* type = p.component->typeInfo();
    FieldContext fields = p.ctx;
    for (auto& [name, raw] : *p.fields->as<VariantRecord>()) {
      FieldContext here = fields.Member(name);
      const FieldInfo* f = type->FindField(name);
      // An unknown field is reported and passed over; the component's other fields are still set.
      if (!f) {
        b.Error(here, "unknown field of " + type->name);
        continue;
      }
      // A failed reference comes back as an empty value and is still handed to the field's reader;
      // the error is already recorded.
      Variant value = b.Resolve(raw, here);
      if (!f->read(type->self(p.component), value, here)) b.ok = false;
    }
  }
  // Nothing is woken here. LoadNow does that for scenes after raising its built event, while
  // templates are left as they are.
  State().wakeSuppressed--;
  return b.ok;
}

}  // namespace redoubt::detail
