/*
 * Shifts a zone's transform to follow reported body heights, and registers both height handlers by
 * name.
 */
#include "platform/kit/hit_zone_height.h"

namespace redoubt::kit {

void HitZoneHeight::OnCurrentHeight(float height) {
  Transform* zone = Zone.get();
  if (!zone) return;
  Vector3 local = zone->localPosition();
  // Only y changes, in the parent's space: height 1.8 with offset 0.14 gives 1.94.
  local.y = height + Offset;
  zone->SetLocalPosition(local);
}

static const TypeRegistration<HitZoneHeight> kHitZoneHeightType =
    Reflect<HitZoneHeight>("HitZoneHeight")
        .Field("Zone", &HitZoneHeight::Zone)
        .Field("Offset", &HitZoneHeight::Offset)
        .Method("OnCurrentHeight", &HitZoneHeight::OnCurrentHeight)
        .Method("OnStandingHeight", &HitZoneHeight::OnStandingHeight);

}  // namespace redoubt::kit
