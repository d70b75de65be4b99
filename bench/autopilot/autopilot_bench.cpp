// A whole level played by the autopilot, headless and drawing nothing: from the first scene on
// fresh data through the splash to the completed level, as `redoubt play --levels 1` runs it. The
// counter `speed` is simulated (real-clock) seconds per wall-clock second; `speed_one_core` divides by
// the CPU time of every thread of the process instead (the navigation mesh builds on two threads), so
// it is the figure for one core whatever else runs on the machine. The goal is at least 200.
// The argument picks the level: 0 is Desert_1 (the tutorial start, two waves), 1 is Desert_2 (four
// waves, reached with stored progress at level index 1).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play_run.h"

namespace redoubt::app {
namespace {

// A fresh data folder whose stored progress starts the run at `levelIndex` of the first region.
std::string DataFolder(int levelIndex) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "redoubt_autopilot_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (levelIndex > 0) {
    std::ofstream(dir / "prefs.json") << R"({"version": 1, "ints": {"CurrentLevelIndex": )" << levelIndex
                                      << R"(, "CurrentLocationIndex": 0, "CurrentRegionIndex": 0, "Tutorial": 0}, "floats": {}, "strings": {}})";
  }
  return dir.string();
}

void WholeLevel(benchmark::State& state) {
  const int levelIndex = static_cast<int>(state.range(0));
  double simulated = 0, wall = 0, cpu = 0;
  int completed = 0;
  for (auto _ : state) {
    const bench::PlayRun run = bench::PlayOneLevel(DataFolder(levelIndex), REDOUBT_BENCH_CONTENT);
    cpu += run.cpu;
    wall += run.wall;
    simulated += run.simulated;
    if (run.printed.find("1 levels completed") != std::string::npos) ++completed;
  }
  state.counters["speed"] = wall > 0 ? simulated / wall : 0;
  state.counters["speed_one_core"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["completed"] = static_cast<double>(completed) / static_cast<double>(state.iterations());
}
BENCHMARK(WholeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace redoubt::app
