/*
 * Connects the native billing plug-in to OrdoIAPListener in both directions of a purchase.
 * Requests go out as calls by method name on one bridge object; answers arrive through the
 * plug-in's result events, which the constructor subscribes to and forwards unchanged. The single
 * instance is built on demand, and a world reset destroys it, so the next use sets up a new bridge
 * and new subscriptions.
 */
#include "monetisation/purchases/ordo_iap_android.h"

#include <memory>

#include "monetisation/purchases/ordo_iap_listener.h"
#include "monetisation/purchases/purchase_settings.h"
#include "platform/engine/io/device.h"
#include "platform/engine/world.h"
#include "platform/sdk/store/native_billing.h"

namespace redoubt::OrdoNativeIAP {
namespace {

std::unique_ptr<OrdoIAPAndroid>& Slot() {
  static std::unique_ptr<OrdoIAPAndroid> instance;
  return instance;
}

struct Binding {
  Binding() {
    World::AddResetListener([] { Slot().reset(); });
  }
};
const Binding kBinding;

}  // namespace

OrdoIAPAndroid& OrdoIAPAndroid::getInstance() {
  // The constructor is private, which rules out std::make_unique here.
  if (!Slot()) Slot().reset(new OrdoIAPAndroid());
  return *Slot();
}

OrdoIAPAndroid::OrdoIAPAndroid() {
  namespace nb = sdk::NativeBilling;
  bridge_ = nb::Create(PurchaseSettings::BillingBridgeClass());
  nb::Call(bridge_, "setContextAndActivity", {nb::ApplicationContext(), nb::CurrentActivity()});
  nb::Call(bridge_, "initializeIAPSdk");
  prices_ = nb::Results().prices.Add(
      [](const std::string& id, const std::string& price) { OrdoIAPListener::productPriceSuccessFull(id, price); });
  purchased_ = nb::Results().purchased.Add(
      [](const sdk::PurchaseEventArgs& args) { OrdoIAPListener::purchaseSuccessfull(args); });
  failed_ = nb::Results().failed.Add([](const std::string& reason) { OrdoIAPListener::purchaseFailed(reason); });
  restored_ = nb::Results().restored.Add([](const std::string& json) { OrdoIAPListener::purchaseRestored(json); });
}

// The result events outlive this object. Without these removals, an instance built after a reset
// would add its listeners to the old ones, and each purchase would be forwarded twice.
OrdoIAPAndroid::~OrdoIAPAndroid() {
  namespace nb = sdk::NativeBilling;
  nb::Results().prices.Remove(prices_);
  nb::Results().purchased.Remove(purchased_);
  nb::Results().failed.Remove(failed_);
  nb::Results().restored.Remove(restored_);
}

void OrdoIAPAndroid::purchaseThisProduct(std::string_view productId) {
  sdk::NativeBilling::Call(bridge_, "purchaseProduct", {std::string(productId)});
}

void OrdoIAPAndroid::getProductPrice(std::string_view productId) {
  sdk::NativeBilling::Call(bridge_, "getProductPrice", {std::string(productId)});
}

void OrdoIAPAndroid::restorePurchases() {
  // On other platforms the request is dropped without an answer, so a caller should not wait for
  // one.
  if (Application::platform() == RuntimePlatform::Android) sdk::NativeBilling::Call(bridge_, "restorePurchase");
}

}  // namespace redoubt::OrdoNativeIAP
