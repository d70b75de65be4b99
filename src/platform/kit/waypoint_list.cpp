// Registration of the patrol list, so that scenes and templates set it by name.

#include "platform/kit/waypoint_list.h"

namespace redoubt::kit {

static const TypeRegistration<Waypoint> kWaypointType = Reflect<Waypoint>("Waypoint")
                                                            .Field("Position", &Waypoint::Position)
                                                            .Field("Run", &Waypoint::Run)
                                                            .Field("Pause", &Waypoint::Pause);
static const TypeRegistration<WaypointList> kWaypointListType =
    Reflect<WaypointList>("WaypointList").Field("Points", &WaypointList::Points);

}  // namespace redoubt::kit
