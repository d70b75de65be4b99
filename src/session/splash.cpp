#include "session/splash.h"

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "session/game_progress.h"
#include "session/scene_names.h"
#include "platform/engine/saturating.h"

namespace redoubt {

static const TypeRegistration<Splash> kSplash = Reflect<Splash>("Splash")
                                                    .Field("delay", &Splash::delay)
                                                    .Field("Name", &Splash::Name)
                                                    .Method("LoadScene", &Splash::LoadScene);

void Splash::Start() {
  Application::SetTargetFrameRate(60);
  Invoke("LoadScene", delay);
}

void Splash::LoadScene() {
  // The tutorial's way in names the first location's scenes only: a player who completed the first
  // level of a later location (which also sets tutorial mode) would be sent to a Desert scene that
  // holds no level of that location, and stand in it for ever. The menu's map takes them on instead.
  if (GameProgress::IsTutorialMode() && GameProgress::CurrentLocationIndex() == 0) {
    std::string tutorial = "Desert_" + std::to_string(SaturatingAdd(GameProgress::CurrentLevelIndex(), 1));
    if (SceneIsAvailable(tutorial)) {
      Name = std::move(tutorial);
    } else {
      // The stored level index is not checked against the levels that exist; a splash that asks
      // for a missing scene would stay on screen for ever.
      Debug::LogWarning("Splash: the tutorial scene '" + tutorial + "' does not exist; loading '" + Name +
                        "' instead.");
    }
  }
  SceneManager::LoadScene(Name, LoadSceneMode::Single);
}

}  // namespace redoubt
