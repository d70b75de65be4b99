#pragma once
// `redoubt run SCENARIO.json`: loads the scenario's scene (after presetting its preferences), runs
// headless for its `seconds` and carries out its steps (see scenario.h), writing each to the trace:
//   {"kind": "call", "step": i, "object", "component", "method", "arg", "ok", "result" (when the method returns one)}
//   {"kind": "read", "step": i, "object", "component", "field", "value"}
//   {"kind": "set",  "step": i, "object", "component", "field", "value", "ok"}
//   {"kind": "error", "step": i, "text": "..."}
// A step that fails (unknown object, component, method or field; an argument or value that does
// not fit) writes an error record, a line on `err`, and makes the run end with exit code 1; a
// failed call or set also writes its own record with "ok": false. The steps the run never reached
// because the game quit first are errors too.

#include <iosfwd>
#include <string>

#include "app/runner.h"
#include "app/scenario.h"

namespace redoubt::app {

struct RunOptions {
  std::string dataDir;     ///< empty: a fresh temporary folder, removed at the end
  std::string contentDir;  ///< empty: the engine's content root
  std::string servicesFile;  ///< empty: content/services.json when it exists
  std::string tracePath;   ///< empty: no trace (the steps still print on `out`)
  bool verbose = false;
  ViewSettings view;  ///< frames to PNG and the window (runner.h)
};

/// Exit codes of `redoubt run`.
enum RunExit : int { kRunOk = 0, kRunFailed = 1, kRunMalformed = 2 };

/// Loads and runs the scenario file. kRunMalformed (before running anything) when the file is
/// unreadable or malformed, kRunFailed on a start-up failure, a failed step or an engine error (a scene, template or
/// content file that failed to load, see LogSinks::EngineErrorCount), kRunOk otherwise.
int RunScenarioFile(const std::string& path, const RunOptions& options, std::ostream& out, std::ostream& err);
/// Runs a parsed scenario.
int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace redoubt::app
