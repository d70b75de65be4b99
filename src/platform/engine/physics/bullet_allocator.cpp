// Bullet allocates through its own hooks (malloc by default). We route them through the global
// operator new, so that the counting allocators of the benchmarks and the memory tools see Bullet's
// memory too, and keep the small blocks Bullet gives back for the next time it asks.
//
// Why keep them: Bullet's broadphase tree holds a single spare node, and every step moves the boxes
// of awake bodies from one of its trees to another, freeing and making nodes as it goes. Two nodes
// made in one step without a free in between cost a heap allocation, again and again for as long as
// the game runs. Its pair cache and work arrays grow the same way, a little, now and then. With
// every small block kept on a free list of its size, a running world soon stops asking the heap
// for anything: what one step frees, the next takes back.
//
// Blocks up to kLargestSmall bytes are kept in kStep-byte classes, and larger ones up to
// kLargestKept in classes of powers of two (the tree's rebalancing takes a work array of a pointer
// per collider each time); larger ones still go back to the heap at once. Kept blocks are reused,
// by any world, but never released: the memory held is the most block memory Bullet has held at
// once. Under AddressSanitizer nothing is kept, so that a use
// after free inside Bullet is still caught.
//
// Each new world finds a block ready in every class up to kReadyUpTo bytes (about 64 KB in all):
// the tree's rebalancing asks for a work array sized by the count of colliders, and the first
// time a count falls in a class not asked for before would otherwise cost a heap allocation in
// the middle of a fight, long after the level started.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <mutex>
#include <new>

#include "platform/engine/physics/detail/world_impl.h"

#if defined(__SANITIZE_ADDRESS__)
#define REDOUBT_BULLET_KEEPS_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REDOUBT_BULLET_KEEPS_BLOCKS 0
#endif
#endif
#ifndef REDOUBT_BULLET_KEEPS_BLOCKS
#define REDOUBT_BULLET_KEEPS_BLOCKS 1
#endif

namespace redoubt::physics::detail {

namespace {

#if REDOUBT_BULLET_KEEPS_BLOCKS

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargestSmall = 1024;
constexpr std::size_t kSmallClasses = kLargestSmall / kStep;  // class c < kSmallClasses: (c + 1) * kStep bytes
constexpr std::size_t kLargeClasses = 10;                     // then 2048, 4096, ... bytes
constexpr std::size_t kLargestKept = kLargestSmall << kLargeClasses;
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;
constexpr std::size_t kLarge = kClasses;  // the class mark of a block not kept
constexpr std::size_t kReadyUpTo = 16 * 1024;

std::size_t ClassOf(std::size_t size) {
  if (size <= kLargestSmall) return size == 0 ? 0 : (size - 1) / kStep;
  if (size > kLargestKept) return kLarge;
  std::size_t c = kSmallClasses, bytes = kLargestSmall * 2;
  while (bytes < size) bytes *= 2, ++c;
  return c;
}
std::size_t BytesOf(std::size_t c) {
  return c < kSmallClasses ? (c + 1) * kStep : kLargestSmall << (c - kSmallClasses + 1);
}

// Each block starts with a header naming its class; Bullet gets the bytes after it. The header is
// as wide as the heap's alignment, so Bullet's own alignment of what it gets is unchanged.
struct alignas(std::max_align_t) Header {
  std::size_t sizeClass;
};
struct FreeBlock {
  FreeBlock* next;
};

struct Keeper {
  std::mutex lock;  // uncontended and cheap; keeps worlds on different threads safe
  FreeBlock* free[kClasses] = {};
};
Keeper& Blocks() {
  static auto* keeper = new Keeper;  // never destroyed: Bullet objects may outlive statics
  return *keeper;
}

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + size));
    header->sizeClass = kLarge;
    return header + 1;
  }
  Keeper& keeper = Blocks();
  {
    std::lock_guard<std::mutex> hold(keeper.lock);
    if (FreeBlock* block = keeper.free[c]) {
      keeper.free[c] = block->next;
      return block;
    }
  }
  auto* header = static_cast<Header*>(::operator new(sizeof(Header) + BytesOf(c)));
  header->sizeClass = c;
  return header + 1;
}

void Free(void* block) {
  if (!block) return;
  Header* header = static_cast<Header*>(block) - 1;
  const std::size_t c = header->sizeClass;
  if (c >= kClasses) {
    ::operator delete(header);
    return;
  }
  Keeper& keeper = Blocks();
  std::lock_guard<std::mutex> hold(keeper.lock);
  keeper.free[c] = new (block) FreeBlock{keeper.free[c]};
}

// A free block in every class up to kReadyUpTo that has none.
void MakeBlocksReady() {
  Keeper& keeper = Blocks();
  std::lock_guard<std::mutex> hold(keeper.lock);
  for (std::size_t c = 0; c < kClasses && BytesOf(c) <= kReadyUpTo; ++c) {
    if (keeper.free[c]) continue;
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + BytesOf(c)));
    header->sizeClass = c;
    keeper.free[c] = new (header + 1) FreeBlock{nullptr};
  }
}

#else

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block) { ::operator delete(block); }
void MakeBlocksReady() {}

#endif

}  // namespace

void RouteBulletAllocations() {
  // Once, before the first world builds any Bullet object, so that nothing Bullet allocated the
  // old way is ever released the new way.
  static const bool routed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)routed;
  MakeBlocksReady();
}

}  // namespace redoubt::physics::detail
