#pragma once
// InterfaceRef<I>: a scene-set reference to the component that implements the interface I.
//
// The session reaches a few components of subsystems that build on it (the win screen, the enemy
// health) through small interfaces declared here, in the session; those classes implement them.
// A scene may name either the component itself ({"ref": "winPanelScreen"}) or its object
// ({"ref": "winPanel"}): the reference lands on the first component of that object that implements
// I. A reference to something that has no such component is a load error naming the field.
// Like `Ref<T>` it is weak: it reads as none once the component is destroyed.

#include <string>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"

namespace redoubt {

template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  /// Refers to `component` when it implements I; none otherwise.
  explicit InterfaceRef(Component* component) : ref_(dynamic_cast<I*>(component) ? component : nullptr) {}

  /// The implementation, or nullptr once the component is gone (or for none).
  I* get() const { return dynamic_cast<I*>(ref_.get()); }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// The component behind the interface (for its object and transform).
  Component* component() const { return get() ? ref_.get() : nullptr; }

  /// The first component on `object` that implements I, or nullptr.
  static I* FindOn(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
      if (auto* i = dynamic_cast<I*>(c.get())) return i;
    return nullptr;
  }
  /// The same, as the component.
  static Component* FindComponentOn(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
      if (dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
  }

 private:
  Ref<Component> ref_;
};

template <class I>
struct Codec<InterfaceRef<I>> {
  static bool Read(const Variant& v, InterfaceRef<I>& out, const FieldContext& ctx) {
    bool ok = true;
    Object* o = detail::ReadObject(v, ctx, ok);
    if (!ok) return false;
    if (!o) {
      out = nullptr;
      return true;
    }
    Component* found = nullptr;
    if (auto* c = dynamic_cast<Component*>(o)) {
      found = dynamic_cast<I*>(c) ? c : InterfaceRef<I>::FindComponentOn(c->gameObject());
    } else if (auto* go = dynamic_cast<GameObject*>(o)) {
      found = InterfaceRef<I>::FindComponentOn(go);
    }
    if (!found) {
      ctx.Error("the referenced object has no component that implements " + std::string(typeid(I).name()));
      return false;
    }
    out = InterfaceRef<I>(found);
    return true;
  }
  static Variant Write(const InterfaceRef<I>& r) {
    Component* c = r.component();
    return ObjectRefValue{c ? static_cast<const Object*>(c)->id() : ObjectId{}};
  }
};

}  // namespace redoubt
