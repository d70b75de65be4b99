// The per-frame collection policy: the automatic collector off, incremental steps once 8 MiB have
// been allocated since the last drop, generation-0 collections above 128 MiB.

#include "monetisation/policy/garbage_memory_manager.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

using GarbageMemory = PolicyTest;

constexpr int64_t MiB = 1024 * 1024;

void Memory(int64_t bytes) {
  DeviceFacts f = CurrentDeviceFacts();
  f.managedMemory = bytes;
  SetDeviceFacts(f);
}

TEST_F(GarbageMemory, CollectsInStepsAfterGrowthAndAtOnceAboveTheHighWater) {
  const struct {
    int64_t memory;   // in use during the frame
    int steps;        // incremental steps so far
    int collections;  // generation-0 collections so far
    int64_t nextCollectAt;
  } frames[] = {
      {40 * MiB, 1, 0, 0},         // first frame: the collection point is still 0
      {42 * MiB, 2, 0, 0},         // no drop yet, so every frame steps
      {30 * MiB, 2, 0, 38 * MiB},  // a drop sets the point 8 MiB above
      {37 * MiB, 2, 0, 38 * MiB},
      {38 * MiB, 3, 0, 38 * MiB},  // at the point
      {50 * MiB, 4, 0, 38 * MiB},
      {129 * MiB, 4, 1, 38 * MiB},   // above 128 MiB: a full generation-0 collection instead
      {128 * MiB, 4, 1, 136 * MiB},  // a drop to exactly the high water: no collection at all
      {140 * MiB, 4, 2, 136 * MiB},
  };
  GarbageCollector::SetMode(GCMode::Enabled);
  Memory(frames[0].memory);
  auto* gc = GameObject::Create("Memory")->AddComponent<GarbageMemoryManager>();
  const int steps0 = GarbageCollector::incrementalStepCount();
  const int collections0 = GC::CollectionCount(0);
  for (size_t i = 0; i < std::size(frames); ++i) {
    Memory(frames[i].memory);
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_EQ(GarbageCollector::mode(), GCMode::Disabled);
    EXPECT_EQ(GarbageCollector::incrementalStepCount() - steps0, frames[i].steps);
    EXPECT_EQ(GC::CollectionCount(0) - collections0, frames[i].collections);
    EXPECT_EQ(gc->nextCollectAt, frames[i].nextCollectAt);
    EXPECT_EQ(gc->lastFrameMemory, frames[i].memory);
  }
}

TEST_F(GarbageMemory, AFirstFrameAboveTheHighWaterCollectsAtOnceWithoutAStep) {
  Memory(200 * MiB);
  GameObject::Create("Memory")->AddComponent<GarbageMemoryManager>();
  const int steps0 = GarbageCollector::incrementalStepCount();
  const int collections0 = GC::CollectionCount(0);
  Frames(1);
  EXPECT_EQ(GarbageCollector::incrementalStepCount(), steps0);
  EXPECT_EQ(GC::CollectionCount(0), collections0 + 1);
}

}  // namespace
}  // namespace redoubt::testing
