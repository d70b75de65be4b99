/*
 * Stands between the store's raw results and the static events. A success must pass the receipt
 * check and then the set of transactions already raised; failures and prices are forwarded as they
 * come, and a restore report is parsed into a struct before it is raised. The entry points and
 * their state are static, so they need no live component.
 */
#include "monetisation/purchases/ordo_iap_listener.h"

#include <set>

#include "monetisation/ordo_debuger.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace redoubt::OrdoNativeIAP {
namespace {

// Transactions already raised as successes in this run.
std::set<std::string, std::less<>>& Granted() {
  // Built on first use, so it is ready for the reset handler or a purchase whatever the order of
  // static initialisation. It lives in memory only and starts empty in each run.
  static std::set<std::string, std::less<>> granted;
  return granted;
}

// Constructed once through `kBinding` during static initialisation, which registers the reset
// handler without any explicit call. The transactions are forgotten together with the subscribers,
// so after a reset the same transaction can be raised again.
struct Binding {
  Binding() {
    World::AddResetListener([] {
      OrdoIAPListener::purchaseSuccess.RemoveAll();
      OrdoIAPListener::purchaseFail.RemoveAll();
      OrdoIAPListener::purchaseRestore.RemoveAll();
      OrdoIAPListener::OnProductPriceSuccess.RemoveAll();
      Granted().clear();
    });
  }
};
const Binding kBinding;

const TypeRegistration<IAPRestoreIDs> kRestoreIds = Reflect<IAPRestoreIDs>("IAPRestoreIDs")
                                                        .Field("status", &IAPRestoreIDs::status)
                                                        .Field("count", &IAPRestoreIDs::count)
                                                        .Field("productIds", &IAPRestoreIDs::productIds);

// The registered names lead to the `Message` forms because a by-name call passes one owned string,
// while the static entry points take a view.
const TypeRegistration<OrdoIAPListener> kListener =
    Reflect<OrdoIAPListener>("OrdoIAPListener")
        .Method("purchaseFailed", &OrdoIAPListener::purchaseFailedMessage)
        .Method("purchaseRestored", &OrdoIAPListener::purchaseRestoredMessage);

}  // namespace

std::string IAPRestoreIDs::ToString() const {
  std::string text = "status: " + std::to_string(status) + " count: " + std::to_string(count) + " productIds: ";
  // The list itself, not `count`, says how many there are.
  for (size_t i = 0; i < productIds.size(); ++i) text += " [" + std::to_string(i) + "] " + productIds[i] + " : ";
  return text;
}

void OrdoIAPListener::Start() { DontDestroyOnLoad(gameObject()); }

void OrdoIAPListener::purchaseSuccessfull(const sdk::PurchaseEventArgs& args) {
  const sdk::Product& product = args.purchasedProduct;
  std::string why, transaction;
  // This check comes first because it supplies the transaction used below, and because a refused
  // receipt must not enter the set and block a later valid delivery.
  if (!sdk::StoreSdk::ValidateReceipt(product.receipt, product.definition.id, &why, &transaction)) {
    Debug::LogWarning("OrdoIAPListener: purchase of '" + product.definition.id +
                      "' not granted: the store did not confirm it (" + why + ")");
    return;
  }
  // Once per transaction of the receipt itself, whatever the product record claims.
  if (!Granted().insert(transaction).second) {
    Debug::LogWarning("OrdoIAPListener: purchase of '" + product.definition.id + "' already granted (transaction " +
                      transaction + ")");
    return;
  }
  // The transaction is recorded before the event is raised, so a subscriber that leads back here
  // with the same one is stopped. If "T1" arrives twice, the first insert succeeds and raises; the
  // second finds it present and only warns.
  purchaseSuccess.Raise(args);
}

void OrdoIAPListener::purchaseFailed(std::string_view error) { purchaseFail.Raise(std::string(error)); }

bool OrdoIAPListener::ReadRestoreIds(std::string_view jsonData, IAPRestoreIDs& out, std::string* error) {
  nlohmann::ordered_json json;
  std::string parseError;
  if (!detail::ParseJson(std::string(jsonData), "restore report", json, parseError)) {
    if (error) *error = parseError;
    return false;
  }
  Variant doc = detail::JsonToVariant(json);
  std::vector<std::string> errors;
  FieldContext at{"restore report", "", &errors};
  IAPRestoreIDs read;
  // Both signs of trouble count: a read that returns false, and a field error collected along the
  // way. When errors were collected, the first one is reported.
  if (!Codec<IAPRestoreIDs>::Read(doc, read, at) || !errors.empty()) {
    if (error) *error = errors.empty() ? "restore report: malformed" : errors.front();
    return false;
  }
  // Assigned only after every check has passed, so a failed read leaves the caller's `out` as it
  // was.
  out = std::move(read);
  return true;
}

void OrdoIAPListener::purchaseRestored(std::string_view jsonData) {
  IAPRestoreIDs ids;
  std::string error;
  if (!ReadRestoreIds(jsonData, ids, &error)) {
    Debug::LogError("OrdoIAPListener: " + error);
    return;
  }
  purchaseRestore.Raise(ids);
}

void OrdoIAPListener::productPriceSuccessFull(std::string_view productID, std::string_view localizedPrice) {
  OrdoDebuger::Log("ProductPriceInfoClassData: " + std::string(productID));
  OrdoDebuger::Log("ProductPriceInfoClassData: " + std::string(localizedPrice));
  // The strings built here last only until Raise returns; a subscriber that wants to keep a value
  // must copy it.
  OnProductPriceSuccess.Raise(std::string(productID), std::string(localizedPrice));
}

}  // namespace redoubt::OrdoNativeIAP
