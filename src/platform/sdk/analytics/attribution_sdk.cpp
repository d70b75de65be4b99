// The attribution stand-in (behaviour in attribution_sdk.h).

#include "platform/sdk/analytics/attribution_sdk.h"

#include <map>
#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/sdk/ads/ad_sdk.h"
#include "platform/sdk/analytics/analytics_sdk.h"
#include "platform/sdk/analytics/detail/sdk_queue.h"

namespace redoubt::sdk {

namespace {

struct AttributionState {
  // By key; the key itself is kept only here, never written out.
  std::map<std::string, std::unique_ptr<AttributionInstance>, std::less<>> accounts;
  int transactions = 0;
};

AttributionState& S() {
  static AttributionState s;
  return s;
}

std::string_view StoreName(AppStoreType t) {
  switch (t) {
    case AppStoreType::GooglePlay:
      return "googleplay";
    case AppStoreType::Amazon:
      return "amazon";
    case AppStoreType::Unspecified:
      break;
  }
  return "unspecified";
}

struct Binding {
  Binding() {
    detail::OnReset([] { S() = AttributionState{}; });
  }
};
const Binding kBinding;

}  // namespace

void AttributionInstance::SetAppStoreType(AppStoreType type) { store_ = type; }

void AttributionInstance::Connect() {
  connected_ = true;
  AnalyticsLog::Record({"attribution", "connect", {{"store", StoreName(store_)}}});
}

void AttributionInstance::SubscribeAppLovinImpressions() {
  if (subscribed_) return;
  subscribed_ = true;
  // The mediation SDK's callbacks are cleared with it; the account's own state by the reset above.
  for (AdFormat f : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    AdSdk::Callbacks(f).revenuePaid.Add([](const std::string&, const AdInfo& info) {
      AnalyticsLog::Record({"attribution",
                            "ad_impression",
                            {{"ad_format", info.adFormat},
                             {"ad_unit", info.adUnitIdentifier},
                             {"network", info.networkName},
                             {"revenue", info.revenue}}});
    });
  }
}

std::string AttributionInstance::Redacted(const std::string& secret) {
  return "[" + std::to_string(secret.size()) + " characters]";
}

void AttributionInstance::Transaction(std::string_view productId, std::string_view currencyCode, int quantity,
                                      double unitPrice, const std::optional<std::string>& transactionId,
                                      const std::optional<std::string>& receipt,
                                      const std::optional<std::string>& signature) {
  ++S().transactions;
  // What would go to the attribution service is written here, in the trace and the data folder: the
  // receipt and its signature are proof of a purchase, so only their length is.
  auto secret = [](const std::optional<std::string>& v) { return v ? Variant(Redacted(*v)) : Variant(); };
  AnalyticsLog::Record({"attribution",
                        "transaction",
                        {{"product_id", productId},
                         {"currency", currencyCode},
                         {"quantity", quantity},
                         {"unit_price", unitPrice},
                         {"transaction_id", transactionId ? Variant(*transactionId) : Variant()},
                         {"receipt", secret(receipt)},
                         {"signature", secret(signature)}}});
}

namespace Attribution {

AttributionInstance* GetInstance(std::string_view key) {
  if (key.empty()) {
    EngineLog::Error("attribution: no account key is set; attribution stays off");
    return nullptr;
  }
  auto& accounts = S().accounts;
  auto it = accounts.find(key);
  if (it == accounts.end()) it = accounts.emplace(std::string(key), std::make_unique<AttributionInstance>()).first;
  return it->second.get();
}

int TransactionCount() { return S().transactions; }

}  // namespace Attribution

}  // namespace redoubt::sdk
