#pragma once
// A registry of live objects (the enabled agents, say) in the order they registered — the order
// systems walk them in, which determinism relies on — with O(1) removal: a leaving object empties
// its slot, found by its id, and the holes close in one pass (Compact) before the next walk.
// Removing every object of a big scene is then linear, where scanning the list for each one was
// quadratic.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace redoubt {

template <class T>
class OrderedRegistry {
 public:
  /// Appends `item`; one already registered keeps its place.
  void Add(T* item) {
    if (!item || slots_.count(item->id())) return;
    slots_.emplace(item->id(), items_.size());
    items_.emplace_back(item);
  }
  /// Empties `item`'s slot (nothing when it is not registered).
  void Remove(const T* item) {
    if (!item) return;
    auto it = slots_.find(item->id());
    if (it == slots_.end()) return;
    items_[it->second] = Ref<T>();
    slots_.erase(it);
    holes_ = true;
  }
  /// Closes the holes (and the slots of objects destroyed meanwhile), keeping the order.
  void Compact() {
    if (!holes_) return;
    holes_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      T* item = items_[i].get();
      if (!item) continue;
      slots_[item->id()] = kept;
      if (kept != i) items_[kept] = std::move(items_[i]);
      ++kept;
    }
    items_.resize(kept);
  }
  void Clear() {
    items_.clear();
    slots_.clear();
    holes_ = false;
  }
  /// Slots in registration order; a hole (or an object destroyed meanwhile) is null.
  size_t size() const { return items_.size(); }
  T* operator[](size_t i) const { return items_[i].get(); }

 private:
  struct IdHash {
    size_t operator()(ObjectId id) const { return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index); }
  };
  std::vector<Ref<T>> items_;
  std::unordered_map<ObjectId, size_t, IdHash> slots_;
  bool holes_ = false;
};

}  // namespace redoubt
