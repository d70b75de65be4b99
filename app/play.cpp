#include "app/play.h"

#include "platform/engine/content.h"

namespace redoubt::app {

int Play(PlayOptions options, std::ostream& out, std::ostream& err) {
  if (options.runner.dataDir.empty()) options.runner.dataDir = Application::DefaultDataPath();
  Runner runner(out, err);
  if (!runner.Open(options.runner) || !runner.LoadFirstScene("")) return 1;
  // A small tolerance: 1/fps is not exact in float, and the last frame must not run twice.
  while (!runner.QuitRequested() && runner.realTime() + 1e-6 < options.seconds) runner.Frame();
  runner.Finish();
  return 0;
}

}  // namespace redoubt::app
