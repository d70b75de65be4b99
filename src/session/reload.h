#pragma once
// Reload: a button's way to start the current scene over.

#include "platform/engine/component.h"

namespace redoubt {

class Reload : public Component {
 public:
  /// Loads the active scene again, as the only scene, at the end of the frame.
  void ReloadLevel();
};

}  // namespace redoubt
