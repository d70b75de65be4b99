#pragma once
// OrderedRegistry: the live objects of one kind (the enabled covers, the agents, the grenades in
// flight) in the order they registered — the order systems walk them in, which determinism relies
// on — with O(1) registration, removal and membership.
//
//   void Cover::OnEnable()  { registry.Add(this); }
//   void Cover::OnDisable() { registry.Remove(this); }
//   for (Cover* c : registry.Items()) ...
//
// - A leaving item empties its slot, found through an index; the holes close in one pass, keeping
//   the order, the next time the items are asked for as a list (Items, Compact). Removing every
//   object of a big scene is then linear, where erasing each one from a list was quadratic.
// - Items are plain pointers: an item leaves before it is destroyed (components do in OnDisable,
//   which the engine runs before any destruction). Engine objects are indexed by their id, so a new
//   object at a freed address is never taken for an old entry; other types by their address.
// - The index keeps the entries of items that left for the next ones: once as many items have
//   been registered at once as ever will be, registering and leaving allocate nothing.
// - Two ways to walk. `Items()` is the list without holes: nothing may register or leave while it
//   is walked. A walk by slot (`slotCount()`, `Slot(i)`, re-reading the count each step) may have
//   items leave and join while it runs: one that leaves before its turn is not visited (its slot
//   is empty), one that joins is visited at the end. Only Items and Compact move slots, so nothing
//   that a slot walk calls may ask for them.
// Held by ordered_registry_test.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace redoubt {

template <class T>
class OrderedRegistry {
 public:
  /// Appends `item`. False (and nothing changes) for null or an item already registered, which
  /// keeps its place.
  bool Add(T* item) {
    if (!item) return false;
    const Key key = KeyOf(item);
    if (spare_.empty()) {
      if (!index_.try_emplace(key, items_.size()).second) return false;
    } else {
      if (index_.count(key) != 0) return false;
      // An index entry of an item that left, so that registering again allocates nothing.
      auto node = std::move(spare_.back());
      spare_.pop_back();
      node.key() = key;
      node.mapped() = items_.size();
      index_.insert(std::move(node));
    }
    items_.push_back(item);
    return true;
  }
  /// Empties `item`'s slot. False when it is not registered (or null).
  bool Remove(const T* item) {
    if (!item) return false;
    auto it = index_.find(KeyOf(item));
    if (it == index_.end()) return false;
    items_[it->second] = nullptr;
    spare_.push_back(index_.extract(it));
    holes_ = true;
    return true;
  }
  bool Contains(const T* item) const { return item && index_.count(KeyOf(item)) != 0; }
  /// Registered items (holes not counted).
  size_t count() const { return index_.size(); }
  bool empty() const { return index_.empty(); }

  /// The registered items in registration order, without holes. Valid until the next change.
  std::span<T* const> Items() {
    Compact();
    return items_;
  }
  /// Closes the holes, keeping the order.
  void Compact() {
    if (!holes_) return;
    holes_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      T* item = items_[i];
      if (!item) continue;
      if (kept != i) {
        index_[KeyOf(item)] = kept;
        items_[kept] = item;
      }
      ++kept;
    }
    items_.resize(kept);
  }
  /// Makes room for `n` items (and as many slots, holes included) without allocating.
  void Reserve(size_t n) {
    items_.reserve(n);
    index_.reserve(n);
    spare_.reserve(n);
  }
  void Clear() {
    items_.clear();
    while (!index_.empty()) spare_.push_back(index_.extract(index_.begin()));
    holes_ = false;
  }
  /// Slots in registration order, holes included: a hole is null.
  size_t slotCount() const { return items_.size(); }
  T* Slot(size_t i) const { return items_[i]; }

 private:
  // Engine objects by id: an id is never reused, an address may be.
  using Key = std::conditional_t<std::is_base_of_v<Object, T>, ObjectId, const void*>;
  static Key KeyOf(const T* item) {
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<const Object*>(item)->id();
    else
      return static_cast<const void*>(item);
  }

  std::vector<T*> items_;
  std::unordered_map<Key, size_t> index_;
  // Index entries kept from items that left (registries such as the grenades in flight see the
  // same few items come and go all the time).
  std::vector<typename std::unordered_map<Key, size_t>::node_type> spare_;
  bool holes_ = false;
};

}  // namespace redoubt
