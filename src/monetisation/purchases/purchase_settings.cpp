/*
 * Forwards both getters to the store SDK's settings on each call, so no value is cached here.
 */
#include "monetisation/purchases/purchase_settings.h"

#include "platform/sdk/store/store_sdk.h"

namespace redoubt::PurchaseSettings {

const std::string& RemoveAdsProductId() { return sdk::StoreSdk::Settings().removeAdsProductId; }
const std::string& BillingBridgeClass() { return sdk::StoreSdk::Settings().billingBridgeClass; }

}  // namespace redoubt::PurchaseSettings
