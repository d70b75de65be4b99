#pragma once
// The build's purchase settings, read with the store's settings from content/store.json: the
// product whose purchase or restore removes ads, and the native billing bridge's class name.

#include <string>

namespace redoubt::PurchaseSettings {

/// The remove-ads product identifier; "" when the build names none.
const std::string& RemoveAdsProductId();
/// The fully qualified class name of the native billing bridge.
const std::string& BillingBridgeClass();

}  // namespace redoubt::PurchaseSettings
