#include "monetisation/ordo_remote_config.h"

#include "platform/engine/world.h"

namespace redoubt {

namespace {
// A world reset is a fresh run for tests and scenarios: the switches start from their defaults
// again, as they do when the application starts.
const int kResetListener = World::AddResetListener([] { OrdoRemoteConfig::ResetToDefaults(); });
}  // namespace

bool OrdoRemoteConfig::PlacementSwitch(std::string_view name) {
  if (name == "Inter_location_plybtn") return Inter_location_plybtn;
  if (name == "Inter_lvlcmplt") return Inter_lvlcmplt;
  if (name == "Inter_lvlfail") return Inter_lvlfail;
  if (name == "Inter_setingclos") return Inter_setingclos;
  if (name == "Mrec_location") return Mrec_location;
  if (name == "Mrec_gotohom") return Mrec_gotohom;
  if (name == "Inter_equipment_pnl") return Inter_equipment_pnl;
  if (name == "Use_AppOpen_Ad") return Use_AppOpen_Ad;
  return false;
}

void OrdoRemoteConfig::ResetToDefaults() {
  Use_AppOpen_Ad = true;
  Rate_us_popup = 60;
  inter_ad_delay = 5;
  Inter_location_plybtn = true;
  Inter_lvlcmplt = true;
  Inter_lvlfail = true;
  Inter_setingclos = true;
  Mrec_location = true;
  Mrec_gotohom = true;
  Inter_equipment_pnl = true;
  logcat = false;
  adDelayTime_sdk = 10;
}

}  // namespace redoubt
