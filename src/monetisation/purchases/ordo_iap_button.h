#pragma once
// OrdoIAPButton: one purchasable product on a button — shows its price, buys it, and reports the
// result through scene events, the analytics hub, the analytics service and attribution.
//
// Price: before its first frame the button listens for prices, shows "Loading..." and, after 5 s of
// real time, asks the store for its product's price; only its own product's price changes the label.
//
// Purchase: `purchaseProduct()` (bound to the button) listens for purchase results and asks the
// store to buy. The first success for this product, or the first failure of any purchase, ends the
// listening; one second (game time) after it, the app-open mark set for the store's screen is
// cleared. Pressing the button again while a purchase is under way listens once, not twice, so one
// purchase is granted once.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt::OrdoNativeIAP {

enum class ProductType { CONSUMEABLE, NONCONSUMABLE, SUBSCRIPTION };

class OrdoIAPButton : public Component {
 public:
  // Scene-set fields ------------------------------------------------------------------------------
  std::string productId = "Product ID";
  ProductType _productType = ProductType::CONSUMEABLE;
  /// Last localised price received.
  std::string _productPrice = "Loading...";
  bool isPriceLoaded = false;
  /// Where the price is shown (optional).
  Ref<Text> _priceTxt;
  /// What the scene does on success or failure (grant the item, close a panel).
  SceneEvent onPurchaseSuccess;
  SceneEvent onPurchaseFail;

  void Start() override;
  void OnDestroy() override;

  /// Bound to the button.
  void purchaseProduct();
  /// Clears the app-open mark (`IsAdWasShowing`).
  void StopAppOpen();
  /// `SUBSCRIPTION` 2, `NONCONSUMABLE` 1, otherwise 0.
  static int GetProdcutTypeIntfromEnum(ProductType type);
  /// Does nothing.
  void TrackRevenueByAdjust(const sdk::PurchaseEventArgs& args);

  void callPurchaseSuccess(const sdk::PurchaseEventArgs& args);
  void callPurchaseFail(const std::string& errorMsg);
  void OnProductPriceSuccess(const std::string& prodID, const std::string& prodPrice);

  /// True between purchaseProduct() and the result that ends it.
  bool isListeningForPurchase() const { return successListener_ != 0; }

 private:
  Routine PriceRoutine();
  void Unsubscribe();

  ListenerId successListener_ = 0, failListener_ = 0, priceListener_ = 0;
};

}  // namespace redoubt::OrdoNativeIAP
