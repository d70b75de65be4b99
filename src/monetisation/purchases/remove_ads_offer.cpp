/*
 * Checks the ad switch on every enable and deactivates its own object once ads are off.
 */
#include "monetisation/purchases/remove_ads_offer.h"

#include "monetisation/policy/ad_constants.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

const TypeRegistration<RemoveAdsOffer> kOffer =
    Reflect<RemoveAdsOffer>("RemoveAdsOffer").Method("Refresh", &RemoveAdsOffer::Refresh);

}  // namespace

void RemoveAdsOffer::OnEnable() { Refresh(); }

bool RemoveAdsOffer::Refresh() {
  if (AdConstants::shouldDisplayAds()) return true;
  // Nothing here reactivates the object, and OnEnable cannot run again until something else does.
  gameObject()->SetActive(false);
  return false;
}

}  // namespace redoubt
