#include "monetisation/show_mrec.h"

#include "monetisation/ads_manager.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<ShowMrec> kShowMrec =
    Reflect<ShowMrec>("ShowMrec").Field("useRC", &ShowMrec::useRC).Field("placement", &ShowMrec::placement);

void ShowMrec::OnEnable() {
  // The same lookup GameProgress::RC_Value answers with; read here directly because the stored
  // progress sits above this library.
  if (useRC && !OrdoRemoteConfig::PlacementSwitch(placement)) return;
  AdsManager::ShowMrec(placement);
}

void ShowMrec::OnDisable() { AdsManager::HideMrec(); }

}  // namespace redoubt
