#include "app/level_check.h"

#include <ostream>

#include "app/level_check_rules.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace redoubt::app {

namespace {

bool IsPath(const std::string& scene) {
  return scene.find('/') != std::string::npos ||
         (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0);
}

// The world is shared by the whole process: a check leaves it as empty as it found it, whatever
// the scene did while it woke.
struct FreshWorld {
  FreshWorld() { World::Reset(); }
  ~FreshWorld() { World::Reset(); }
};

std::vector<LevelProblem> CheckLoaded(level_check::Findings& findings) {
  const level_check::SceneLevels levels = level_check::FindLevels();
  level_check::CheckCatalogue(findings, levels);
  for (const LevelManager* level : levels.levels) {
    level_check::CheckWaves(findings, *level);
    level_check::CheckPatrols(findings, *level);
    level_check::CheckAmmunition(findings, *level);
  }
  level_check::CheckNavigation(findings, levels);
  level_check::CheckCamera(findings, levels);
  level_check::CheckSight(findings, levels);
  return std::move(findings.problems());
}

}  // namespace

std::vector<LevelProblem> CheckLevelScene(const std::string& scene) {
  FreshWorld world;
  std::string file = IsPath(scene) ? scene : Content::Path("scenes/" + scene + ".json");
  std::string name = scene;
  if (IsPath(scene)) {
    const size_t slash = scene.find_last_of('/');
    name = scene.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
  } else if (!Content::IsPlainName(scene)) {
    return {{scene, "", "not a scene name"}};
  }

  level_check::Findings findings(name);
  std::string text, error;
  if (!Content::ReadFile(file, text, &error)) return {{name, "", error}};

  // The scene's own lines while it loads and wakes are not the checker's output: what matters of
  // them (missing references and templates) comes back as load errors.
  std::vector<std::string> loadErrors;
  {
    LogCapture quiet;
    LogSink previous = LogSinks::SetConsole({});
    SceneManager::LoadSceneFromText(text, file, LoadSceneMode::Single, &loadErrors);
    LogSinks::SetConsole(previous);
  }
  for (std::string& e : loadErrors) findings.Report("", std::move(e));
  Scene* loaded = SceneManager::GetActiveScene();
  if (!loaded) return std::move(findings.problems());
  // The scene's own name (a file may give it one of its own) is the one the catalogue must use.
  level_check::Findings named(loaded->name());
  for (LevelProblem& p : findings.problems()) named.Report(std::move(p.object), std::move(p.message));
  return CheckLoaded(named);
}

int LevelCheck(const LevelCheckOptions& options, std::ostream& out, std::ostream& err) {
  if (options.scenes.empty()) {
    err << "redoubt level check: name at least one scene\n";
    return 2;
  }
  if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
  int failed = 0;
  for (const std::string& scene : options.scenes) {
    const std::vector<LevelProblem> problems = CheckLevelScene(scene);
    std::string name = problems.empty() ? scene : problems.front().scene;
    for (const LevelProblem& p : problems)
      out << p.scene << ": " << (p.object.empty() ? "" : p.object + ": ") << p.message << "\n";
    if (problems.empty()) {
      out << name << ": ok\n";
    } else {
      ++failed;
      out << name << ": " << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    }
  }
  return failed ? 1 : 0;
}

}  // namespace redoubt::app
