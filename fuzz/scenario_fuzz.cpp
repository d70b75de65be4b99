// Scenario files from arbitrary bytes: a scenario the runner can run, or a clear error naming the
// file, never a crash.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt::app;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Scenario scenario;
  std::string error;
  if (ParseScenario(text, "scenario.json", scenario, error)) {
    // What was accepted runs: a finite duration, a frame rate, steps at finite times.
    if (!(std::isfinite(scenario.seconds) && scenario.seconds >= 0) || scenario.fps <= 0) __builtin_trap();
    for (auto& [key, value] : scenario.prefFloats)
      if (!std::isfinite(value)) __builtin_trap();
    for (auto& step : scenario.steps)
      if (!(std::isfinite(step.at) && step.at >= 0)) __builtin_trap();
  } else if (error.rfind("scenario.json", 0) != 0) {
    __builtin_trap();  // a refusal names the file
  }
  return 0;
}
