#include "app/play.h"

#include <memory>

#include "app/autopilot.h"
#include "app/match_report.h"
#include "platform/engine/content.h"

namespace redoubt::app {

int Play(PlayOptions options, std::ostream& out, std::ostream& err) {
  if (options.runner.dataDir.empty()) options.runner.dataDir = Application::DefaultDataPath();
  const bool window = options.runner.view.window;
  Runner runner(out, err);
  if (!runner.Open(options.runner)) return 1;
  auto print = [&runner](std::string_view tag, std::string_view text) { runner.Print(tag, text); };
  // Before the first scene loads, so that the autopilot and the report see every scene change.
  std::unique_ptr<Autopilot> autopilot;
  std::unique_ptr<MatchReport> report;
  if (window ? options.autopilotInWindow : options.autopilot)
    autopilot = std::make_unique<Autopilot>(
        AutopilotSettings{options.runner.seed, options.autopilotSkill, options.levels}, print);
  else
    report = std::make_unique<MatchReport>(print);
  if (!runner.LoadFirstScene("")) return 1;
  // A small tolerance: 1/fps is not exact in float, and the last frame must not run twice.
  while (!runner.QuitRequested() && !runner.Interrupted() && runner.realTime() + 1e-6 < options.seconds) {
    // Headless, a missing scene ends the run: nothing more can happen. A person at the window reads
    // the notice and closes it.
    if (!runner.missingScene().empty() && !window) break;
    if (autopilot) {
      if (autopilot->Done()) break;
      autopilot->Step();
    } else {
      report->Update();
      if (options.levels > 0 && report->completions() >= options.levels) break;
    }
    runner.Frame();
  }
  std::vector<std::string> lines;
  if (autopilot) lines = autopilot->SummaryLines();
  if (report) lines.push_back("played: " + report->Totals());
  const RunSummary summary = runner.Finish(lines);
  if (summary.interruptedBy) return 128 + summary.interruptedBy;
  return summary.missingScene.empty() ? 0 : 1;
}

}  // namespace redoubt::app
