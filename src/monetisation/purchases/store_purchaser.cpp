/*
 * Drives the store SDK: it declares the products, starts purchases and restores, receives the
 * store's callbacks and hands outcomes to OrdoIAPListener. The controller and extension provider
 * are static and arrive together in OnInitialized; until then buying, price lookups and restores
 * return without reaching the store. A purchase leaves through BuyProductID and comes back later
 * through ProcessPurchase or OnPurchaseFailed. The `_ordoIAPListener` field only decides whether
 * outcomes are passed on, since they go to static functions and not through that reference.
 */
#include "monetisation/purchases/store_purchaser.h"

#include "monetisation/ordo_debuger.h"
#include "monetisation/policy/ad_constants.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/device.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

using OrdoNativeIAP::OrdoIAPListener;

const TypeRegistration<StorePurchaser> kStorePurchaser =
    Reflect<StorePurchaser>("StorePurchaser")
        .Field("IAP_SKUS_Consumables", &StorePurchaser::IAP_SKUS_Consumables)
        .Field("IAP_SKUS_NonConsumables", &StorePurchaser::IAP_SKUS_NonConsumables)
        .Field("_ordoIAPListener", &StorePurchaser::_ordoIAPListener)
        .Method("InitializePurchasing", &StorePurchaser::InitializePurchasing)
        .Method("BuyProductID", &StorePurchaser::BuyProductIDByName)
        .Method("RestorePurchases", &StorePurchaser::RestorePurchases);

// These statics outlive the components. Start tests the controller pointer, so clearing it here is
// what lets the next purchaser set up the store again after a reset.
struct Binding {
  Binding() {
    World::AddResetListener([] {
      StorePurchaser::m_StoreController = nullptr;
      StorePurchaser::m_StoreExtensionProvider = nullptr;
      StorePurchaser::_instance.reset();
    });
  }
};
const Binding kBinding;

std::string BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

// Scans the game objects only when the cached reference is empty, which also finds a purchaser
// whose Awake has not run yet. The first one found is cached; a failed search is not, so the next
// call scans again.
StorePurchaser* StorePurchaser::Instance() {
  if (StorePurchaser* p = _instance.get()) return p;
  StorePurchaser* found = nullptr;
  World::ForEachGameObject([&found](GameObject* go) {
    if (!found) found = go->GetComponent<StorePurchaser>();
  });
  if (found) _instance = Ref<StorePurchaser>(found);
  return found;
}

void StorePurchaser::Awake() {
  // The first purchaser keeps the role; one that wakes later does not take it over while the
  // reference still holds.
  if (!_instance) _instance = Ref<StorePurchaser>(this);
}

void StorePurchaser::Start() {
  DontDestroyOnLoad(gameObject());
  // The controller is shared by all purchasers, so one that starts after the store is ready does
  // not set it up a second time.
  if (!m_StoreController) InitializePurchasing();
}

void StorePurchaser::OnDestroy() {
  // Only the current instance clears the reference; destroying a second purchaser leaves the first
  // one in place.
  if (_instance.get() == this) _instance.reset();
}

bool StorePurchaser::IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

// All products go into the builder before Initialize, which takes `this` to receive the callbacks.
// The outcome comes through OnInitialized or OnInitializeFailed. After a failure both pointers are
// still null, so calling this again makes a new attempt.
void StorePurchaser::InitializePurchasing() {
  if (IsInitialized()) return;
  sdk::ConfigurationBuilder builder = sdk::ConfigurationBuilder::Instance();
  for (auto& id : IAP_SKUS_Consumables) builder.AddProduct(id, sdk::ProductType::Consumable);
  for (auto& id : IAP_SKUS_NonConsumables) builder.AddProduct(id, sdk::ProductType::NonConsumable);
  sdk::StoreSdk::Initialize(this, builder);
}

void StorePurchaser::OnInitialized(sdk::StoreController& controller, sdk::ExtensionProvider& extensions) {
  OrdoDebuger::Log("OnInitialized: PASS");
  // Both objects are borrowed from the SDK: they are kept as plain pointers and not freed here.
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
}

void StorePurchaser::OnInitializeFailed(sdk::InitializationFailureReason error) {
  OrdoDebuger::Log("OnInitializeFailed InitializationFailureReason:" +
                   std::string(sdk::InitializationFailureReasonName(error)));
}

void StorePurchaser::OnInitializeFailed(sdk::InitializationFailureReason, std::string_view) {
  OrdoDebuger::Log("On Initialized Failed");
}

