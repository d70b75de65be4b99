// A warm engine steps, and recycles tweens built from small callables, without allocating.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/tween.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions for this test binary. gcc sees the
// pair through inlining and, not knowing they are replacements of each other, would warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace redoubt {
namespace {

struct Scene {
  float values[64] = {};
  Vector3 scales[16] = {};
};

void Populate(TweenEngine& engine, Scene& scene) {
  for (float& v : scene.values)
    engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  for (Vector3& s : scene.scales)
    engine.Punch([&s] { return s; }, [&s](Vector3 x) { s = x; }, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 0.5f).SetLoops(-1);
  SequenceHandle seq = engine.Sequence();
  seq.Append(engine.To([&scene] { return scene.values[0]; }, [&scene](float x) { scene.values[0] = x; }, 2.0f, 0.3f))
      .AppendInterval(0.2f)
      .AppendCallback([] {})
      .SetLoops(-1, LoopType::Yoyo);
}

TEST(TweenAllocation, SteadyStateUpdatesAllocateNothing) {
  TweenEngine engine;
  Scene scene;
  Populate(engine, scene);
  engine.Update(0.016f, 0.016f);
  long before = g_allocations.load();
  for (int i = 0; i < 600; ++i) engine.Update(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

TEST(TweenAllocation, RecycledTweensAllocateNothingOnceWarm) {
  TweenEngine engine;
  engine.Reserve(32);
  float values[32] = {};
  int completions = 0;
  auto wave = [&] {
    for (float& v : values)
      engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1f).OnComplete([&completions] { ++completions; });
    engine.DelayedCall(0.05f, [&completions] { ++completions; });
  };
  wave();
  for (int i = 0; i < 10; ++i) engine.Update(0.05f, 0.05f);
  long before = g_allocations.load();
  for (int round = 0; round < 20; ++round) {
    wave();
    for (int i = 0; i < 3; ++i) engine.Update(0.05f, 0.05f);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_EQ(completions, 21 * 33);
}

}  // namespace
}  // namespace redoubt
