/*
 * Holds the one clock and answers reads of it, narrowing its double totals to float on the way
 * out. clock() returns a mutable reference, so a caller can change any field directly, past the
 * clamps in the setters.
 */
#include "platform/engine/time.h"

#include <algorithm>

namespace redoubt {
namespace {
Clock gClock;
}

namespace Time {
Clock& clock() { return gClock; }
float time() { return static_cast<float>(gClock.inFixedTimeStep ? gClock.fixedTime : gClock.time); }
float unscaledTime() { return static_cast<float>(gClock.unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(gClock.unscaledTime); }
float deltaTime() { return gClock.inFixedTimeStep ? gClock.fixedDeltaTime : gClock.deltaTime; }
float unscaledDeltaTime() { return gClock.unscaledDeltaTime; }
float fixedDeltaTime() { return gClock.fixedDeltaTime; }
// std::max returns its first argument when the comparison fails, so NaN becomes 0 just as
// negatives do.
void SetFixedDeltaTime(float seconds) { gClock.fixedDeltaTime = std::max(0.0f, seconds); }
float fixedTime() { return static_cast<float>(gClock.fixedTime); }
float timeScale() { return gClock.timeScale; }
void SetTimeScale(float scale) { gClock.timeScale = std::max(0.0f, scale); }
int64_t frameCount() { return gClock.frameCount; }
bool inFixedTimeStep() { return gClock.inFixedTimeStep; }
}  // namespace Time

namespace Application {
int targetFrameRate() { return gClock.targetFrameRate; }
void SetTargetFrameRate(int fps) { gClock.targetFrameRate = fps; }
}  // namespace Application

}  // namespace redoubt