void StorePurchaser::BuyProductID(std::string_view productId) {
  if (!IsInitialized()) {
    OrdoDebuger::Log("BuyProductID FAIL. Not initialized.");
    return;
  }
  // Kept before the store is asked, because a failure may be reported without a product, and
  // OnPurchaseFailed then logs this identifier.
  _currentProductID = std::string(productId);
  const sdk::Product* product = m_StoreController->WithID(productId);
  if (product && product->availableToPurchase) {
    OrdoDebuger::LogFormat("Purchasing product asychronously: '{0}'", product->definition.id);
    m_StoreController->InitiatePurchase(*product);
  } else {
    OrdoDebuger::Log("BuyProductID:" + std::string(productId) +
                     " FAIL. Not purchasing product, either is not found or is not available for purchase");
  }
  // No app-open ad on the way back from the store's screen.
  AdConstants::IsAdWasShowing = true;
}

// The price is not returned but handed to the listener, which raises it as an event. An
// uninitialised store or an unknown product gives no answer at all, so a caller must not wait for
// one.
void StorePurchaser::getProductPrice(std::string_view productId) {
  if (productId.empty()) {
    OrdoDebuger::Log("getProductPrice: Fail...");
    return;
  }
  if (!IsInitialized()) return;
  const sdk::Product* product = m_StoreController->WithID(productId);
  if (!product) return;
  OrdoIAPListener::productPriceSuccessFull(product->definition.id, product->metadata.localizedPriceString);
}

void StorePurchaser::RestorePurchases() {
  if (!IsInitialized()) {
    OrdoDebuger::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  const RuntimePlatform platform = Application::platform();
  // Only these two platforms reach the restore call; on others the request ends in the log, with
  // no event raised.
  if (platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer) {
    OrdoDebuger::Log("RestorePurchases started ...");
    // The flag is only logged; it grants nothing. The callback captures nothing, so it does not
    // depend on this component still existing when the store answers.
    m_StoreExtensionProvider->GetAppleExtensions().RestoreTransactions([](bool result) {
      OrdoDebuger::Log("RestorePurchases continuing: " + BoolText(result) +
                       ". If no further messages, no purchases available to restore.");
    });
  } else {
    OrdoDebuger::Log("RestorePurchases FAIL. Not supported on this platform. Current = " +
                     std::string(Application::PlatformName(platform)));
  }
}

// The return value tells the store whether the transaction is finished: Complete closes it, while
// Pending keeps it open to be delivered again. A purchase with an empty identifier is closed
// without raising anything.
sdk::PurchaseProcessingResult StorePurchaser::ProcessPurchase(const sdk::PurchaseEventArgs& args) {
  const sdk::Product& product = args.purchasedProduct;
  OrdoDebuger::LogFormat("ProcessPurchase: PASS. Product: '{0}'", product.definition.id);
  if (product.definition.id.empty()) return sdk::PurchaseProcessingResult::Complete;
  if (!_ordoIAPListener) {
    // Completing now would consume the payment with nobody to grant the item.
    Debug::LogError("StorePurchaser: no OrdoIAPListener set; the purchase of '" + product.definition.id +
                    "' stays pending with the store");
    return sdk::PurchaseProcessingResult::Pending;
  }
  OrdoIAPListener::purchaseSuccessfull(args);
  // purchaseSuccessfull returns nothing, so a transaction it turned down as already granted is
  // completed as well and is not left open.
  return sdk::PurchaseProcessingResult::Complete;
}

// `product` may be null, in which case the log names the last product requested. Only the reason
// is passed on, so subscribers to the failure event cannot tell which product it concerned.
void StorePurchaser::OnPurchaseFailed(const sdk::Product* product, sdk::PurchaseFailureReason failureReason) {
  const std::string reason(sdk::PurchaseFailureReasonName(failureReason));
  OrdoDebuger::LogFormat("OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
                         product ? product->definition.storeSpecificId : _currentProductID, reason);
  if (!_ordoIAPListener) {
    Debug::LogError("StorePurchaser: no OrdoIAPListener set; the failure " + reason + " reaches nobody");
    return;
  }
  OrdoIAPListener::purchaseFailed(reason);
}

void StorePurchaser::OnPurchaseDeferred(const sdk::Product& product) {
  // Neither a success nor a failure yet: the store ends it later, through ProcessPurchase or
  // OnPurchaseFailed, and the buttons stay subscribed until then.
  OrdoDebuger::LogFormat("Purchase deferred: '{0}'", product.definition.id);
}

}  // namespace redoubt
