/*
 * Connects the attribution SDK when the component starts and forwards purchases to it. Awake makes
 * the component the current attribution service, Start picks the key and obtains the SDK instance,
 * and the purchase methods then report through that instance. Without a key the instance stays
 * unset, and each purchase method returns without doing anything, as it also does when called
 * before Start.
 */
#include "analytics/tenjin_sdk_initializer.h"

#include <nlohmann/json.hpp>

#include "analytics/attribution_settings.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

const TypeRegistration<TenjinSdkInitializer> kTenjinSdkInitializer =
    Reflect<TenjinSdkInitializer>("TenjinSdkInitializer")
        .Field("tenjinKey", &TenjinSdkInitializer::tenjinKey)
        .Method("TenjinConnect", &TenjinSdkInitializer::TenjinConnect);

// A text member of a JSON object, or none when it is missing or not a text.
std::optional<std::string> TextMember(const nlohmann::json& object, const char* key) {
  // Both callers' objects have passed an is_object() check before they get here.
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void TenjinSdkInitializer::Awake() {
  initializer = this;
  AttributionService::SetCurrent(this);
}

void TenjinSdkInitializer::Start() { TenjinConnect(); }

void TenjinSdkInitializer::OnDestroy() {
  // Cleared only while it still points here: another component's Awake may have taken the place
  // since.
  if (initializer.get() == this) initializer.reset();
  AttributionService::ClearCurrent(this);
}

void TenjinSdkInitializer::TenjinConnect() {
  // A key set on the component wins; the content folder's settings are consulted only when that
  // field is empty.
  const std::string& key = tenjinKey.empty() ? AttributionSettings::TenjinKey() : tenjinKey;
  if (key.empty()) {
    // A build without an attribution account: nothing to connect, and no purchase is reported.
    Debug::Log("TenjinSdkInitializer: the build names no attribution key (content/attribution.json); "
               "attribution stays off");
    return;
  }
  instance = sdk::Attribution::GetInstance(key);
  if (!instance) return;
  instance->SetAppStoreType(sdk::AppStoreType::GooglePlay);
  instance->Connect();
  instance->SubscribeAppLovinImpressions();
}

void TenjinSdkInitializer::OnProcessPurchase(const PurchasedProduct& purchaseEventArgs) {
  if (!instance) return;
  const double unitPrice = purchaseEventArgs.localizedPrice;
  const std::string& currency = purchaseEventArgs.isoCurrencyCode;
  // Parsed without exceptions: a broken receipt is only a receipt to ignore.
  const nlohmann::json receipt = nlohmann::json::parse(purchaseEventArgs.receipt, nullptr, false);
  if (receipt.is_discarded() || !receipt.is_object()) return;
  const std::optional<std::string> store = TextMember(receipt, "Store");
  const std::optional<std::string> payload = TextMember(receipt, "Payload");
  if (!store || !payload || *store != "GooglePlay") return;
  // The payload is itself JSON stored as text, hence the second parse:
  // {"Store":"GooglePlay","Payload":"{\"json\":\"A\",\"signature\":\"B\"}"} reports A as the
  // receipt and B as its signature. A receipt from a different store has already been dropped
  // above.
  const nlohmann::json details = nlohmann::json::parse(*payload, nullptr, false);
  if (details.is_discarded() || !details.is_object()) return;
  // Reported as one unit at the localized price, without a transaction id. If "json" or
  // "signature" is missing, the purchase is still sent with that part absent.
  instance->Transaction(purchaseEventArgs.productId, currency, 1, unitPrice, std::nullopt, TextMember(details, "json"),
                        TextMember(details, "signature"));
}

void TenjinSdkInitializer::CompletedAndroidPurchase(std::string_view ProductId, std::string_view CurrencyCode,
                                                    int Quantity, double UnitPrice, std::string_view Receipt,
                                                    std::string_view Signature) {
  if (!instance) return;
  instance->Transaction(ProductId, CurrencyCode, Quantity, UnitPrice, std::nullopt, std::string(Receipt),
                        std::string(Signature));
}

// The reverse of the Android call: a transaction id is passed and the signature is left out.
void TenjinSdkInitializer::CompletedIosPurchase(std::string_view ProductId, std::string_view CurrencyCode, int Quantity,
                                                double UnitPrice, std::string_view TransactionId,
                                                std::string_view Receipt) {
  if (!instance) return;
  instance->Transaction(ProductId, CurrencyCode, Quantity, UnitPrice, std::string(TransactionId), std::string(Receipt),
                        std::nullopt);
}

}  // namespace redoubt
