#pragma once
// GarbageMemoryManager: keeps collection pauses out of gameplay. Before its first frame it switches
// the automatic collector off; then every frame, with m the managed memory in use:
//   - a drop in memory (m below last frame's) sets the next collection point 8 MiB above m;
//   - above 128 MiB a generation-0 collection runs at once;
//   - otherwise, from the collection point on, one incremental step runs each frame within the
//     engine's incremental time slice.
// With the collection point still 0, the first frame always runs an incremental step (unless
// memory is above 128 MiB).

#include <cstdint>

#include "platform/engine/component.h"

namespace redoubt {

class GarbageMemoryManager : public Component {
 public:
  static constexpr int64_t kCollectAfterAllocating = 8 * 1024 * 1024;
  static constexpr int64_t kHighWater = 128 * 1024 * 1024;

  /// Bytes in use at the last frame, and the point from which incremental steps run.
  int64_t lastFrameMemory = 0;
  int64_t nextCollectAt = 0;

  void Start() override;
  void Update() override;
};

}  // namespace redoubt
