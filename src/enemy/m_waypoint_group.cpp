/*
 * Holds a group's waypoints, taken from its direct children in child order, and can shuffle them
 * in place.
 */
#include "enemy/m_waypoint_group.h"

#include <utility>

namespace redoubt {

void MWaypointGroup::Start() {
  wayPoints.clear();
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) wayPoints.emplace_back(t->GetChild(i));
}

void MWaypointGroup::Shuffle() {
  // Each pass swaps a random entry into slot remaining - 1, which later passes leave alone: four
  // waypoints settle slots 3, 2 and 1. The child order stays unchanged.
  for (int remaining = static_cast<int>(wayPoints.size()); remaining > 1; --remaining) {
    const int pick = Random::Range(0, remaining);
    std::swap(wayPoints[static_cast<size_t>(remaining - 1)], wayPoints[static_cast<size_t>(pick)]);
  }
}

static const TypeRegistration<MWaypointGroup> kMWaypointGroup =
    Reflect<MWaypointGroup>("MWaypointGroup")
        .Field("wayPoints", &MWaypointGroup::wayPoints)
        .Field("drawWaypoints", &MWaypointGroup::drawWaypoints)
        .Field("color", &MWaypointGroup::color)
        .Field("drawWireSphere", &MWaypointGroup::drawWireSphere)
        .Field("useDirectionLines", &MWaypointGroup::useDirectionLines)
        .Method("Shuffle", &MWaypointGroup::Shuffle);

}  // namespace redoubt
