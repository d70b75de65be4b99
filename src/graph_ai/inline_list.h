#pragma once
// A list of plain records that keeps its first N elements inside itself and moves to the heap only
// beyond that: a layer's entered node states are one or two in nearly every brain, so setting up
// and running a character costs no allocation for them.

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace redoubt::ai {

template <class T, std::uint32_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                "InlineList holds plain records");

 public:
  InlineList() = default;
  InlineList(const InlineList& other) { assign(other); }
  InlineList& operator=(const InlineList& other) {
    if (this != &other) {
      size_ = 0;
      assign(other);
    }
    return *this;
  }
  ~InlineList() { release(); }

  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  std::uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::uint32_t i) { return data()[i]; }
  const T& operator[](std::uint32_t i) const { return data()[i]; }

  void push_back(const T& value) {
    if (size_ == capacity()) grow();
    data()[size_++] = value;
  }
  /// Removes element i, keeping the order of the others.
  void erase(std::uint32_t i) {
    if (i >= size_) return;
    std::memmove(static_cast<void*>(data() + i), data() + i + 1, sizeof(T) * (size_ - i - 1));
    --size_;
  }
  /// Empties the list; its room is kept.
  void clear() { size_ = 0; }

 private:
  T* data() { return heap_ ? heap_ : reinterpret_cast<T*>(inline_); }
  const T* data() const { return heap_ ? heap_ : reinterpret_cast<const T*>(inline_); }
  std::uint32_t capacity() const { return heap_ ? heapCapacity_ : N; }
  void grow() {
    const std::uint32_t wanted = capacity() * 2;
    T* room = static_cast<T*>(::operator new(sizeof(T) * wanted, std::align_val_t(alignof(T))));
    std::memcpy(static_cast<void*>(room), data(), sizeof(T) * size_);
    release();
    heap_ = room;
    heapCapacity_ = wanted;
  }
  void release() {
    if (heap_) ::operator delete(heap_, std::align_val_t(alignof(T)));
    heap_ = nullptr;
  }
  void assign(const InlineList& other) {
    while (capacity() < other.size_) grow();
    std::memcpy(static_cast<void*>(data()), other.data(), sizeof(T) * other.size_);
    size_ = other.size_;
  }

  alignas(T) unsigned char inline_[sizeof(T) * N];
  T* heap_ = nullptr;
  std::uint32_t size_ = 0, heapCapacity_ = 0;
};

}  // namespace redoubt::ai
