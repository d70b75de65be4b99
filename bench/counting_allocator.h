#pragma once
// Counts heap allocations of the whole program, so that a benchmark can show that a steady frame
// allocates nothing. Link bench/counting_allocator.cpp into the benchmark binary.

namespace redoubt::bench {
/// Heap allocations (operator new of any form) since the program started.
long long Allocations();
}  // namespace redoubt::bench
