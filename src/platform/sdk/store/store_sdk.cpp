// The store stand-in: a deterministic shop on the loop's unscaled clock (see store_sdk.h).
//
// Everything the store does later is a timed action in one queue, run at the start of a frame once
// its time has come, in the order it was queued; actions queued while the queue runs wait for the
// next frame, as a store's callbacks would. A reset drops whatever was still due.

#include "platform/sdk/store/store_sdk.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/content.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/sdk/timed_queue.h"

namespace redoubt::sdk {
namespace {

// receipt holds the exact text that was issued, because ValidateReceipt compares it character by
// character.
struct Transaction {
  std::string id;
  std::string productId;
  std::string receipt;
  bool finished = false;
};

// resets is the one counter that Reset raises instead of clearing. Delayed actions remember its
// value and do nothing if it has moved on. order keeps transaction ids as they were issued,
// whereas the map sorts them by id.
struct StoreState {
  bool settingsRead = false;
  StoreSettings settings;
  StoreListener* listener = nullptr;
  Ref<Object> owner;
  bool initialising = false;
  bool initialised = false;
  std::vector<Product> products;
  std::map<std::string, Transaction, std::less<>> transactions;
  std::vector<std::string> order;
  std::set<std::string, std::less<>> owned;
  std::set<std::string, std::less<>> deferred;
  bool inFlight = false;
  int purchases = 0;
  uint64_t serial = 0;
  std::vector<TimedAction> queue;
  uint64_t resets = 0;
  StoreController controller;
  ExtensionProvider extensions;
  AppleExtensions apple;
};

StoreState& S() {
  static StoreState s;
  return s;
}

double Now() { return Time::clock().unscaledTime; }

// Stores an absolute due time on the unscaled clock. With 0 seconds the action still goes through
// the queue and does not run inside the caller.
void After(double seconds, std::function<void()> run) { S().queue.push_back({Now() + seconds, std::move(run)}); }

void Say(const std::string& text) { EngineLog::Info("store: " + text); }

void Record(std::string_view event, std::string_view product = {}, std::string_view extraKey = {},
            std::string_view extra = {}) {
  if (!Trace::IsListening()) return;
  VariantRecord rec{{"event", event}};
  if (!product.empty()) rec.emplace_back("product", product);
  if (!extraKey.empty()) rec.emplace_back(std::string(extraKey), extra);
  Trace::Write("store", std::move(rec));
}

// Every entry point that depends on settings or ownership calls this first. The flag is set before
// loading, so a failed load is logged once and not retried until a reset.
void EnsureSettings() {
  StoreState& s = S();
  if (s.settingsRead) return;
  s.settingsRead = true;
  std::string error;
  StoreSettings read;
  if (LoadStoreSettings(Content::Path("store.json"), read, &error)) {
    s.settings = std::move(read);
  } else {
    // The store keeps its defaults: it sells nothing, and says why once.
    EngineLog::Error(error);
    s.settings = StoreSettings{};
  }
  // Ownership is seeded from the settings, replacing whatever the set held before.
  s.owned.clear();
  s.owned.insert(s.settings.owned.begin(), s.settings.owned.end());
}

// The listener is a raw pointer, so it is handed out only while owner tests true. Callbacks should
// go through here and accept null, which means that nobody is to be told.
StoreListener* Listener() { return S().owner ? S().listener : nullptr; }

// Searches the products accepted at initialisation, not the whole catalogue, so it returns null
// before initialisation has finished. The pointer goes into a vector that initialisation and Reset
// clear; do not keep it across a listener callback.
Product* Find(std::string_view id) {
  for (auto& p : S().products)
    if (p.definition.id == id) return &p;
  return nullptr;
}

// A deterministic stream for tokens and signatures (splitmix64): the same run gives the same
// receipts, and no two transactions share one.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::string Hex(uint64_t v) {
  // Sixteen digits and the terminator. Zero padding fixes the width: 255 gives 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string Token(uint64_t serial, int words) {
  std::string t;
  // Serials restart after a reset, so the reset count is added to the seed: serial 1 before and
  // after a reset yields different tokens.
  uint64_t x = serial * 0x2545f4914f6cdd1dull + S().resets;
  // Each round feeds its result into the next and appends 16 characters, so 4 words make 64.
  for (int i = 0; i < words; ++i) t += Hex(x = Mix(x));
  return t;
}

std::string MakeReceipt(const std::string& transactionId, const std::string& productId, uint64_t serial) {
  const StoreSettings& st = S().settings;
  nlohmann::ordered_json receipt;
  receipt["Store"] = st.store;
  receipt["TransactionID"] = transactionId;
  // The GooglePlay form nests JSON as text: Payload is a string holding an object whose json field
  // is again a string. A reader has to parse three times to reach the order data.
  if (st.store == "GooglePlay") {
    nlohmann::ordered_json data;
    data["orderId"] = transactionId;
    data["packageName"] = Application::identifier();
    data["productId"] = productId;
    // Milliseconds of the loop's clock, not calendar time: 12.5 seconds becomes 12500.
    data["purchaseTime"] = static_cast<int64_t>(Now() * 1000);
    data["purchaseState"] = 0;
    data["purchaseToken"] = Token(serial, 4);
    nlohmann::ordered_json payload;
    payload["json"] = data.dump();
    // Altering the serial starts another stream, so the signature does not simply begin with the
    // purchase token.
    payload["signature"] = Token(serial ^ 0x5a5a5a5aull, 8);
    receipt["Payload"] = payload.dump();
  } else {
    receipt["Payload"] = Token(serial, 16);
  }
  return receipt.dump();
}

// Issues a new transaction of `productId`; its identifier.
std::string Issue(const std::string& productId) {
  StoreState& s = S();
  // Incremented first, so the first transaction after a reset has serial 1.
  uint64_t serial = ++s.serial;
  char id[32];
  // The serial is split into two groups of at least four digits: 12345 becomes GPA.0001-2345.
  std::snprintf(id, sizeof id, "GPA.%04llu-%04llu", static_cast<unsigned long long>(serial / 10000),
                static_cast<unsigned long long>(serial % 10000));
  Transaction t{id, productId, MakeReceipt(id, productId, serial), false};
  s.order.push_back(t.id);
  s.transactions[t.id] = t;
  // The type comes from the registered definition. A product the app did not register is not found
  // here and gains no ownership; IssueOutside handles that case with the type it is given.
  if (Product* p = Find(productId); p && p->definition.type != ProductType::Consumable) s.owned.insert(productId);
  return t.id;
}

// Issues a new transaction of `productId` and hands it to the listener.
void Complete(const std::string& productId) { StoreSdk::DeliverAgain(Issue(productId)); }

void Fail(const std::string& productId, PurchaseFailureReason reason) {
  Record("purchaseFailed", productId, "reason", PurchaseFailureReasonName(reason));
  Say("purchase of " + productId + " failed: " + std::string(PurchaseFailureReasonName(reason)));
  // The product passed on may be null, for example when the id was never registered, so listeners
  // must check it.
  if (StoreListener* l = Listener()) l->OnPurchaseFailed(Find(productId), reason);
}

void Defer(const std::string& productId) {
  StoreState& s = S();
  // Recorded before the listener hears of it, so a listener may call ResolveDeferred from within
  // its callback. Being a set, it holds one entry per product however often that product is
  // deferred.
  s.deferred.insert(productId);
  Record("purchaseDeferred", productId);
  Say("purchase of " + productId + " is waiting for approval");
  if (StoreListener* l = Listener())
    if (Product* p = Find(productId)) l->OnPurchaseDeferred(*p);
  // With a positive delay the purchase is approved on its own; otherwise it waits until
  // ResolveDeferred is called.
  if (s.settings.deferredSeconds > 0) {
    uint64_t epoch = s.resets;
    After(s.settings.deferredSeconds, [productId, epoch] {
      if (S().resets == epoch) StoreSdk::ResolveDeferred(productId, true);
    });
  }
}

// Both InitiatePurchase overloads end here. Every result, including an immediate refusal, goes
// through the queue, so the listener is not called back while InitiatePurchase is still running.
void Purchase(std::string_view productIdText) {
  EnsureSettings();
  StoreState& s = S();
  std::string productId(productIdText);
  ++s.purchases;
  Product* p = Find(productId);
  Record("purchase", productId);
  // The store's readiness is tested first: before initialisation any id fails with
  // PurchasingUnavailable, even an unknown one. ProductUnavailable is reported only once the store
  // is initialised.
  if (!s.initialised || !p || !p->availableToPurchase) {
    const auto reason =
        !s.initialised ? PurchaseFailureReason::PurchasingUnavailable : PurchaseFailureReason::ProductUnavailable;
    After(0, [productId, reason] { Fail(productId, reason); });
    return;
  }
  // One purchase screen at a time, whatever the product. The refused attempt leaves the flag
  // alone, since it belongs to the purchase already running.
  if (s.inFlight) {
    After(0, [productId] { Fail(productId, PurchaseFailureReason::ExistingPurchasePending); });
    return;
  }
  s.inFlight = true;
  Say("purchase screen for " + productId + " (" + p->metadata.localizedPriceString + ")");
  After(s.settings.purchaseSeconds, [productId] {
    StoreState& s = S();
    // Cleared before the outcome is delivered, so the listener can start another purchase from its
    // callback.
    s.inFlight = false;
    // Looked up when the screen closes, so a SetOutcome made while the purchase is in flight
    // decides its result. If the product has gone from the settings, it fails with Unknown.
    const StoreProductSettings* ps = s.settings.Find(productId);
    const PurchaseOutcome outcome = ps ? ps->outcome : PurchaseOutcome::Failed;
    switch (outcome) {
      case PurchaseOutcome::Success:
        Complete(productId);
        break;
      case PurchaseOutcome::Cancelled:
        Fail(productId, PurchaseFailureReason::UserCancelled);
        break;
      case PurchaseOutcome::Failed:
        Fail(productId, ps ? ps->failure : PurchaseFailureReason::Unknown);
        break;
      case PurchaseOutcome::Deferred:
        Defer(productId);
        break;
    }
  });
}

void Tick() {
  StoreState& s = S();
  RunDue(s.queue, Now(), s.resets);
}

struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::BeginFrame, [](float) { Tick(); });
    World::AddResetListener([] { StoreSdk::Reset(); });
  }
};
// Its construction hooks the queue to the start of each frame and the store's reset to the world's
// reset.
const Binding kBinding;

}  // namespace

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string_view id, ProductType type) {
  for (auto& p : products_)
    if (p.id == id) return *this;  // the first registration of an identifier stands
  // The same text fills both identifier fields of the definition.
  products_.push_back({std::string(id), std::string(id), type});
  return *this;
}

