#pragma once
// AimTarget: marks an enemy the camera's aim assistance may keep following while it moves.

#include "platform/engine.h"

namespace redoubt {

class AimTarget : public Component {
 public:
  /// The enemy this target stands for.
  Ref<GameObject> enemy;
  /// That enemy's movement controller (the waypoint AI's `PlayerMovementController`); its bool
  /// field `canfollow` says whether the camera may follow the enemy while it moves.
  Ref<Component> playerMovementController;

  /// The controller is set and its `canfollow` reads true (false for a controller without it).
  bool CanFollow() const;
};

}  // namespace redoubt
