/*
 * Carries the static purchase events over to this component's scene events and turns ads off for
 * one particular product. Nothing here tells a restored product from a new purchase:
 * fetchRestoreIds only starts the work through StorePurchaser, and the outcomes come back through
 * the same two events. Registration normally spans Start to OnDestroy, but both halves can also be
 * called by name.
 */
#include "monetisation/purchases/ordo_iap_restore.h"

#include "monetisation/policy/ad_constants.h"
#include "monetisation/purchases/ordo_iap_listener.h"
#include "monetisation/purchases/purchase_settings.h"
#include "monetisation/purchases/store_purchaser.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt::OrdoNativeIAP {
namespace {

const TypeRegistration<OrdoIAPRestore> kRestore =
    Reflect<OrdoIAPRestore>("OrdoIAPRestore")
        .Field("onRestoreSuccess", &OrdoIAPRestore::onRestoreSuccess)
        .Field("onRestoreFail", &OrdoIAPRestore::onRestoreFail)
        .Method("fetchRestoreIds", &OrdoIAPRestore::fetchRestoreIds)
        .Method("registerCallbacks", &OrdoIAPRestore::registerCallbacks)
        .Method("deregisterCallbacks", &OrdoIAPRestore::deregisterCallbacks);

}  // namespace

void OrdoIAPRestore::Start() { registerCallbacks(); }

void OrdoIAPRestore::OnDestroy() { deregisterCallbacks(); }

void OrdoIAPRestore::registerCallbacks() {
  if (successListener_) return;  // once: one success removes ads and reports once
  // The handlers hold a Ref instead of a raw `this` and test it on each call, so they act only
  // while it still yields the component.
  Ref<OrdoIAPRestore> self(this);
  successListener_ = OrdoIAPListener::purchaseSuccess.Add([self](const sdk::PurchaseEventArgs& args) {
    if (OrdoIAPRestore* r = self.get()) r->callRestoreSuccess(args);
  });
  failListener_ = OrdoIAPListener::purchaseFail.Add([self](const std::string& error) {
    if (OrdoIAPRestore* r = self.get()) r->callRestoreFail(error);
  });
}

void OrdoIAPRestore::deregisterCallbacks() {
  OrdoIAPListener::purchaseSuccess.Remove(successListener_);
  OrdoIAPListener::purchaseFail.Remove(failListener_);
  // Zeroing the ids reopens the guard in registerCallbacks; without it, a component that had
  // deregistered could not listen again.
  successListener_ = failListener_ = 0;
}

// Returns without an outcome. With no purchaser in the scene there is only the warning, and
// neither scene event is raised.
void OrdoIAPRestore::fetchRestoreIds() {
  if (StorePurchaser* purchaser = StorePurchaser::Instance())
    purchaser->RestorePurchases();
  else
    Debug::LogWarning("OrdoIAPRestore: no StorePurchaser in the loaded scenes; nothing to restore with");
}

void OrdoIAPRestore::callOnRestoreFetch(const IAPRestoreIDs&) {}

void OrdoIAPRestore::callRestoreSuccess(const sdk::PurchaseEventArgs& args) {
  const std::string& id = args.purchasedProduct.definition.id;
  Debug::Log("OrdoIAPRestore: callRestoreSuccess() Product ID: " + id);
  // Raised before ads are turned off, so scene handlers must not rely on that having happened yet.
  onRestoreSuccess.Invoke(id);
  const std::string& removeAds = PurchaseSettings::RemoveAdsProductId();
  // The empty test matters when the build names no such product: an empty identifier would
  // otherwise equal the empty setting and turn ads off.
  if (!removeAds.empty() && id == removeAds) AdConstants::disableAds();
}

void OrdoIAPRestore::callRestoreFail(const std::string&) { onRestoreFail.Invoke(std::string()); }

}  // namespace redoubt::OrdoNativeIAP
