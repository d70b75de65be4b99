#pragma once
// PlayerActions: what the human player's side announces to the enemies. Every shot of the human
// player's weapon (a kit gun marked as the player's) raises `OnPlayerFired`; patrolling enemies
// listen to it to join the fight. The kit's own notice of the player's shots is forwarded here
// for as long as the program runs (player_actions.cpp), so the level scene wires nothing for it.

#include "platform/engine/events.h"

namespace redoubt {

class PlayerActions {
 public:
  /// Raised once per shot of the human player. Listeners must remove themselves when they go away.
  static inline Event<> OnPlayerFired;
};

}  // namespace redoubt
