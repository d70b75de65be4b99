#pragma once
// The navigation benchmarks replace the global allocation functions with counting ones, so a
// benchmark can show that a loop allocates nothing.

#include <cstdint>

namespace redoubt::bench {
/// Allocations made by the process so far (operator new in all its forms).
uint64_t AllocationCount();
}  // namespace redoubt::bench