const Product* StoreController::WithID(std::string_view id) const { return Find(id); }
const std::vector<Product>& StoreController::all() const { return S().products; }
// Only the id is taken from the product; price and availability are looked up again in the store's
// own list.
void StoreController::InitiatePurchase(const Product& product) { Purchase(product.definition.id); }
void StoreController::InitiatePurchase(std::string_view productId) { Purchase(productId); }

// Finds the transaction through the product's transactionID. A product that carries none the store
// knows is ignored without an error.
void StoreController::ConfirmPendingPurchase(const Product& product) {
  auto it = S().transactions.find(product.transactionID);
  if (it != S().transactions.end()) it->second.finished = true;
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> done) {
  EnsureSettings();
  Record("restore");
  Say("restoring purchases");
  const uint64_t epoch = S().resets;
  // Uses the purchase delay for the restore as well. done receives true even when nothing was
  // owned, but is not called at all if the store is reset first.
  After(S().settings.purchaseSeconds, [done = std::move(done), epoch] {
    // Owned products the app registered come back, each as a new transaction.
    std::vector<std::string> owned;
    for (auto& p : S().products)
      if (S().owned.count(p.definition.id)) owned.push_back(p.definition.id);
    for (auto& id : owned) {
      // The listener called for the previous product may have reset the store, so the count is
      // compared before each delivery and once more before done.
      if (S().resets != epoch) return;
      Complete(id);
    }
    if (S().resets != epoch) return;
    Record("restored", {}, "count", std::to_string(owned.size()));
    if (done) done(true);
  });
}

