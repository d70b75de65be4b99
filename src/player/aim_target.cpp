#include "player/aim_target.h"

namespace redoubt {

bool AimTarget::CanFollow() const {
  Component* controller = playerMovementController.get();
  if (!controller) return false;
  // By name: the movement controller belongs to the enemy side, which builds on the player's.
  const Variant value = ReadField(controller, "canfollow");
  const bool* follow = value.as<bool>();
  return follow && *follow;
}

static const TypeRegistration<AimTarget> kAimTargetType =
    Reflect<AimTarget>("AimTarget").Field("enemy", &AimTarget::enemy).Field("playerMovementController", &AimTarget::playerMovementController);

}  // namespace redoubt
