#pragma once
// Counts heap allocations of the whole program, so that a benchmark can show that a steady frame
// allocates nothing. Link bench/counting_allocator.cpp into the benchmark binary.

namespace redoubt::bench {
/// Heap allocations (operator new of any form) since the program started.
long long Allocations();
/// Bytes asked for by those allocations (what is freed is not subtracted).
long long AllocatedBytes();

/// While on, every allocation records its call stack (counted per distinct stack, in a fixed table
/// so that recording allocates nothing itself). Off by default; for finding where a steady frame
/// still allocates.
void TraceAllocations(bool on);
/// Writes the recorded stacks to stderr, most frequent first: a count, then one frame a line as
/// backtrace_symbols_fd prints it (resolve "binary(+offset)" with addr2line -e binary offset); then
/// forgets them.
void ReportTracedAllocations();
}  // namespace redoubt::bench
