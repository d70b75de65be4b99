// Routine frames and tween records are made ahead when more are needed than ever before, so that a
// number of live routines or tweens that wobbles a little above its first peak allocates nothing.
// A registry whose items come and go (the grenades in flight) reuses the entries of those that left.

#include <gtest/gtest.h>

#include "counting_allocator.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/ordered_registry.h"
#include "platform/tween.h"

namespace redoubt::testing {
namespace {

class Waiter : public Component {
 public:
  int finished = 0;
  // A frame of its own size class (about 1.2 KiB), so that no other test's routines share it.
  Routine Wait(float seconds) {
    volatile char pad[1200];
    pad[0] = 1;
    co_await WaitForSeconds{seconds};
    finished += pad[0];
  }
};

class RoutineFrames : public EngineTest {};

TEST_F(RoutineFrames, AFewMoreRoutinesThanAtTheFirstPeakTakeFramesMadeAhead) {
  auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
  auto wave = [&](int count) {
    for (int i = 0; i < count; ++i) waiter->StartCoroutine(waiter->Wait(0.1f));
    Frames(10);
  };
  wave(10);  // the first peak: 10 at once
  wave(10);  // and the scheduler's own tables at that size
  ASSERT_EQ(waiter->finished, 20);
  const long long before = bench::Allocations();
  for (int round = 0; round < 5; ++round) wave(12 + round % 3);
  EXPECT_EQ(bench::Allocations() - before, 0) << "12 to 14 at once after a peak of 10";
  EXPECT_EQ(waiter->finished, 20 + 12 + 13 + 14 + 12 + 13);
}

TEST(TweenRecords, AFewMoreTweensThanAtTheFirstPeakAllocateNothing) {
  TweenEngine engine;
  float values[14] = {};
  auto wave = [&](int count) {
    for (int i = 0; i < count; ++i) {
      float& v = values[i];
      engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1f);
    }
    for (int i = 0; i < 4; ++i) engine.Update(0.05f, 0.05f);
  };
  wave(10);
  wave(10);
  const long long before = bench::Allocations();
  for (int round = 0; round < 5; ++round) wave(12 + round % 3);
  EXPECT_EQ(bench::Allocations() - before, 0) << "12 to 14 live after a peak of 10";
  EXPECT_FLOAT_EQ(values[13], 1.0f);
  EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST(OrderedRegistryEntries, ItemsComingAndGoingUnderTheirPeakAllocateNothing) {
  int items[6] = {};
  OrderedRegistry<int> registry;
  registry.Reserve(8);
  // The first peak: three at once.
  for (int i = 0; i < 3; ++i) registry.Add(&items[i]);
  for (int i = 0; i < 3; ++i) registry.Remove(&items[i]);
  const long long before = bench::Allocations();
  for (int round = 0; round < 4; ++round) {
    int* a = &items[(round + 3) % 6];
    int* b = &items[(round + 4) % 6];
    ASSERT_TRUE(registry.Add(a));
    ASSERT_TRUE(registry.Add(b));
    ASSERT_FALSE(registry.Add(a)) << "an entry reused is still known";
    ASSERT_TRUE(registry.Remove(a));
    ASSERT_EQ(registry.Items().size(), 1u);
    ASSERT_EQ(registry.Items()[0], b);
    ASSERT_TRUE(registry.Remove(b));
    EXPECT_FALSE(registry.Contains(a) || registry.Contains(b));
  }
  registry.Add(&items[0]);
  registry.Clear();  // a world reset keeps the entries too
  registry.Add(&items[1]);
  EXPECT_TRUE(registry.Contains(&items[1]) && !registry.Contains(&items[0]));
  EXPECT_EQ(bench::Allocations() - before, 0);
}

}  // namespace
}  // namespace redoubt::testing
