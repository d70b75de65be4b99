// Global operator new/delete that count allocations. In a .cpp of its own so that the compiler
// cannot inline them into callers (and pair them with the wrong deallocation).

#include "counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
std::atomic<long long> gBytes{0};

// Allocation tracing: distinct call stacks with their counts, in static storage, so that tracing
// adds no allocation of its own. Single-threaded use (the benchmarks run one thread).
constexpr int kDepth = 24;
constexpr int kStacks = 256;
struct Stack {
  void* frames[kDepth];
  int depth;
  long long count;
};
Stack gStacks[kStacks];
int gStackCount = 0;
long long gUntraced = 0;  // allocations that found the table full
std::atomic<bool> gTracing{false};
thread_local bool tInTrace = false;  // backtrace() may allocate the first time: do not recurse

void Record() {
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* frames[kDepth];
  const int depth = backtrace(frames, kDepth);
  int i = 0;
  for (; i < gStackCount; ++i)
    if (gStacks[i].depth == depth && std::memcmp(gStacks[i].frames, frames, sizeof(void*) * depth) == 0) break;
  if (i < gStackCount) {
    ++gStacks[i].count;
  } else if (gStackCount < kStacks) {
    Stack& s = gStacks[gStackCount++];
    std::memcpy(s.frames, frames, sizeof(void*) * depth);
    s.depth = depth;
    s.count = 1;
  } else {
    ++gUntraced;
  }
  tInTrace = false;
}

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  Record();
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
  Record();
  // aligned_alloc wants a size that is a whole multiple of the alignment (and not zero).
  const std::size_t a = static_cast<std::size_t>(align);
  const std::size_t rounded = std::max<std::size_t>(1, (size + a - 1) / a) * a;
  return std::aligned_alloc(a, rounded);
}
}  // namespace

long long redoubt::bench::Allocations() { return gAllocations.load(std::memory_order_relaxed); }
long long redoubt::bench::AllocatedBytes() { return gBytes.load(std::memory_order_relaxed); }

void redoubt::bench::TraceAllocations(bool on) {
  if (on && !gTracing.load()) {
    // Load the unwinder now, outside the traced stretch (its first use may allocate).
    void* warm[1];
    tInTrace = true;
    backtrace(warm, 1);
    tInTrace = false;
  }
  gTracing.store(on);
}

void redoubt::bench::ReportTracedAllocations() {
  const bool was = gTracing.exchange(false);
  std::sort(gStacks, gStacks + gStackCount, [](const Stack& a, const Stack& b) { return a.count > b.count; });
  for (int i = 0; i < gStackCount; ++i) {
    std::fprintf(stderr, "--- %lld allocations from:\n", gStacks[i].count);
    std::fflush(stderr);
    // Skip Record, Allocate and operator new themselves.
    const int skip = std::min(3, gStacks[i].depth);
    backtrace_symbols_fd(gStacks[i].frames + skip, gStacks[i].depth - skip, STDERR_FILENO);
  }
  if (gUntraced) std::fprintf(stderr, "--- %lld allocations with no room left to record them\n", gUntraced);
  // Start afresh, so that each report covers the stretch since the one before.
  gStackCount = 0;
  gUntraced = 0;
  gTracing.store(was);
}

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return ::operator new(size, t); }
// The aligned forms too, so that over-aligned objects are counted like the rest.
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
  return ::operator new(size, align, t);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
