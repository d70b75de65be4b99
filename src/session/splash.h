#pragma once
// Splash: the first scene's loader. It decides where the game starts: straight into the tutorial's
// level scene on a fresh install (and whenever the stored progress is in tutorial mode), otherwise
// the scene named in `Name` (the menu).

#include <string>

#include "platform/engine/component.h"

namespace redoubt {

class Splash : public Component {
 public:
  /// Scaled seconds from the first frame to the load.
  float delay = 3.0f;
  /// The scene loaded outside tutorial mode ("Main Menu Night" in the shipped first scene); in
  /// tutorial mode it is overwritten with the tutorial scene's name.
  std::string Name;

  /// Asks for 60 frames per second and schedules LoadScene after `delay`.
  void Start() override;
  /// In tutorial mode (GameProgress::Tutorial() <= 0) loads "Desert_" + (CurrentLevelIndex + 1),
  /// else `Name`, as the only scene. When the tutorial scene does not exist (a stored level index
  /// past the tutorial's scenes) it warns and loads `Name`, so the game never stays on the splash.
  void LoadScene();
};

}  // namespace redoubt
