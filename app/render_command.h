#pragma once
// `redoubt render SCENE --at SECONDS --out FILE.png`: loads the scene, runs it headless for
// `at` real seconds (frames of 1/fps) and writes one picture of it: the world view with the UI over
// it, as `--record` draws them. Preferences come from `--data` when given, else from a fresh
// temporary folder removed at the end, so that a picture never depends on the player's own data.
// A level scene shows a level being played: the one `--level` names, else the stored one, else (on
// fresh data) the scene's first. A level named on the player's own data is played for the picture
// only: the stored progress is put back before the run saves.

#include <iosfwd>
#include <string>

#include "app/runner.h"

namespace redoubt::app {

struct RenderOptions {
  std::string scene;      ///< name of a scene of content/scenes/
  double at = 0;          ///< real seconds to run before the picture, >= 0
  std::string outPath;    ///< the PNG to write
  std::string level;      ///< name of a level object of the scene to play; empty: the stored one
  RunnerSettings runner;  ///< dataDir empty: a temporary folder
};

/// 0 when the picture was written; 1 on a start-up failure, a `level` the scene does not hold, or
/// when the file cannot be written.
int Render(RenderOptions options, std::ostream& out, std::ostream& err);

}  // namespace redoubt::app
