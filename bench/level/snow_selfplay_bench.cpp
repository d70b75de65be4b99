// The heaviest Snow level played whole by the autopilot, headless and drawing nothing, as
// `redoubt play --levels 1` plays it on data that stands at Snow_5 (eleven enemies in three waves,
// waypoint enemies and graph-AI soldiers): the splash, the menu and its map, the level to its win
// screen and back to the menu. The process is pinned to the core it starts on, so that the
// navigation mesh's build threads share it with the game: one core does everything.
//
// Goal: at least 200 times real time on one core. Counters: speed (simulated seconds per wall
// second on that core), speed_cpu (per CPU second of the process: the figure without the other
// programs a loaded machine runs on the same core), sim_s (simulated seconds of a run), completed
// (share of runs that completed Snow_5).

#include <benchmark/benchmark.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play_run.h"

namespace redoubt::app {
namespace {

constexpr const char* kLevel = "Snow_5";

// A fresh data folder whose progress stands where every level before Snow_5 has been completed:
// the map offers Snow_5, the fifth level of the second location.
std::string DataFolder() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "redoubt_snow_selfplay_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream prefs(dir / "prefs.json");
  prefs << R"({"version": 1, "ints": {)";
  for (int region = 0; region < 2; ++region)
    for (int level = 0; level < 5; ++level) prefs << "\"Location0_region_" << region << "_level_" << level << "\": 1, ";
  for (int level = 0; level < 4; ++level) prefs << "\"Location1_region_0_level_" << level << "\": 1, ";
  prefs << R"("CurrentLocationIndex": 1, "CurrentRegionIndex": 0, "CurrentLevelIndex": 4, "Tutorial": 1}, )"
        << R"("floats": {}, "strings": {}})";
  return dir.string();
}

bool PinToThisCore() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return sched_setaffinity(0, sizeof one, &one) == 0;
}

void SnowSelfPlay(benchmark::State& state) {
  if (!PinToThisCore()) {
    state.SkipWithError("could not pin the process to one core");
    return;
  }
  double simulated = 0, wall = 0, cpu = 0;
  int completed = 0;
  const std::string report = std::string("match  level ") + kLevel + ": ";
  for (auto _ : state) {
    const bench::PlayRun run = bench::PlayOneLevel(DataFolder(), REDOUBT_BENCH_CONTENT);
    cpu += run.cpu;
    wall += run.wall;
    simulated += run.simulated;
    if (run.printed.find(report) != std::string::npos) ++completed;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["speed"] = wall > 0 ? simulated / wall : 0;
  state.counters["speed_cpu"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["sim_s"] = simulated / runs;
  state.counters["completed"] = static_cast<double>(completed) / runs;
}
BENCHMARK(SnowSelfPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace redoubt::app
