#pragma once
// One headless `redoubt play --levels 1 --seed 1` inside a benchmark, timed: what it printed, the
// simulated seconds its summary reports, and the wall and CPU seconds it took (CPU of every thread
// of the process).

#include <chrono>
#include <ctime>
#include <sstream>
#include <string>

#include "app/play.h"

namespace redoubt::bench {

struct PlayRun {
  std::string printed;
  double simulated = 0;  ///< seconds, from the summary line ("summary: N frames, S s simulated, ...")
  double wall = 0;
  double cpu = 0;
};

/// Plays one level from the stored progress in `dataDir` with the content of `contentDir`.
inline PlayRun PlayOneLevel(const std::string& dataDir, const std::string& contentDir) {
  app::PlayOptions options;
  options.runner.dataDir = dataDir;
  options.runner.contentDir = contentDir;
  options.runner.seed = 1;
  options.levels = 1;
  options.seconds = 900;
  std::ostringstream out, err;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t startCpu = std::clock();
  app::Play(options, out, err);
  PlayRun run;
  run.cpu = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.printed = out.str();
  const size_t at = run.printed.find(" frames, ");
  run.simulated = at == std::string::npos ? 0.0 : std::stod(run.printed.substr(at + 9));
  return run;
}

}  // namespace redoubt::bench
