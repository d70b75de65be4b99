// Bullet allocates through its own hooks (malloc by default). Sending them through the global
// operator new keeps one allocation path for the whole program: the counting allocators of the
// benchmarks and the memory tools then see Bullet's memory too.

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

#include "platform/engine/physics/detail/world_impl.h"

namespace redoubt::physics::detail {

namespace {

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block) { ::operator delete(block); }

}  // namespace

void RouteBulletAllocations() {
  // Once, before the first world builds any Bullet object, so that nothing Bullet allocated the
  // old way is ever released the new way.
  static const bool routed = [] {
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
  }();
  (void)routed;
}

}  // namespace redoubt::physics::detail
