#pragma once
// PlaceholderSplash: the first scene's stand-in until the real start-up flow exists. It shows
// nothing and, once enabled, loads `nextScene` (single) after `delay` seconds of scaled time.

#include <string>

#include "platform/engine.h"

namespace redoubt {

class PlaceholderSplash : public Component {
 public:
  /// Scene loaded when the delay has passed; a name of the build list or of content/scenes/.
  std::string nextScene;
  /// Scaled seconds from enabling to the load; 3 in the shipped splash. 0 or less loads on the next frame.
  float delay = 3.0f;

  /// Starts the countdown (again, when the component is re-enabled).
  void OnEnable() override;
  /// Stops the countdown: a disabled splash moves nowhere.
  void OnDisable() override;
  /// Loads `nextScene` at the end of this frame; an unknown scene is logged by the scene manager.
  void LoadNext();
};

}  // namespace redoubt
