#include "monetisation/policy/garbage_memory_manager.h"

#include "platform/engine/io/device.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {
const TypeRegistration<GarbageMemoryManager> kGarbageMemoryManager =
    Reflect<GarbageMemoryManager>("GarbageMemoryManager")
        .Field("lastFrameMemory", &GarbageMemoryManager::lastFrameMemory)
        .Field("nextCollectAt", &GarbageMemoryManager::nextCollectAt);
}  // namespace

void GarbageMemoryManager::Start() { GarbageCollector::SetMode(GCMode::Disabled); }

void GarbageMemoryManager::Update() {
  const int64_t m = GC::GetTotalMemory(false);
  if (m < lastFrameMemory) nextCollectAt = m + kCollectAfterAllocating;
  if (m > kHighWater) {
    GC::Collect(0);
  } else if (m >= nextCollectAt) {
    // The step's budget is the time slice itself, in nanoseconds as the collector takes it.
    GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds());
  }
  lastFrameMemory = m;
}

}  // namespace redoubt
