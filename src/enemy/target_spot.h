#pragma once
// TargetSpot: a combat spot of a level that one waypoint-AI enemy at a time walks to and holds.
// Its transform gives the position and (with IsUseMyRotation) the facing an enemy takes there; its
// flags say which cover pose fits it. Reservations are kept by AIWaypointsManager.

#include "platform/engine.h"

namespace redoubt {

class TargetSpot : public Component {
 public:
  /// Held by an enemy (set through the manager or SetSpotReserved).
  bool isSpotReserved = false;
  /// The spot is behind high cover (else low cover).
  bool IsHighCover = false;
  /// High cover is taken on its left side (else its right).
  bool IsLeftCover = false;
  /// An enemy standing here turns to the spot's own facing.
  bool IsUseMyRotation = false;

  void SetSpotReserved(bool status) { isSpotReserved = status; }
};

}  // namespace redoubt
