#pragma once
// Engine objects and weak references to them.
//
// Every game object and component is an `Object` with an `ObjectId` (slot index + generation) in the
// engine's object table. A `Ref<T>` holds only that id: once the object is destroyed the slot's
// generation moves on, and the reference reads as none. Cross-object links in game code are always
// `Ref`s, never raw pointers kept across frames.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/object_id.h"

namespace redoubt {

class Object;

namespace ObjectTable {
namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The table's slots as object.cpp keeps them (set again whenever they move): every `Ref` reads
// through them, so the look-up is inline.
extern const Slot* slots;
extern uint32_t slotCount;
}  // namespace detail

/// The live object with this id, or nullptr.
inline Object* Lookup(ObjectId id) {
  if (id.index == 0 || id.index >= detail::slotCount) return nullptr;
  const detail::Slot& s = detail::slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
/// Number of live objects (tests, leak checks).
size_t LiveCount();
}  // namespace ObjectTable

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// The object's name (a component answers its game object's name).
  virtual const std::string& name() const;

  /// Destroys a game object (with its children) or a component at the end of the frame, or after
  /// `delaySeconds` of scaled time. Destroying twice or destroying none is harmless.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  /// Destroys at once, running OnDisable and OnDestroy now. For loaders and tests; game code uses Destroy.
  static void DestroyImmediate(Object* object);
  /// True while a Destroy of this object is pending.
  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class World;
  ObjectId id_;
  bool destroyPending_ = false;
};

/// Weak handle to an engine object of type T. Reads as none once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or nullptr once it is destroyed (or when the reference is none).
  T* get() const { return static_cast<T*>(ObjectTable::Lookup(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  /// Builds a reference from a raw id; the caller has checked that the object is a T.
  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  ObjectId id_;
};

}  // namespace redoubt
