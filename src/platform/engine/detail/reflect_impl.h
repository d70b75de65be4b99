/*
 * Turns Variants into typed call arguments and typed results back into Variants, and holds the
 * component templates that need complete types. ArgFrom resolves object references through the
 * object table and ObjectAs, and reads other values through their Codec; ResultOf goes the
 * opposite way. ComponentTypeOf supplies the type description that AddComponent attaches with, and
 * the Component accessors forward to the searches on their GameObject.
 */
#pragma once
// Template parts of reflect.h and of the component accessors that need the registry.

#include <typeinfo>

#include "platform/engine/transform.h"

namespace redoubt {
namespace detail {

// A direct cast is tried first, then the owning object. A LineRenderer given where a MeshRenderer
// is wanted thus yields a MeshRenderer of the same object, or null if there is none.
template <class U>
U* ObjectAs(Object* o) {
  if (!o) return nullptr;
  if (auto* u = dynamic_cast<U*>(o)) return u;
  if constexpr (std::is_same_v<U, GameObject>) {
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  } else if constexpr (std::is_base_of_v<Component, U>) {
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go)
      if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    if (go) return go->GetComponent<U>();
  }
  return nullptr;
}

std::string ArgumentError(const Variant& v, const char* expected);

template <class P>
bool ArgFrom(const Variant& v, std::decay_t<P>& out, std::string* error) {
  using D = std::decay_t<P>;
  if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    using U = std::remove_const_t<std::remove_pointer_t<D>>;
    if (v.isNull()) {
      out = nullptr;
      return true;
    }
    auto r = v.as<ObjectRefValue>();
    if (!r) {
      if (error) *error = ArgumentError(v, "an object reference");
      return false;
    }
    // An object that does not convert to U leaves `out` null and still returns true; only a value
    // that is no reference at all is an error.
    out = ObjectAs<U>(ObjectTable::Lookup(r->id));
    return true;
  } else {
    if constexpr (std::is_class_v<D>) {
      if (auto b = v.as<BorrowedRecord>()) {
        // The pointer is untyped, so the cast is valid only for exactly the same type; a record
        // derived from D is refused too. The record is copied into `out`.
        if (b->type == std::type_index(typeid(D))) {
          out = *static_cast<const D*>(b->ptr);
          return true;
        }
        if (error) *error = std::string("the message carries a different record than ") + typeid(D).name();
        return false;
      }
    }
    // Codec errors are gathered locally and only the first is passed on; a codec that fails
    // without a message gets the general text.
    std::vector<std::string> errors;
    const FieldContext ctx({}, "argument", &errors);
    if (Codec<D>::Read(v, out, ctx)) return true;
    if (error) *error = errors.empty() ? ArgumentError(v, "another kind of value") : errors.front();
    return false;
  }
}

template <class R>
Variant ResultOf(R&& r) {
  using D = std::decay_t<R>;
  if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    // A null pointer becomes a reference with a default ObjectId, not a null Variant.
    return ObjectRefValue{r ? static_cast<const Object*>(r)->id() : ObjectId{}};
  } else {
    return Codec<D>::Write(r);
  }
}

const TypeInfo& AdHocComponentType(std::type_index type, uint32_t hookMask, std::function<std::unique_ptr<Component>()> create,
                                   void* (*self)(Object*));

}  // namespace detail

// A registered description wins; an unregistered type gets an ad hoc one, so it can be attached
// without registration.
template <class T>
const TypeInfo& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>);
  if (const TypeInfo* t = TypeOf<T>()) return *t;
  std::function<std::unique_ptr<Component>()> create;
  // `new T()` would not compile for an abstract type or one without a default constructor, so
  // `create` stays empty for those.
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    create = [] { return std::unique_ptr<Component>(new T()); };
  // The cast goes down step by step because T's address may differ from its Object base's when T
  // has several bases.
  return detail::AdHocComponentType(typeid(T), HookMaskOf<T>(), std::move(create),
                                    [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); });
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), &ComponentTypeOf<T>()));
}

// Searches depth first, the object itself before its children: with children B and C under A, and
// D under B, the order is A, B, D, C.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search for its whole subtree, since nothing below it can be active
  // in the hierarchy.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Walks in the same order as GetComponentInChildren but continues past matches, handing one list
// down.
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

// Starts at this object, so its own component wins over an ancestor's; the walk does not look at
// active flags.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->parent_)
    if (T* t = go->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  // gameObject_ is null until the component is attached, for example in its constructor; the
  // lookup then gives null.
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace redoubt