AppleExtensions& ExtensionProvider::GetAppleExtensions() { return S().apple; }

namespace StoreSdk {

void detail::Initialize(StoreListener* listener, Ref<Object> owner, const ConfigurationBuilder& builder) {
  EnsureSettings();
  StoreState& s = S();
  // A repeated call is ignored along with its listener and products. After a failed attempt both
  // flags are false, so the app may try again.
  if (s.initialising || s.initialised) return;
  s.initialising = true;
  s.listener = listener;
  s.owner = owner;
  Record("initialise", {}, "products", std::to_string(builder.products().size()));
  // Copied because the action runs later, when the caller's builder may no longer exist.
  std::vector<ProductDefinition> registered = builder.products();
  const uint64_t epoch = s.resets;
  After(s.settings.initialiseSeconds, [registered, epoch] {
    StoreState& s = S();
    if (s.resets != epoch) return;
    s.initialising = false;
    s.products.clear();
    for (auto& def : registered) {
      // Products the catalogue lacks are logged and left out, but do not fail initialisation as
      // long as at least one is known. Registering "a" and "b" with only "a" known leaves one
      // product.
      const StoreProductSettings* known = s.settings.Find(def.id);
      if (!known) {
        Say("the store knows no product \"" + def.id + "\"");
        continue;
      }
      Product p;
      p.definition = def;
      p.metadata = {known->price, known->title, known->currency, known->amount};
      p.availableToPurchase = known->available;
      s.products.push_back(std::move(p));
    }
    StoreListener* l = Listener();
    // A configured failure takes precedence over an empty product list and decides which reason is
    // reported.
    if (s.settings.initialiseFails || s.products.empty()) {
      const auto reason =
          s.settings.initialiseFails ? s.settings.initialiseFailure : InitializationFailureReason::NoProductsAvailable;
      // Emptied so that Find and all() show no products after a failed initialisation.
      s.products.clear();
      Record("initialiseFailed", {}, "reason", InitializationFailureReasonName(reason));
      Say("initialisation failed: " + std::string(InitializationFailureReasonName(reason)));
      if (l) l->OnInitializeFailed(reason);
      return;
    }
    // Set before the callback, so the listener can start a purchase from inside OnInitialized.
    s.initialised = true;
    Record("initialised", {}, "products", std::to_string(s.products.size()));
    Say("initialised with " + std::to_string(s.products.size()) + " products");
    if (l) l->OnInitialized(s.controller, s.extensions);
  });
}

bool IsInitialized() { return S().initialised; }

// Sells outside the listener flow: it needs the product in the catalogue but no initialised store,
// and calls no listener. The caller gets the receipt through out, which stays untouched when the
// product is unknown.
bool detail::IssueOutside(std::string_view productIdText, ProductType type, Product& out) {
  EnsureSettings();
  std::string productId(productIdText);
  const StoreProductSettings* known = S().settings.Find(productId);
  if (!known) return false;
  const std::string tx = Issue(productId);
  // Issue marks ownership only for registered products, so the type passed in covers the others.
  if (type != ProductType::Consumable) S().owned.insert(productId);
  out = Product{};
  out.definition = {productId, productId, type};
  out.metadata = {known->price, known->title, known->currency, known->amount};
  out.availableToPurchase = known->available;
  out.hasReceipt = true;
  out.receipt = S().transactions[tx].receipt;
  out.transactionID = tx;
  // No listener will confirm this sale, so the transaction is finished at once.
  S().transactions[tx].finished = true;
  return true;
}

// Checks run from the general to the specific: form, store, known transaction, exact text,
// product. The first mismatch decides the reason. why is written only on refusal and transactionId
// only on success; either may be null.
bool ValidateReceipt(std::string_view receipt, std::string_view productId, std::string* why,
                     std::string* transactionId) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is refused below.
  nlohmann::json doc = nlohmann::json::parse(receipt, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return refuse("the receipt is not a store receipt");
  auto store = doc.find("Store");
  auto tx = doc.find("TransactionID");
  if (store == doc.end() || !store->is_string() || tx == doc.end() || !tx->is_string())
    return refuse("the receipt is not a store receipt");
  if (store->get<std::string>() != Settings().store) return refuse("the receipt is from another store");
  auto it = S().transactions.find(tx->get<std::string>());
  if (it == S().transactions.end()) return refuse("the store issued no such transaction");
  // Compared as text, so a receipt that was parsed and written out again with different spacing or
  // key order is refused.
  if (it->second.receipt != receipt) return refuse("the receipt does not match the store's record");
  if (it->second.productId != productId) return refuse("the receipt is for another product");
  if (transactionId) *transactionId = it->second.id;
  return true;
}

const StoreSettings& Settings() {
  EnsureSettings();
  return S().settings;
}

// Ownership is replaced too, dropping anything bought so far. Products already built by an earlier
// initialisation keep their old prices and availability, while purchase outcomes follow the new
// settings.
void SetSettings(const StoreSettings& settings) {
  S().settings = settings;
  S().settingsRead = true;
  S().owned.clear();
  S().owned.insert(settings.owned.begin(), settings.owned.end());
}

// Loads the settings first so that a later load cannot overwrite the change. An unknown product is
// ignored, and failure matters only when the outcome is Failed.
void SetOutcome(std::string_view productId, PurchaseOutcome outcome, PurchaseFailureReason failure) {
  EnsureSettings();
  if (StoreProductSettings* p = S().settings.Find(productId)) {
    p->outcome = outcome;
    p->failure = failure;
  }
}

bool ResolveDeferred(std::string_view productIdText, bool approved) {
  std::string productId(productIdText);
  // Erasing comes first, so a repeated call, even from the listener, finds nothing waiting and
  // returns false.
  if (!S().deferred.erase(productId)) return false;
  if (approved)
    Complete(productId);
  else
    Fail(productId, PurchaseFailureReason::PaymentDeclined);
  return true;
}

// First deliveries through Complete take this path too. It needs both a known transaction and a
// registered product; true means the product was updated, even if no listener was there to hear of
// it.
bool DeliverAgain(std::string_view transactionId) {
  StoreState& s = S();
  auto it = s.transactions.find(transactionId);
  if (it == s.transactions.end()) return false;
  Transaction& t = it->second;
  Product* p = Find(t.productId);
  if (!p) return false;
  p->hasReceipt = true;
  p->receipt = t.receipt;
  p->transactionID = t.id;
  Record("purchased", t.productId, "transaction", t.id);
  Say("purchase of " + t.productId + " succeeded (transaction " + t.id + ")");
  PurchaseEventArgs args{*p};
  // Copied because the listener may reset the store, which destroys the transaction that t refers
  // to. For the same reason the transaction is looked up again afterwards instead of reusing t.
  const std::string id = t.id;
  if (StoreListener* l = Listener()) {
    if (l->ProcessPurchase(args) == PurchaseProcessingResult::Complete) {
      auto again = S().transactions.find(id);
      if (again != S().transactions.end()) again->second.finished = true;
    }
  }
  return true;
}

bool IsPurchaseInFlight() { return S().inFlight; }
bool Owns(std::string_view productId) {
  EnsureSettings();
  return S().owned.count(productId) > 0;
}
int PurchaseCount() { return S().purchases; }
std::vector<std::string> Transactions() { return S().order; }

// Serials restart, so the next sale is GPA.0000-0001 again, and the settings file is read anew
// when next needed.
void Reset() {
  StoreState& s = S();
  s.settingsRead = false;
  s.settings = StoreSettings{};
  s.listener = nullptr;
  s.owner.reset();
  s.initialising = s.initialised = false;
  s.products.clear();
  s.transactions.clear();
  s.order.clear();
  s.owned.clear();
  s.deferred.clear();
  s.inFlight = false;
  s.purchases = 0;
  s.serial = 0;
  s.queue.clear();
  // Raised, not cleared, so an action that captured the earlier count can tell that its store
  // state is gone.
  ++s.resets;
}

}  // namespace StoreSdk

}  // namespace redoubt::sdk
