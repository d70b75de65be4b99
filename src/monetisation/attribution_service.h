#pragma once
// AttributionService: the door between a completed purchase and install attribution.
//
// A purchase button hands every purchase it completed to the one current `AttributionService`, so
// that attribution can credit the revenue; while there is none the purchase is reported nowhere. The
// attribution starter implements it:
//   class TenjinSdkInitializer : public Component, public AttributionService {
//     void Awake() override { AttributionService::SetCurrent(this); }   // the one created last
//     void OnDestroy() override { AttributionService::ClearCurrent(this); }
//     void OnProcessPurchase(const PurchasedProduct& purchase) override;
//   };
// As with the ad controller and the analytics hub, the current service is held weakly and reads as
// none once its component is destroyed.

#include <string>

#include "monetisation/detail/service_slot.h"

namespace redoubt {

class AttributionService {
 public:
  /// What a purchase hands over: the product's identifier, its localised price and ISO currency
  /// code, and the store's receipt text (outside input: the receiver checks it).
  struct PurchasedProduct {
    std::string productId;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string receipt;
  };

  virtual ~AttributionService() = default;

  /// Reports one completed purchase with its receipt.
  virtual void OnProcessPurchase(const PurchasedProduct& purchaseEventArgs) = 0;

  /// The attribution starter, or null.
  static AttributionService* Current() { return slot().get(); }
  /// Makes `starter` (a component implementing AttributionService) the current one.
  template <class Impl>
  static void SetCurrent(Impl* starter) {
    slot().Set(starter);
  }
  /// Stops `starter` being current; nothing when another one is current.
  static void ClearCurrent(const AttributionService* starter) { slot().Clear(starter); }

 private:
  static detail::ServiceSlot<AttributionService>& slot();
};

}  // namespace redoubt
