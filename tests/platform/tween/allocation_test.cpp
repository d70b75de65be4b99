// A warm engine steps, and recycles tweens built from small callables, without allocating.

#include <gtest/gtest.h>


#include "counting_allocator.h"
#include "platform/tween.h"


namespace redoubt {
namespace {

// The tweens' callables keep references into this struct, so it must stay in place for as long as
// the engine updates them.
struct Scene {
  float values[64] = {};
  Vector3 scales[16] = {};
};

// Every tween here loops without end, so the set being updated stays the same during the count and
// covers plain tweens, punches and a sequence.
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
  // The first update is left out of the count, so work done once when tweens start cannot spoil
  // it.
  engine.Update(0.016f, 0.016f);
  long long before = redoubt::bench::Allocations();
  // 600 steps of 1/60 s make 10 s, or about 20 loops of each half-second tween, so loop turns are
  // counted too.
  for (int i = 0; i < 600; ++i) engine.Update(1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(redoubt::bench::Allocations() - before, 0);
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
  // Half a second is well past the longest tween of 0.1 s, so the first wave has finished and can
  // be recycled before counting begins.
  for (int i = 0; i < 10; ++i) engine.Update(0.05f, 0.05f);
  long long before = redoubt::bench::Allocations();
  for (int round = 0; round < 20; ++round) {
    wave();
    // Three steps make 0.15 s, enough to finish a wave before the next one starts.
    for (int i = 0; i < 3; ++i) engine.Update(0.05f, 0.05f);
  }
  EXPECT_EQ(redoubt::bench::Allocations() - before, 0);
  // One warm-up wave and 20 counted ones, each with 32 tweens and one delayed call: 21 × 33 = 693.
  EXPECT_EQ(completions, 21 * 33);
}

}  // namespace
}  // namespace redoubt
