/*
 * Makes TargetSpot's four flags and its SetSpotReserved setter reachable by name through the
 * reflection system; the behaviour itself is inline in the header.
 */
#include "enemy/target_spot.h"

namespace redoubt {

// Runs during static initialisation. The strings are separate from the C++ identifiers, so
// renaming a member leaves its key unchanged.
static const TypeRegistration<TargetSpot> kTargetSpot = Reflect<TargetSpot>("TargetSpot")
                                                            .Field("isSpotReserved", &TargetSpot::isSpotReserved)
                                                            .Field("IsHighCover", &TargetSpot::IsHighCover)
                                                            .Field("IsLeftCover", &TargetSpot::IsLeftCover)
                                                            .Field("IsUseMyRotation", &TargetSpot::IsUseMyRotation)
                                                            .Method("SetSpotReserved", &TargetSpot::SetSpotReserved);

}  // namespace redoubt
