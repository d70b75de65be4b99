#include "session/additive_scene_loader.h"

#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<AdditiveSceneLoader> kAdditiveSceneLoader =
    Reflect<AdditiveSceneLoader>("AdditiveSceneLoader")
        .Field("sceneNameToLoad", &AdditiveSceneLoader::sceneNameToLoad)
        .Field("loadOnStart", &AdditiveSceneLoader::loadOnStart)
        .Method("LoadAdditiveScene", &AdditiveSceneLoader::LoadAdditiveScene)
        .Method("UnloadAdditiveScene", &AdditiveSceneLoader::UnloadAdditiveScene);

namespace {
bool IsLoaded(const std::string& name) {
  const Scene* scene = SceneManager::GetSceneByName(name);
  return scene && scene->isLoaded();
}
}  // namespace

void AdditiveSceneLoader::Start() {
  if (loadOnStart) LoadAdditiveScene();
}

void AdditiveSceneLoader::LoadAdditiveScene() {
  if (sceneNameToLoad.empty() || IsLoaded(sceneNameToLoad)) return;
  // An asynchronous load leaves the scene unloaded for a frame or more; a second call meanwhile
  // would add a second copy of it.
  if (loading_ && !loading_->isDone() && loadingName_ == sceneNameToLoad) return;
  loadingName_ = sceneNameToLoad;
  loading_ = SceneManager::LoadSceneAsync(sceneNameToLoad, LoadSceneMode::Additive);
}

void AdditiveSceneLoader::UnloadAdditiveScene() {
  if (sceneNameToLoad.empty() || !IsLoaded(sceneNameToLoad)) return;
  SceneManager::UnloadSceneAsync(sceneNameToLoad);
}

}  // namespace redoubt
