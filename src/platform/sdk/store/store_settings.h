#pragma once
// Settings of the store stand-in and of the build's store data, read from content/store.json.
//
//   { "store": "GooglePlay",                      the store the receipts name: "GooglePlay" or
//                                                 "AppleAppStore"
//     "initialiseSeconds": 0.2,                   seconds until the store answers, >= 0
//     "initialiseFailure": "",                    "" or a reason the store refuses to start:
//                                                 "PurchasingUnavailable", "NoProductsAvailable",
//                                                 "AppNotKnown"
//     "purchaseSeconds": 0.5,                     seconds the purchase screen stays up, >= 0
//     "deferredSeconds": 0,                       a deferred purchase is approved this long after
//                                                 it was deferred; 0: only when a test says so
//     "products": [                               what the store sells
//       { "id": "com.redoubt.removeads",          product identifier (letters, digits, '.', '_')
//         "price": "$2.99",                       the localised price text
//         "amount": 2.99,                         the price as a number, >= 0
//         "currency": "USD",                      ISO 4217 code, three capital letters
//         "title": "Remove Ads",                  optional
//         "available": true,                      optional; false: listed but not for sale
//         "outcome": "success",                   optional: "success", "cancelled", "failed" or
//                                                 "deferred"
//         "failure": "PaymentDeclined" } ],       optional: the reason of a "failed" outcome
//     "owned": ["com.redoubt.removeads"],         non-consumables the player bought before
//     "removeAdsProductId": "...",                build setting: the product that removes ads
//     "billingBridgeClass": "..." }               build setting: the native billing bridge class
//
// Every key is optional and so is the file; without it the store knows no product. Unknown keys
// are errors, so a misspelt setting does not pass unnoticed. Loading is all or nothing: a malformed
// file changes nothing and gives one error naming the file and the place ("store.json:3:9: ..." for
// syntax, "store.json: products[1].amount: ..." for a value).

#include <string>
#include <string_view>
#include <vector>

namespace redoubt::sdk {

/// How a purchase the store accepted ends.
enum class PurchaseOutcome { Success, Cancelled, Failed, Deferred };

/// Why a purchase failed, as the store names it.
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

/// Why the store refused to start.
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);
bool PurchaseFailureReasonFromName(std::string_view name, PurchaseFailureReason& out);
std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view PurchaseOutcomeName(PurchaseOutcome outcome);

struct StoreProductSettings {
  std::string id;
  std::string price;
  double amount = 0;
  std::string currency = "USD";
  std::string title;
  bool available = true;
  PurchaseOutcome outcome = PurchaseOutcome::Success;
  PurchaseFailureReason failure = PurchaseFailureReason::PaymentDeclined;
};

struct StoreSettings {
  std::string store = "GooglePlay";
  float initialiseSeconds = 0;
  bool initialiseFails = false;
  InitializationFailureReason initialiseFailure = InitializationFailureReason::PurchasingUnavailable;
  float purchaseSeconds = 0.5f;
  float deferredSeconds = 0;
  std::vector<StoreProductSettings> products;
  std::vector<std::string> owned;
  std::string removeAdsProductId;
  std::string billingBridgeClass;

  /// The product of that identifier, or null.
  const StoreProductSettings* Find(std::string_view id) const;
  StoreProductSettings* Find(std::string_view id);
};

/// Reads settings from text; `file` names it in errors. False, with `error` naming the file and the
/// place, when the text is malformed; `out` is then unchanged.
bool ParseStoreSettings(std::string_view text, const std::string& file, StoreSettings& out,
                        std::string* error = nullptr);
/// Reads a settings file. A missing file gives the defaults and true; an unreadable or malformed one
/// gives false with the error, and `out` unchanged.
bool LoadStoreSettings(const std::string& path, StoreSettings& out, std::string* error = nullptr);

}  // namespace redoubt::sdk
