#pragma once
// MWaypointGroup: a patrol loop. Its children, in sibling order, are the waypoints; `wayPoints`
// is rebuilt from them before the first frame. The display settings are read by the top-down view.

#include <vector>

#include "platform/engine.h"

namespace redoubt {

class MWaypointGroup : public Component {
 public:
  /// The waypoints, rebuilt from the children at Start.
  std::vector<Ref<Transform>> wayPoints;

  // Display settings ------------------------------------------------------------------------------
  bool drawWaypoints = true;
  Color color = Color::green();
  bool drawWireSphere = true;
  bool useDirectionLines = true;

  /// Permutes `wayPoints` in place (Fisher–Yates: each step swaps with a random index from 0 up to
  /// but excluding the count not yet placed).
  void Shuffle();

  void Start() override;
};

}  // namespace redoubt
