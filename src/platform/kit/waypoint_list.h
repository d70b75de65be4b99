#pragma once
// A character's patrol: the points it walks in a loop while nothing else occupies it, with a run
// flag and a pause at each. Scene-set on the character's own object.

#include <vector>

#include "platform/engine.h"

namespace redoubt::kit {

struct Waypoint {
  Vector3 Position;    ///< world, at ground level
  bool Run = false;    ///< run to this point (else walk)
  float Pause = 0.0f;  ///< seconds to stand at it, >= 0
};

class WaypointList : public Component {
 public:
  /// The patrol, in walking order; the last point leads back to the first.
  std::vector<Waypoint> Points;
};

}  // namespace redoubt::kit
