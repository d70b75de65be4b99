#pragma once
// InputBlocker: the on-screen elements (buttons, joysticks, panels) under which a touch is meant for
// the UI and never aims or fires.

#include <vector>

#include "platform/engine.h"
#include "platform/engine/io/ui.h"

namespace redoubt {

class InputBlocker : public Component {
 public:
  /// The live blocker; set when it is created, none once it is destroyed.
  static inline Ref<InputBlocker> instance;

  /// Scene-set: graphics whose objects block the player's aim and fire.
  std::vector<Ref<Graphic>> blockingUIElements;

  /// False without a blocker or without an active event system. Otherwise the UI is ray-cast at
  /// the mouse position and then at every touch: true as soon as a hit object carries a graphic
  /// of `blockingUIElements`. Allocates nothing once warm.
  static bool IsInputBlocked();

  void Awake() override;

 private:
  bool Blocks(const std::vector<RaycastResult>& hits) const;
};

}  // namespace redoubt
