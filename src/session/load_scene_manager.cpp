/*
 * Swaps to another scene after a wait: Start arms a delayed call to LoadScene, which reads
 * sceneName only when it runs, so a change during the wait counts.
 */
#include "session/load_scene_manager.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"

namespace redoubt {

static const TypeRegistration<LoadSceneManager> kLoadSceneManager =
    Reflect<LoadSceneManager>("LoadSceneManager")
        .Field("delay", &LoadSceneManager::delay)
        .Field("sceneName", &LoadSceneManager::sceneName)
        .Method("LoadScene", &LoadSceneManager::LoadScene);

void LoadSceneManager::Start() { Invoke("LoadScene", delay); }

void LoadSceneManager::LoadScene() { SceneManager::LoadScene(sceneName, LoadSceneMode::Single); }

}  // namespace redoubt
