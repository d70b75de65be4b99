#pragma once
// AdditiveSceneLoader: adds one scene beside the loaded ones (asynchronously) and takes it away.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"

namespace redoubt {

class AdditiveSceneLoader : public Component {
 public:
  /// The scene to add; empty adds nothing.
  std::string sceneNameToLoad;
  /// Add it before the first frame.
  bool loadOnStart = true;

  void Start() override;
  /// Adds `sceneNameToLoad` asynchronously unless it is loaded or already on its way: a scene is
  /// never added twice.
  void LoadAdditiveScene();
  /// Unloads it asynchronously when it is loaded.
  void UnloadAdditiveScene();

 private:
  std::shared_ptr<AsyncOperation> loading_;  // the load asked for and not yet done
  std::string loadingName_;
};

}  // namespace redoubt
