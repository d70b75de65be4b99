#pragma once
// A list of enabled components that a pass steps each frame. Components join when enabled and
// leave when disabled, keeping their own slot number so that leaving is O(1). A step may make others
// leave or join: leaving leaves a hole that is closed after the walk, and joiners are appended and
// stepped from the next walk on. Never allocates once its capacity is reached.

#include <vector>

namespace redoubt::detail {

template <class T>
class ComponentRoster {
 public:
  /// `slot` is the component's record of its place: -1 when out of the roster.
  void Add(T* item, int* slot) {
    if (*slot >= 0) return;
    *slot = static_cast<int>(entries_.size());
    entries_.push_back({item, slot});
  }
  void Remove(T* item, int* slot) {
    const int i = *slot;
    *slot = -1;
    if (i < 0 || i >= static_cast<int>(entries_.size()) || entries_[i].item != item) return;
    entries_[i].item = nullptr;
    holes_ = true;
    if (!walking_) Compact();
  }
  template <class F>
  void Walk(F&& step) {
    ++walking_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = entries_[i].item) step(item);
    --walking_;
    if (!walking_ && holes_) Compact();
  }
  /// Empties the roster; the members' slots read -1 again.
  void Clear() {
    for (auto& e : entries_)
      if (e.item) *e.slot = -1;
    entries_.clear();
    holes_ = false;
  }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    T* item;
    int* slot;
  };
  void Compact() {
    holes_ = false;
    size_t k = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].item) continue;
      entries_[k] = entries_[i];
      *entries_[k].slot = static_cast<int>(k);
      ++k;
    }
    entries_.resize(k);
  }
  std::vector<Entry> entries_;
  bool holes_ = false;
  int walking_ = 0;
};

}  // namespace redoubt::detail
