#pragma once
// PlayerActions: what the human player's side announces to the enemies. The player's weapon raises
// `OnPlayerFired` every time it fires; patrolling enemies listen to it to join the fight.

#include "platform/engine/events.h"

namespace redoubt {

class PlayerActions {
 public:
  /// Raised once per shot of the human player. Listeners must remove themselves when they go away.
  static inline Event<> OnPlayerFired;
};

}  // namespace redoubt
