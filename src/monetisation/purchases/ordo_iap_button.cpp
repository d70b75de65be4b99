/*
 * Connects one shop button to the store: it shows the product's price, starts the purchase and
 * passes the result on to the scene's events and to the analytics and attribution services.
 * Requests go out through StorePurchaser, while answers come back as static OrdoIAPListener events
 * that all buttons share, so prices and successes are filtered by product id. The price listener
 * lives from Start to OnDestroy; the two purchase listeners exist only from a press until a result
 * arrives. Either result schedules the clearing of AdConstants::IsAdWasShowing.
 */
#include "monetisation/purchases/ordo_iap_button.h"

#include "monetisation/analytics_service.h"
#include "monetisation/attribution_service.h"
#include "monetisation/ordo_debuger.h"
#include "monetisation/policy/ad_constants.h"
#include "monetisation/purchases/ordo_iap_listener.h"
#include "monetisation/purchases/store_purchaser.h"
#include "platform/engine/reflect.h"
#include "platform/sdk/analytics/analytics_sdk.h"

namespace redoubt::OrdoNativeIAP {
namespace {

constexpr float kPriceDelaySeconds = 5;   // real time
constexpr float kStopAppOpenSeconds = 1;  // game time

const ReflectEnum<ProductType> kProductType("ProductType", {{"CONSUMEABLE", ProductType::CONSUMEABLE},
                                                            {"NONCONSUMABLE", ProductType::NONCONSUMABLE},
                                                            {"SUBSCRIPTION", ProductType::SUBSCRIPTION}});

// StopAppOpen is scheduled by its text name further down, so the name registered here and the one
// given to Invoke must stay the same.
const TypeRegistration<OrdoIAPButton> kButton = Reflect<OrdoIAPButton>("OrdoIAPButton")
                                                    .Field("productId", &OrdoIAPButton::productId)
                                                    .Field("_productType", &OrdoIAPButton::_productType)
                                                    .Field("_productPrice", &OrdoIAPButton::_productPrice)
                                                    .Field("isPriceLoaded", &OrdoIAPButton::isPriceLoaded)
                                                    .Field("_priceTxt", &OrdoIAPButton::_priceTxt)
                                                    .Field("onPurchaseSuccess", &OrdoIAPButton::onPurchaseSuccess)
                                                    .Field("onPurchaseFail", &OrdoIAPButton::onPurchaseFail)
                                                    .Method("purchaseProduct", &OrdoIAPButton::purchaseProduct)
                                                    .Method("StopAppOpen", &OrdoIAPButton::StopAppOpen);

}  // namespace

void OrdoIAPButton::Start() {
  // The listener holds a Ref rather than a bare `this`, so a call that arrives once the component
  // is gone finds null and does nothing.
  Ref<OrdoIAPButton> self(this);
  priceListener_ = OrdoIAPListener::OnProductPriceSuccess.Add([self](const std::string& id, const std::string& price) {
    if (OrdoIAPButton* b = self.get()) b->OnProductPriceSuccess(id, price);
  });
  if (Text* label = _priceTxt.get()) label->text = "Loading...";
  StartCoroutine(PriceRoutine());
}

Routine OrdoIAPButton::PriceRoutine() {
  // Real time keeps this wait running while the game is paused. productId is read only after the
  // wait, so an id set during those five seconds is the one asked for.
  co_await WaitForSecondsRealtime(kPriceDelaySeconds);
  if (StorePurchaser* purchaser = StorePurchaser::Instance()) purchaser->getProductPrice(productId);
}

void OrdoIAPButton::OnDestroy() {
  OrdoIAPListener::OnProductPriceSuccess.Remove(priceListener_);
  priceListener_ = 0;
  Unsubscribe();
}

void OrdoIAPButton::OnProductPriceSuccess(const std::string& prodID, const std::string& prodPrice) {
  if (prodID != productId) return;
  // The purchase handlers stay: a price arriving while this button's purchase is under way must
  // not make its result go unheard.
  OrdoDebuger::Log("OnProductPriceSuccess Product ID: " + productId + " Price: " + prodPrice);
  _productPrice = prodPrice;
  isPriceLoaded = true;
  if (Text* label = _priceTxt.get()) label->text = prodPrice;
}

void OrdoIAPButton::purchaseProduct() {
  // A second press while a result is pending adds no second pair of listeners; otherwise one
  // purchase would invoke onPurchaseSuccess twice.
  if (!isListeningForPurchase()) {
    Ref<OrdoIAPButton> self(this);
    successListener_ = OrdoIAPListener::purchaseSuccess.Add([self](const sdk::PurchaseEventArgs& args) {
      if (OrdoIAPButton* b = self.get()) b->callPurchaseSuccess(args);
    });
    failListener_ = OrdoIAPListener::purchaseFail.Add([self](const std::string& error) {
      if (OrdoIAPButton* b = self.get()) b->callPurchaseFail(error);
    });
  }
  if (StorePurchaser* purchaser = StorePurchaser::Instance())
    purchaser->BuyProductID(productId);
  else
    Debug::LogWarning("OrdoIAPButton: no StorePurchaser in the loaded scenes; " + productId + " cannot be bought");
}

void OrdoIAPButton::Unsubscribe() {
  OrdoIAPListener::purchaseSuccess.Remove(successListener_);
  OrdoIAPListener::purchaseFail.Remove(failListener_);
  successListener_ = failListener_ = 0;
}

void OrdoIAPButton::callPurchaseSuccess(const sdk::PurchaseEventArgs& args) {
  // Another product's success leaves the listeners in place, so this button still hears its own
  // result.
  if (args.purchasedProduct.definition.id != productId) return;
  // Listening ends before the scene's handlers run, so a handler that starts a new purchase does
  // not have its fresh listeners removed afterwards.
  Unsubscribe();
  onPurchaseSuccess.Invoke();
  const sdk::Product& product = args.purchasedProduct;
  if (AttributionService* attribution = AttributionService::Current())
    attribution->OnProcessPurchase(
        {product.definition.id, product.metadata.localizedPrice, product.metadata.isoCurrencyCode, product.receipt});
  // The product id becomes part of the event name: "coins" gives "coins_Success".
  if (AnalyticsService* hub = AnalyticsService::Current()) hub->CustomEvent(productId + "_Success");
  // Straight to the analytics service, whatever the hub's state, under its standard names.
  const sdk::AnalyticsParameter parameters[] = {
      {"item_id", productId}, {"price", _productPrice}, {"currency", std::string("USD")}};
  std::string refused;
  if (!sdk::FirebaseAnalytics::LogEvent("IAP_Purchase", parameters, &refused))
    Debug::LogWarning("OrdoIAPButton: IAP_Purchase not logged: " + refused);
  Invoke("StopAppOpen", kStopAppOpenSeconds);
}

// A failure carries only an error text and no product id, so the first one reported ends the wait
// of every button that is listening.
void OrdoIAPButton::callPurchaseFail(const std::string&) {
  Unsubscribe();
  onPurchaseFail.Invoke();
  Invoke("StopAppOpen", kStopAppOpenSeconds);
}

void OrdoIAPButton::StopAppOpen() { AdConstants::IsAdWasShowing = false; }

// Gives 2 for a subscription, 1 for a non-consumable, and 0 for a consumable or a value outside
// the enumeration.
int OrdoIAPButton::GetProdcutTypeIntfromEnum(ProductType type) {
  switch (type) {
    case ProductType::SUBSCRIPTION:
      return 2;
    case ProductType::NONCONSUMABLE:
      return 1;
    default:
      return 0;
  }
}

void OrdoIAPButton::TrackRevenueByAdjust(const sdk::PurchaseEventArgs&) {}

}  // namespace redoubt::OrdoNativeIAP
