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

// Where an object sits in the document, kept for the pass that sets fields: "objects[3]" at the top,
// "children[2]" under its parent. A template's own object is the document itself: kNoPlace.
constexpr size_t kNoPlace = static_cast<size_t>(-1);
struct ObjectPlace {
  size_t parent;  ///< kNoPlace at the top
  // Views the string literals "objects" or "children", so nothing is copied per object.
  std::string_view list;
  size_t index;
};

// A component whose fields wait until every object exists.
struct PendingFields {
  Component* component;
  // Points into the document itself, so the document must stay alive and unchanged until the
  // pending loop in BuildTree has run.
  const Variant* fields;
  size_t object;  ///< its object's place
  size_t index;   ///< in the object's "components"
  std::string_view type;
};

// "objects[3].children[2].components[0].Enemy": the place of a waiting component's fields, written
// from the kept object places only when an error names it.
class PendingPlace final : public FieldPlace {
 public:
  PendingPlace(const std::vector<ObjectPlace>& objects, const PendingFields& fields)
      : objects_(objects), fields_(fields) {}
  void Write(std::string& out) const override {
    WriteObject(out, fields_.object);
    FieldContext::AppendMember(out, "components");
    FieldContext::AppendIndex(out, fields_.index);
    FieldContext::AppendMember(out, fields_.type);
  }

 private:
  // Recurses to the parent first, so the outermost step is written first. With places[0] =
  // {kNoPlace, "objects", 0} and places[3] = {0, "children", 2}, object 3 gives
  // "objects[0].children[2]". For a template's own object nothing is written, and the path begins
  // at "components".
  void WriteObject(std::string& out, size_t object) const {
    if (object == kNoPlace) return;
    const ObjectPlace& o = objects_[object];
    WriteObject(out, o.parent);
    FieldContext::AppendMember(out, o.list);
    FieldContext::AppendIndex(out, o.index);
  }
  const std::vector<ObjectPlace>& objects_;
  const PendingFields& fields_;
};

// The state of one BuildTree call. BuildObject and BuildComponent fill the three containers while
// they create the tree; the loop over `pending` then reads them to set fields and to name places
// in errors.
struct Builder {
  // Objects and components share this one map, so a component cannot reuse an object's id. On a
  // duplicate, emplace keeps the first entry and the error is reported.
  std::unordered_map<std::string, Object*> ids;
  std::vector<ObjectPlace> places;
  std::vector<PendingFields> pending;
  // Starts true and only ever turns false: an error marks the whole build as failed, but building
  // goes on so that one run can report several errors.
  bool ok = true;

  void Error(const FieldContext& at, std::string_view message) {
    at.Error(message);
    ok = false;
  }

  GameObject* BuildObject(const Variant& doc, Transform* parent, Scene* scene, const FieldContext& at, size_t place);
  void BuildComponent(GameObject* go, const Variant& doc, const FieldContext& at, size_t object, size_t index);
  Variant Resolve(const Variant& v, const FieldContext& at);
};

// Returns false both for a missing value and for one of the wrong type, but reports an error only
// for the latter. `out` is left untouched in both cases, so a caller's default survives.
bool ReadString(const Variant* v, std::string& out, const FieldContext& at, Builder& b) {
  if (!v) return false;
  if (auto s = v->as<std::string>()) {
    out = *s;
    return true;
  }
  b.Error(at, std::string("expects a text, got ") + Variant::TypeName(v->type()));
  return false;
}

