#pragma once
// AIWaypointsManager: the reservation list of the combat spots of one wave area, so that two
// enemies never head for the same spot. A spot is either available or reserved; an enemy reserves
// the spot it moves to and releases the one it leaves (PlayerMovementController::RegisterNewSpot).
//
// When created it becomes `instance` (the last manager created) and makes every spot of
// `targetPoints` available. Every operation ignores a missing spot, and a spot is never listed
// twice in either list, so a spot released twice is still handed out once.

#include <vector>

#include "platform/engine.h"

namespace redoubt {

class TargetSpot;

class AIWaypointsManager : public Component {
 public:
  /// The last manager created; none once it is destroyed.
  static inline Ref<AIWaypointsManager> instance;

  /// Scene-set: the spots of the area.
  std::vector<Ref<TargetSpot>> targetPoints;
  /// Spots no enemy holds.
  std::vector<Ref<TargetSpot>> availableSpots;
  /// Spots held by an enemy (a dead enemy keeps its spot).
  std::vector<Ref<TargetSpot>> reservedSpots;

  /// Lists `spot` as reserved, takes it off the available list and sets its flag.
  void ReserveSpot(TargetSpot* spot);
  /// Takes `spot` off the reserved list, lists it as available and clears its flag.
  void UnReserveSpot(TargetSpot* spot);
  /// A uniformly random available spot, or null when none is available.
  TargetSpot* GetAvailableSpot();

  void Awake() override;
};

}  // namespace redoubt
