#include "app/render_command.h"

#include <ostream>

#include "app/temporary_folder.h"
#include "platform/render/frame_renderer.h"
#include "session/game_manager.h"
#include "session/game_progress.h"
#include "session/level_manager.h"

namespace redoubt::app {
namespace {

// A level scene starts the level the stored progress names (GameManager::Start, on the first
// frame); on fresh data that is the campaign's first level, which lives in one scene only. The
// progress is pointed, before that first frame, at the level `wanted` names, or (on fresh data)
// at the scene's first level when the stored one is elsewhere, so that the picture shows a level
// being played, not the scene's empty layout. What the player's own data (`--data`) stored is
// noted in `restore` and put back after the picture.
struct StoredIndices {
  bool changed = false;
  int location = 0, region = 0, level = 0;
};

bool PointProgressAtALevel(const std::string& wanted, bool freshData, const std::string& scene, StoredIndices& restore,
                           std::ostream& out, std::ostream& err) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->IsTesting) {
    if (wanted.empty()) return true;
    err << "redoubt: --level " << wanted << ": " << scene << " is not a level scene\n";
    return false;
  }
  if (wanted.empty() && gm->StoredLevel()) return true;
  std::string names;
  for (size_t l = 0; l < gm->locations.size(); ++l)
    for (size_t r = 0; r < gm->locations[l].regions.size(); ++r) {
      const auto& levels = gm->locations[l].regions[r].levels;
      for (size_t v = 0; v < levels.size(); ++v) {
        const LevelManager* level = levels[v].levelObject.get();
        if (!level) continue;
        const std::string& name = level->gameObject()->name();
        names += (names.empty() ? "" : ", ") + name;
        if (!wanted.empty() && name != wanted) continue;
        if (wanted.empty() && !freshData) {
          out << "note: the stored progress names a level of another scene than " << scene
              << "; the picture shows no level being played (--level picks one)\n";
          return true;
        }
        if (!freshData) {
          restore = {true, GameProgress::CurrentLocationIndex(), GameProgress::CurrentRegionIndex(),
                     GameProgress::CurrentLevelIndex()};
        }
        GameProgress::SetCurrentLocationIndex(static_cast<int>(l));
        GameProgress::SetCurrentRegionIndex(static_cast<int>(r));
        GameProgress::SetCurrentLevelIndex(static_cast<int>(v));
        return true;
      }
    }
  if (wanted.empty()) return true;
  err << "redoubt: --level " << wanted << ": " << scene << " holds no such level"
      << (names.empty() ? std::string() : " (it holds " + names + ")") << "\n";
  return false;
}

}  // namespace

int Render(RenderOptions options, std::ostream& out, std::ostream& err) {
  // Made before the runner and removed after it, so that the final save has somewhere to go.
  TemporaryFolder temporary("render");
  if (options.runner.dataDir.empty()) {
    std::string error;
    if (!temporary.Create(error)) {
      err << "redoubt: " << error << "\n";
      return 1;
    }
    options.runner.dataDir = temporary.path();
  }

  // The picture is drawn once, at the end: the run itself records nothing.
  const ViewSettings view = options.runner.view;
  options.runner.view = {};
  Runner runner(out, err);
  if (!runner.Open(options.runner) || !runner.LoadFirstScene(options.scene)) return 1;
  StoredIndices restore;
  if (!PointProgressAtALevel(options.level, !temporary.path().empty(), options.scene, restore, out, err)) {
    runner.Finish({"no picture written"});
    return 1;
  }
  while (!runner.QuitRequested() && !runner.Interrupted() && runner.realTime() + 1e-6 < options.at) runner.Frame();

  if (const int signal = runner.Interrupted()) {
    runner.Finish({"no picture written"});
    return 128 + signal;
  }
  render::RenderSettings look;
  look.follow = view.follow;
  look.pixelsPerMetre = view.pixelsPerMetre;
  look.debugOverlay = view.debugOverlay;
  render::FrameRenderer renderer(look);
  renderer.Draw();
  std::string error;
  const bool written = renderer.WritePng(options.outPath, &error);
  if (restore.changed) {
    GameProgress::SetCurrentLocationIndex(restore.location);
    GameProgress::SetCurrentRegionIndex(restore.region);
    GameProgress::SetCurrentLevelIndex(restore.level);
  }
  if (!written) runner.PrintError("error", error);
  runner.Finish({written ? "picture: " + options.outPath : "no picture written"});
  return written ? 0 : 1;
}

}  // namespace redoubt::app
