#pragma once
// ActorTarget: where an actor stands and how tall it is, as the AI aims at it.

#include "platform/engine/math.h"

namespace redoubt {

struct ActorTarget {
  Vector3 Position;                     ///< feet, world
  Vector3 RelativeTopPosition;          ///< from the feet to the top of the body as it is now
  Vector3 RelativeStandingTopPosition;  ///< ... when standing
};

}  // namespace redoubt
