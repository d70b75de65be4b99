#include "app/play.h"

#include <memory>

#include "app/autopilot.h"
#include "platform/engine/content.h"

namespace redoubt::app {

int Play(PlayOptions options, std::ostream& out, std::ostream& err) {
  if (options.runner.dataDir.empty()) options.runner.dataDir = Application::DefaultDataPath();
  Runner runner(out, err);
  if (!runner.Open(options.runner)) return 1;
  // Before the first scene loads, so that the autopilot sees every scene change.
  std::unique_ptr<Autopilot> autopilot;
  if (options.autopilot && !options.runner.view.window)
    autopilot = std::make_unique<Autopilot>(
        AutopilotSettings{options.runner.seed, options.autopilotSkill, options.levels},
        [&runner](std::string_view tag, std::string_view text) { runner.Print(tag, text); });
  if (!runner.LoadFirstScene("")) return 1;
  // A small tolerance: 1/fps is not exact in float, and the last frame must not run twice.
  while (!runner.QuitRequested() && runner.realTime() + 1e-6 < options.seconds) {
    if (autopilot) {
      if (autopilot->Done()) break;
      autopilot->Step();
    }
    runner.Frame();
  }
  std::vector<std::string> lines;
  if (autopilot) lines = autopilot->SummaryLines();
  RunSummary summary = runner.Finish(lines);
  if (options.strict && summary.engineErrors > 0) {
    err << "redoubt: --strict: " << summary.engineErrors << " engine error(s): content that failed to load or names "
        << "what does not exist (see the log above)\n";
    return 1;
  }
  return 0;
}

}  // namespace redoubt::app
