#pragma once
// StorePurchaser: drives the store purchasing service (platform/sdk/store/store_sdk.h). It registers
// the product catalogue, starts purchases, reads localised prices and restores purchases, and hands
// every result to OrdoIAPListener.
//
// Start-up, before its first frame: the purchaser survives scene loads and, unless the store is
// already initialised, registers `IAP_SKUS_Consumables` then `IAP_SKUS_NonConsumables` and starts
// the service. From then on one store controller serves the whole run; nothing retries a failed
// start.
//
// A purchase is completed with the store only once it has reached the listener: with no listener
// set, ProcessPurchase leaves the transaction pending with the store (an error line says why), so
// the player's payment is not consumed without the item.
//
// Lines go through OrdoDebuger (silent unless the remote switch "logcat" is on).

#include <string>
#include <string_view>
#include <vector>

#include "monetisation/purchases/ordo_iap_listener.h"
#include "platform/engine/component.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt {

class StorePurchaser : public Component, public sdk::StoreListener {
 public:
  // Scene-set fields ------------------------------------------------------------------------------
  std::vector<std::string> IAP_SKUS_Consumables;
  std::vector<std::string> IAP_SKUS_NonConsumables;
  /// Receiver of all results.
  Ref<OrdoNativeIAP::OrdoIAPListener> _ordoIAPListener;

  /// Identifier of the last purchase started.
  std::string _currentProductID;

  // Statics -----------------------------------------------------------------------------------------
  /// The store's handles, both set once initialised. Cleared by World::Reset.
  static inline sdk::StoreController* m_StoreController = nullptr;
  static inline sdk::ExtensionProvider* m_StoreExtensionProvider = nullptr;
  static inline Ref<StorePurchaser> _instance;
  /// The purchaser; when there is none, the first one among the components of the loaded scenes
  /// (null when there is none at all).
  static StorePurchaser* Instance();

  // Sample product texts; nothing reads them.
  static inline const std::string kProductIDConsumable = "consumable";
  static inline const std::string kProductIDNonConsumable = "nonconsumable";
  static inline const std::string kProductIDSubscription = "subscription";
  static inline const std::string kProductNameAppleSubscription = "com.redoubt.subscription.new";
  static inline const std::string kProductNameGooglePlaySubscription = "com.redoubt.subscription.original";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static bool IsInitialized();
  void InitializePurchasing();
  void BuyProductID(std::string_view productId);
  void getProductPrice(std::string_view productId);
  void RestorePurchases();

  // The purchasing service's callbacks ----------------------------------------------------------------
  void OnInitialized(sdk::StoreController& controller, sdk::ExtensionProvider& extensions) override;
  void OnInitializeFailed(sdk::InitializationFailureReason error) override;
  void OnInitializeFailed(sdk::InitializationFailureReason error, std::string_view message) override;
  sdk::PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs& args) override;
  void OnPurchaseFailed(const sdk::Product* product, sdk::PurchaseFailureReason failureReason) override;
  void OnPurchaseDeferred(const sdk::Product& product) override;

  // By-name forms for buttons and scenarios.
  void BuyProductIDByName(std::string productId) { BuyProductID(productId); }
};

}  // namespace redoubt
