/*
 * Restarts the active scene by loading it again under its own name; without an active scene the
 * call does nothing.
 */
#include "session/reload.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"

namespace redoubt {

static const TypeRegistration<Reload> kReload = Reflect<Reload>("Reload").Method("ReloadLevel", &Reload::ReloadLevel);

void Reload::ReloadLevel() {
  if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->name(), LoadSceneMode::Single);
}

}  // namespace redoubt
