/*
 * Keeps the line's points in one vector whose size is the point count, and bounds each index and
 * count before using it.
 */
#include "platform/engine/animation/rendering_line.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace redoubt {

void LineRenderer::SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    EngineLog::Warning("LineRenderer on " + name() + ": point index " + std::to_string(index) + " is out of range (" +
                       std::to_string(positionCount()) + " points)");
    return;
  }
  positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3{};
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
  // A null source or negative count gives an empty range, which clears the line.
  if (!points || count < 0) count = 0;
  positions_.assign(points, points + count);
}

int LineRenderer::GetPositions(Vector3* out, int capacity) const {
  // The smaller of room and points decides: capacity 10 with 4 points copies 4. A negative
  // capacity counts as 0, and a null out returns 0.
  const int n = std::min(capacity > 0 ? capacity : 0, positionCount());
  if (out) std::copy(positions_.begin(), positions_.begin() + n, out);
  return out ? n : 0;
}

// Registered with Renderer (rendering_renderer.cpp): a base must be registered before its derived types.

}  // namespace redoubt
