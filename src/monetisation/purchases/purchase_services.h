#pragma once
// What purchases report to, and the build's purchase settings.
//
// - PurchaseAnalytics: events with parameters logged directly with the analytics service, whatever
//   the analytics hub's state ("IAP_Purchase"). The analytics service installs its sink; until one
//   is installed each event is written to the trace as an "analytics" record, so a run still shows it.
// - PurchaseAttribution: the install-attribution initialiser, which receives every completed
//   purchase with its receipt. It registers itself when it is created, as the hub does:
//     void Awake() override { ... PurchaseAttribution::SetCurrent(this); ... }
//     void OnDestroy() override { PurchaseAttribution::ClearCurrent(this); }
//   Held weakly: none once its component is destroyed.
// - PurchaseAds::disableAds: removing ads once the remove-ads product is bought or restored —
//   "ADS_KEY" = 0, saved at once, and the ad controller's banner hidden. The ad policy holder may
//   install its own operation in its place (SetDisableAds).
// - PurchaseSettings: the remove-ads product identifier and the native billing bridge's class
//   name, build settings read from content/store.json.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "monetisation/detail/service_slot.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt {

namespace PurchaseAnalytics {
/// Parameter name → value, in order.
using Parameters = std::vector<std::pair<std::string, std::string>>;
using Sink = std::function<void(std::string_view eventName, const Parameters& parameters)>;
/// The analytics service's standard parameter names.
inline constexpr std::string_view kItemId = "item_id";
inline constexpr std::string_view kPrice = "price";
inline constexpr std::string_view kCurrency = "currency";
/// Installs the analytics service's sink (an empty one goes back to the trace). Cleared by World::Reset.
void SetSink(Sink sink);
void LogEvent(std::string_view eventName, const Parameters& parameters);
}  // namespace PurchaseAnalytics

class PurchaseAttribution {
 public:
  virtual ~PurchaseAttribution() = default;
  /// A purchase completed and confirmed by the store; `args` carries its receipt.
  virtual void OnProcessPurchase(const sdk::PurchaseEventArgs& args) = 0;

  static PurchaseAttribution* Current() { return slot().get(); }
  template <class Impl>
  static void SetCurrent(Impl* initializer) {
    slot().Set(initializer);
  }
  static void ClearCurrent(const PurchaseAttribution* initializer) { slot().Clear(initializer); }

 private:
  static detail::ServiceSlot<PurchaseAttribution>& slot();
};

namespace PurchaseAds {
/// "ADS_KEY" = 0 (saved), and the banner hidden when the ad controller exists.
void disableAds();
/// Replaces what disableAds does (the ad policy holder); empty goes back to the default. Cleared by
/// World::Reset.
void SetDisableAds(std::function<void()> operation);
}  // namespace PurchaseAds

namespace PurchaseSettings {
/// The product whose purchase or restore removes ads; "" when the build names none.
const std::string& RemoveAdsProductId();
/// The fully qualified class name of the native billing bridge.
const std::string& BillingBridgeClass();
}  // namespace PurchaseSettings

}  // namespace redoubt
