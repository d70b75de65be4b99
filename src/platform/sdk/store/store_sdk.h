#pragma once
// The store purchasing service as the game sees it: a configuration of products registered by
// identifier and type, initialisation with a listener, the controller's product list (availability,
// localised price, currency, receipt), purchases, the Apple extension's restore, and receipt checks.
//
// This is a local stand-in for the platform store: it sells what content/store.json lists,
// deterministically, on the engine loop's unscaled clock (the purchase screen does not stop with
// the game's time scale).
// - Initialisation answers `initialiseSeconds` after Initialize(): OnInitialized with the products
//   the store knows among those registered (an unknown identifier is left out of the list), or
//   OnInitializeFailed when the settings say so or when the store knows none of them.
// - A purchase ends `purchaseSeconds` after it was started, as its product's outcome says:
//   success (a new transaction with a receipt, handed to ProcessPurchase), cancelled or failed
//   (OnPurchaseFailed), or deferred (OnPurchaseDeferred; it succeeds once approved, or fails with
//   PaymentDeclined when declined). One purchase at a time: a second one fails at once with
//   ExistingPurchasePending, an unknown or unavailable product with ProductUnavailable.
// - A transaction ProcessPurchase answers with Pending stays unfinished until ConfirmPendingPurchase;
//   DeliverAgain hands a transaction to ProcessPurchase a second time, as a store does when the
//   app's answer got lost.
// - Restore hands every owned non-consumable and subscription to ProcessPurchase again (each as a
//   new transaction), then calls its completion with true.
// Receipts are opaque texts: a JSON object {"Store", "TransactionID", "Payload"}; for Google Play
// the payload is {"json": purchase data, "signature": its signature}. Only the store can say whether
// a receipt is one it issued: ValidateReceipt. Receipts are never written to the log or the trace.
//
// Every callback is delivered on the main loop, from the frame's first phase, and goes to the
// trace ("store" records) and to the engine log as an info line ("store: purchase of X succeeded").

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/sdk/store/store_settings.h"

namespace redoubt::sdk {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductMetadata {
  std::string localizedPriceString;  ///< "$2.99"
  std::string localizedTitle;
  std::string isoCurrencyCode;  ///< "USD"
  double localizedPrice = 0;    ///< 2.99
};

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;  ///< the same identifier, as the store names it
  ProductType type = ProductType::Consumable;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = false;
  bool hasReceipt = false;
  /// The receipt of the latest transaction ("" before one); opaque, secret.
  std::string receipt;
  std::string transactionID;
};

/// What ProcessPurchase receives: the product as purchased, with its receipt.
struct PurchaseEventArgs {
  Product purchasedProduct;
};

enum class PurchaseProcessingResult { Complete, Pending };

/// The products one initialisation registers.
class ConfigurationBuilder {
 public:
  /// A configuration of the standard purchasing module.
  static ConfigurationBuilder Instance() { return {}; }
  ConfigurationBuilder& AddProduct(std::string_view id, ProductType type);
  const std::vector<ProductDefinition>& products() const { return products_; }

 private:
  std::vector<ProductDefinition> products_;
};

/// The store's answer to an initialisation: the list of products it sells, and purchases.
class StoreController {
 public:
  /// The product of that identifier, or null when the store does not know it.
  const Product* WithID(std::string_view id) const;
  const std::vector<Product>& all() const;
  void InitiatePurchase(const Product& product);
  void InitiatePurchase(std::string_view productId);
  /// Finishes a transaction that ProcessPurchase left Pending.
  void ConfirmPendingPurchase(const Product& product);
};

class AppleExtensions {
 public:
  /// Hands owned products to ProcessPurchase again, then calls `done(true)`.
  void RestoreTransactions(std::function<void(bool)> done);
};

class ExtensionProvider {
 public:
  AppleExtensions& GetAppleExtensions();
};

/// Receives the store's answers. All calls come from the main loop.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason error, std::string_view message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
  /// `product` is null when the store knows no product of that identifier.
  virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason failureReason) = 0;
  /// The purchase waits for someone's approval (a parent's, a bank's); it ends later.
  virtual void OnPurchaseDeferred(const Product& /*product*/) {}
};

namespace StoreSdk {

namespace detail {
void Initialize(StoreListener* listener, Ref<Object> owner, const ConfigurationBuilder& builder);
/// For the native billing bridge, which sells through the same store: issues a finished
/// transaction of `productId` outside the listener's path. False when the store lists no such product.
bool IssueOutside(std::string_view productId, ProductType type, Product& out);
}  // namespace detail

/// Starts the store with `listener` (an engine object implementing StoreListener; answers stop
/// once it is destroyed). A second call while one is under way or done does nothing.
template <class Impl>
void Initialize(Impl* listener, const ConfigurationBuilder& builder) {
  static_assert(std::is_base_of_v<Object, Impl> && std::is_base_of_v<StoreListener, Impl>,
                "the store's listener is an engine object that implements StoreListener");
  detail::Initialize(listener, Ref<Object>(static_cast<Object*>(listener)), builder);
}
bool IsInitialized();

/// True when `receipt` is one this store issued, for a transaction of `productId` that it
/// completed or is completing. A forged, altered or replayed-for-another-product receipt is
/// refused; `why` says why (never quoting the receipt). `transactionId` receives the transaction
/// the receipt stands for, as the store recorded it.
bool ValidateReceipt(std::string_view receipt, std::string_view productId, std::string* why = nullptr,
                     std::string* transactionId = nullptr);

// Inspection and test hooks ----------------------------------------------------------------------
/// The settings in force (read from content/store.json on first use).
const StoreSettings& Settings();
/// Replaces the settings (tests; the file is then not read).
void SetSettings(const StoreSettings& settings);
/// Sets how purchases of `productId` end from now on (the store must list it).
void SetOutcome(std::string_view productId, PurchaseOutcome outcome,
                PurchaseFailureReason failure = PurchaseFailureReason::PaymentDeclined);
/// Ends the deferred purchase of `productId`: approved (a success) or declined (PaymentDeclined).
/// False when none is deferred.
bool ResolveDeferred(std::string_view productId, bool approved);
/// Hands the completed transaction again to ProcessPurchase, as a store does when the app's answer
/// got lost. False when the store issued no such transaction.
bool DeliverAgain(std::string_view transactionId);
/// True while a purchase screen is up (started, not yet ended or deferred).
bool IsPurchaseInFlight();
/// True when the player owns the non-consumable or subscription `productId`.
bool Owns(std::string_view productId);
/// Purchases started since the last reset.
int PurchaseCount();
/// The transactions the store issued, oldest first.
std::vector<std::string> Transactions();
/// Back to a fresh store: not initialised, no listener, no transactions, the settings to be read
/// again. World::Reset does this too.
void Reset();

}  // namespace StoreSdk

}  // namespace redoubt::sdk
