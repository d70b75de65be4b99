#pragma once
// Counts every call of the global operator new in this program (Bullet's allocations included:
// the physics world routes them through it), so a benchmark can prove that a call allocates
// nothing once warm.

#include <cstdint>

namespace redoubt::bench {

/// Allocations made so far by the whole program.
std::uint64_t AllocationCount();

}  // namespace redoubt::bench
