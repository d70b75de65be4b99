// The motor's zone messages: entering and leaving grass, light and darkness.

#include "platform/kit/character_motor.h"
#include "platform/kit/zones.h"

namespace redoubt::kit {
namespace {

constexpr ZoneKind kReportedKinds[] = {ZoneKind::Grass, ZoneKind::Light, ZoneKind::Dark};
// Zones are sampled at the height the search points use, so a character crouching in grass and a
// search point in it agree.
constexpr float kZoneSampleHeight = 0.5f;

}  // namespace

// The character's object is told "OnEnter..." once when the body comes into a zone and
// "OnLeave..." once when it leaves it (or the zone goes away), with the zone as the argument.
void CharacterMotor::stepZones() {
  const Vector3 point = transform()->position() + Vector3(0, kZoneSampleHeight, 0);
  for (std::size_t i = 0; i < zones_.size();) {
    Zone* zone = zones_[i].get();
    if (zone && zone->isActiveAndEnabled() && zone->Contains(point)) {
      ++i;
      continue;
    }
    zones_.erase(zones_.begin() + static_cast<std::ptrdiff_t>(i));
    if (zone)
      if (const char* message = zone->LeaveMessage()) SendMessage(message, ObjectRefValue{zone->id()});
  }
  for (ZoneKind kind : kReportedKinds) {
    for (Zone* zone : Zone::AllOf(kind)) {
      if (!zone->Contains(point)) continue;
      bool known = false;
      for (const Ref<Zone>& z : zones_) known = known || z.get() == zone;
      if (known) continue;
      zones_.emplace_back(zone);
      if (const char* message = zone->EnterMessage()) SendMessage(message, ObjectRefValue{zone->id()});
    }
  }
}

}  // namespace redoubt::kit
