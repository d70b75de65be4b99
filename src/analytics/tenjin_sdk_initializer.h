#pragma once
// TenjinSdkInitializer: connects the app to the install-attribution SDK before its first frame (store
// type Google Play, the ad-mediation SDK's impressions), and reports completed store purchases with
// their receipts so that attribution can credit the revenue.
//
// The purchase path finds the component through `initializer` (the one created last) and calls
// `OnProcessPurchase` after a successful purchase. Receipts are outside input: one that is not a
// JSON object, lacks "Store" or "Payload", comes from a store other than "GooglePlay", or whose
// payload is not a JSON object is ignored without a word. A payload without "json" or "signature"
// reports that entry as absent.
//
// The attribution account key is a setting of the build (content/attribution.json, see
// attribution_settings.h); a scene leaves `tenjinKey` empty and the setting is taken. It is handed to
// the SDK and written nowhere. Without a key the starter logs that attribution stays off and does
// nothing more.

#include <optional>
#include <string>
#include <string_view>

#include "monetisation/attribution_service.h"
#include "platform/engine/component.h"
#include "platform/sdk/analytics/attribution_sdk.h"

namespace redoubt {

class TenjinSdkInitializer : public Component, public AttributionService {
 public:
  using PurchasedProduct = AttributionService::PurchasedProduct;

  /// The component created last.
  static inline Ref<TenjinSdkInitializer> initializer;
  /// The attribution account key; when the scene leaves it empty, the build's setting.
  std::string tenjinKey;
  /// The SDK's handle, once connected; null without a key.
  sdk::AttributionInstance* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void TenjinConnect();
  /// Reports a Google Play purchase of one item with its receipt and signature.
  void OnProcessPurchase(const PurchasedProduct& purchaseEventArgs) override;
  void CompletedAndroidPurchase(std::string_view ProductId, std::string_view CurrencyCode, int Quantity,
                                double UnitPrice, std::string_view Receipt, std::string_view Signature);
  void CompletedIosPurchase(std::string_view ProductId, std::string_view CurrencyCode, int Quantity, double UnitPrice,
                            std::string_view TransactionId, std::string_view Receipt);
};

}  // namespace redoubt
