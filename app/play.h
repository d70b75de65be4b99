#pragma once
// `redoubt play`: starts from scene 0 of the build list, as the app does on a phone, and runs
// headless until `seconds` of real (unscaled) time have passed — so a paused game still ends — or
// until the game asks to quit. Preferences come from, and go back to, the data folder, so a second
// run with the same folder continues where the first stopped. Headless, the autopilot plays (seeded
// with the run's seed); in a window the person in front of it does, or the autopilot when asked.
// Whoever plays, the match report (match_report.h) prints what happens.

#include <iosfwd>

#include "app/runner.h"

namespace redoubt::app {

struct PlayOptions {
  /// `runner.dataDir` empty: Application::DefaultDataPath() ($XDG_DATA_HOME/redoubt, else
  /// ~/.local/share/redoubt).
  RunnerSettings runner;
  /// Real seconds to run; 600 by default. 0 loads the first scene and stops.
  double seconds = 600;
  /// Headless runs are played by the autopilot (autopilot.h) unless this is false.
  bool autopilot = true;
  /// A window is played by the person in front of it, or by the autopilot (at the wall clock) when
  /// this is true.
  bool autopilotInWindow = false;
  float autopilotSkill = 0.6f;
  /// Stop after this many completed levels (claimed by the autopilot; win screens shown when a
  /// person plays); 0 runs for `seconds`.
  int levels = 0;
};

/// Runs the game; prints the log and the summary on `out`. Returns 0 after a run, whatever the game
/// logged; 1 on a start-up failure (reason on `err`) and after the game asked for a scene the build
/// lacks; 128 + the signal when SIGINT or SIGTERM ended it (130, 143).
int Play(PlayOptions options, std::ostream& out, std::ostream& err);

}  // namespace redoubt::app
