#include "app/placeholder_splash.h"

namespace redoubt {

static const TypeRegistration<PlaceholderSplash> kPlaceholderSplash =
    Reflect<PlaceholderSplash>("PlaceholderSplash")
        .Field("nextScene", &PlaceholderSplash::nextScene)
        .Field("delay", &PlaceholderSplash::delay)
        .Method("LoadNext", &PlaceholderSplash::LoadNext);

void PlaceholderSplash::OnEnable() {
  // A delayed call counts scaled time from here; it outlives disabling and deactivation, which is
  // why OnDisable cancels it and a re-enabled splash starts counting afresh.
  CancelInvoke("LoadNext");
  Invoke("LoadNext", delay);
}

void PlaceholderSplash::OnDisable() { CancelInvoke("LoadNext"); }

void PlaceholderSplash::LoadNext() {
  if (nextScene.empty()) {
    Debug::LogWarning("PlaceholderSplash on " + gameObject()->name() + " has no nextScene to load");
    return;
  }
  SceneManager::LoadScene(nextScene);
}

}  // namespace redoubt