// Creates one object, applies its own keys, then adds its components and then its children,
// recursively. Null comes back only when `doc` is not a record; after any other error the object
// stays, without the part that failed. `place` is this object's index in `places`, or kNoPlace for
// a template's own object.
GameObject* Builder::BuildObject(const Variant& doc, Transform* parent, Scene* scene, const FieldContext& at,
                                 size_t place) {
  auto rec = doc.as<VariantRecord>();
  if (!rec) {
    Error(at, std::string("expects an object record, got ") + Variant::TypeName(doc.type()));
    return nullptr;
  }
  std::string name = "GameObject";
  ReadString(doc.find("name"), name, at.Member("name"), *this);
  // The name is read ahead of the loop because Create needs it. The scene is passed only for an
  // object without a parent.
  GameObject* go = GameObject::Create(name, parent, parent ? nullptr : scene);
  Transform* t = go->transform();
  for (auto& [key, value] : *rec) {
    FieldContext here = at.Member(key);
    // Components and children wait until after the loop, so the object's tag, layer and transform
    // are set before them whatever the order of keys in the document.
    if (key == "name" || key == "components" || key == "children") continue;
    if (key == "id") {
      std::string id;
      if (!ReadString(&value, id, here, *this)) continue;
      if (!ids.emplace(id, go).second) Error(here, "duplicate id \"" + id + "\"");
    } else if (key == "tag") {
      std::string tag;
      if (ReadString(&value, tag, here, *this)) go->SetTag(tag);
    } else if (key == "layer") {
      int layer = 0;
      if (Codec<int>::Read(value, layer, here)) {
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
  // Components come before children, so a parent has all of its own before any child exists.
  if (const Variant* comps = doc.find("components")) {
    const FieldContext components = at.Member("components");
    if (auto list = comps->as<VariantList>()) {
      for (size_t i = 0; i < list->size(); ++i) BuildComponent(go, (*list)[i], components.Index(i), place, i);
    } else {
      Error(components, "expects a list of components");
    }
  }
  if (const Variant* kids = doc.find("children")) {
    const FieldContext children = at.Member("children");
    if (auto list = kids->as<VariantList>()) {
      for (size_t i = 0; i < list->size(); ++i) {
        // Parents are linked by index, not by pointer, because the vector may reallocate as
        // descendants add their places. The index is taken right after the push, before the
        // recursion adds more.
        places.push_back({place, "children", i});
        BuildObject((*list)[i], t, scene, children.Index(i), places.size() - 1);
      }
    } else {
      Error(children, "expects a list of objects");
    }
  }
  return go;
}

// Creates the component and applies its id and enabled state at once, but only queues its fields,
// since they may refer to objects not built yet.
void Builder::BuildComponent(GameObject* go, const Variant& doc, const FieldContext& at, size_t object,
                             size_t index) {
  if (!doc.as<VariantRecord>()) {
    Error(at, std::string("expects a component record, got ") + Variant::TypeName(doc.type()));
    return;
  }
  std::string typeName;
  if (!ReadString(doc.find("type"), typeName, at.Member("type"), *this)) {
    // ReadString has already reported a type that is not a text; only a missing one still needs
    // its error.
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
      if (ReadString(&value, id, here, *this) && !ids.emplace(id, c).second) Error(here, "duplicate id \"" + id + "\"");
    } else if (key == "enabled") {
      bool enabled = true;
      if (Codec<bool>::Read(value, enabled, here)) c->SetEnabled(enabled); else ok = false;
    } else if (key == "fields") {
      // Checked here so that the loop in BuildTree can dereference the record without testing it
      // again.
      if (!value.as<VariantRecord>()) {
        Error(here, "expects a record of field values");
        continue;
      }
      pending.push_back({c, &value, object, index, *doc.find("type")->as<std::string>()});
    } else {
      Error(here, "unknown key of a component");
    }
  }
}

// Replaces {"ref": ID} and {"template": NAME} by object references, everywhere in a value.
Variant Builder::Resolve(const Variant& v, const FieldContext& at) {
  if (auto rec = v.as<VariantRecord>()) {
    // Only a record with exactly one key counts as a reference: {"ref": "door"} is replaced, while
    // {"ref": "door", "x": 1} is copied as an ordinary record.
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
        GameObject* t = Templates::Get(*name);
        if (!t) {
          Error(at, "no template \"" + *name + "\"");
          return {};
        }
        // Refers to the template's own object; no copy is made here.
        return ObjectRefValue{t->id()};
      }
    }
    // Builds a new record, with keys in the same order, and leaves the document as it was.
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

// Works in two passes: build all objects, then set the queued fields. So objects[0] can refer to
// an id that first appears in objects[1]. False means at least one error; what was built is not
// removed, and `roots` still receives it.
bool BuildTree(const Variant& objects, Scene* scene, const std::string& file, bool isTemplate,
               std::vector<std::string>* errors, std::vector<GameObject*>* roots) {
  Builder b;
  const FieldContext root(file, "", errors);
  // Must be paired with the decrement at the end, so an early return added in between has to lower
  // it too.
  State().wakeSuppressed++;
  if (isTemplate) {
    if (GameObject* go = b.BuildObject(objects, nullptr, scene, root, kNoPlace))
      if (roots) roots->push_back(go);
  } else if (auto list = objects.as<VariantList>()) {
    const FieldContext top = root.Member("objects");
    for (size_t i = 0; i < list->size(); ++i) {
      b.places.push_back({kNoPlace, "objects", i});
      if (GameObject* go = b.BuildObject((*list)[i], nullptr, scene, top.Index(i), b.places.size() - 1))
        if (roots) roots->push_back(go);
    }
  } else {
    b.Error(root.Member("objects"), "expects a list of objects");
  }
  // References can point anywhere in the document: fields are set once every object exists.
  for (auto& p : b.pending) {
    if (!Ref<Component>(p.component)) continue;
    const TypeInfo* type = p.component->typeInfo();
    const PendingPlace place(b.places, p);
    const FieldContext fields(file, place, errors);
    for (auto& [name, raw] : *p.fields->as<VariantRecord>()) {
      FieldContext here = fields.Member(name);
      const FieldInfo* f = type->FindField(name);
      if (!f) {
        b.Error(here, "unknown field of " + type->name);
        continue;
      }
      // References are resolved before the field reads the value. If that fails, the empty value
      // is still passed to read, but `ok` is already false.
      Variant value = b.Resolve(raw, here);
      if (!f->read(type->self(p.component), value, here)) b.ok = false;
    }
  }
  // Lowered only after the fields are set, so wake-up is held back until the values are in place.
  State().wakeSuppressed--;
  return b.ok;
}

}  // namespace redoubt::detail
