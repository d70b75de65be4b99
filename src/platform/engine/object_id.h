#pragma once
#include <cstdint>
#include <functional>

namespace redoubt {

/// Identity of an engine object: a slot index and the slot's generation. Index 0 is never used, so a
/// default-constructed id is "none". A destroyed object's id never matches a live object again.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId a, ObjectId b) = default;
  friend auto operator<=>(ObjectId a, ObjectId b) = default;
};

}  // namespace redoubt

template <>
struct std::hash<redoubt::ObjectId> {
  size_t operator()(redoubt::ObjectId id) const noexcept {
    return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
  }
};
