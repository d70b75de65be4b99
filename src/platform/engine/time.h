#pragma once
// Time as the game reads it. Scaled time stops when the time scale is 0; real (unscaled) time goes on.
// Headless runs advance a fixed real frame time (1/60 s by default); a window run follows the clock.

#include <cstdint>

namespace redoubt {

/// The clock the loop advances. One per engine; `Time` reads the current engine's clock.
struct Clock {
  double time = 0;                 ///< scaled seconds since start, as of this frame
  double unscaledTime = 0;         ///< real seconds since start, as of this frame
  float deltaTime = 0;             ///< scaled seconds of this frame (inside a fixed step: the fixed step)
  float unscaledDeltaTime = 0;     ///< real seconds of this frame
  float timeScale = 1;             ///< >= 0
  float fixedDeltaTime = 0.02f;    ///< scaled seconds per fixed step; 0 runs none
  double fixedTime = 0;            ///< scaled time of the last fixed step
  float maximumDeltaTime = 1.0f / 3.0f;  ///< cap on scaled time fed to fixed steps in one frame
  double fixedAccumulator = 0;
  int64_t frameCount = 0;          ///< frames begun since start
  bool inFixedTimeStep = false;
  int targetFrameRate = -1;        ///< a setting the game may write; headless runs ignore it
};

namespace Time {
float time();
float unscaledTime();
float realtimeSinceStartup();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float fixedTime();
float timeScale();
/// Negative values are clamped to 0.
void SetTimeScale(float scale);
int64_t frameCount();
bool inFixedTimeStep();
/// The clock of the running engine (tests and the loop).
Clock& clock();
}  // namespace Time

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Application

}  // namespace redoubt
