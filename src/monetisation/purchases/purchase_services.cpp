/*
 * Gives purchase code fixed calls for analytics and ad removal whose work can be replaced at run
 * time. Each call uses the installed function if there is one and otherwise its built-in
 * behaviour; a World reset empties both functions, which brings the built-in behaviour back.
 * Attribution has only a slot for the current receiver and no substitute here.
 */
#include "monetisation/purchases/purchase_services.h"

#include "monetisation/ad_controller.h"
#include "platform/engine/prefs.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

PurchaseAnalytics::Sink& AnalyticsSink() {
  static PurchaseAnalytics::Sink sink;
  return sink;
}

std::function<void()>& DisableAdsOperation() {
  static std::function<void()> op;
  return op;
}

struct Binding {
  Binding() {
    World::AddResetListener([] {
      AnalyticsSink() = nullptr;
      DisableAdsOperation() = nullptr;
    });
  }
};
const Binding kBinding;

}  // namespace

void PurchaseAnalytics::SetSink(Sink sink) { AnalyticsSink() = std::move(sink); }

void PurchaseAnalytics::LogEvent(std::string_view eventName, const Parameters& parameters) {
  if (AnalyticsSink()) {
    AnalyticsSink()(eventName, parameters);
    return;
  }
  // Tested before the record is built, so with neither a sink nor a trace listener no parameters
  // are copied.
  if (!Trace::IsListening()) return;
  VariantRecord params;
  for (auto& [name, value] : parameters) params.emplace_back(name, value);
  Trace::Write("analytics", {{"event", eventName}, {"parameters", std::move(params)}});
}

detail::ServiceSlot<PurchaseAttribution>& PurchaseAttribution::slot() {
  static detail::ServiceSlot<PurchaseAttribution> s;
  return s;
}

// An installed operation replaces the whole default, including the saved preference, so it must
// store the choice itself if that is to last.
void PurchaseAds::disableAds() {
  if (DisableAdsOperation()) {
    DisableAdsOperation()();
    return;
  }
  PlayerPrefs::SetInt("ADS_KEY", 0);
  PlayerPrefs::Save();
  // The preference is already saved by now, so the choice holds even when no controller exists to
  // take the banner down.
  if (AdController* controller = AdController::instance.get()) controller->DestroyBannerAd(BannerAdTypes::BANNER);
}

void PurchaseAds::SetDisableAds(std::function<void()> operation) { DisableAdsOperation() = std::move(operation); }

const std::string& PurchaseSettings::RemoveAdsProductId() { return sdk::StoreSdk::Settings().removeAdsProductId; }
const std::string& PurchaseSettings::BillingBridgeClass() { return sdk::StoreSdk::Settings().billingBridgeClass; }

}  // namespace redoubt
