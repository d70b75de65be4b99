#pragma once
// LoadSceneManager: loads one scene, as the only scene, a fixed time after its first frame.

#include <string>

#include "platform/engine/component.h"

namespace redoubt {

class LoadSceneManager : public Component {
 public:
  /// Scaled seconds from the first frame to the load.
  float delay = 3.0f;
  /// The scene to load; the scene sets it (the menu scene is "Main Menu Night").
  std::string sceneName = "MainMenu";

  /// Schedules LoadScene after `delay`.
  void Start() override;
  /// Loads `sceneName` as the only scene; an unknown name is logged by the scene manager.
  void LoadScene();
};

}  // namespace redoubt
