// The native billing bridge stand-in (see native_billing.h). Answers wait for the start of the next
// frame, as a plug-in's messages to the engine would.

#include "platform/sdk/store/native_billing.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt::sdk::NativeBilling {
namespace {

// ready starts false and is set a frame after initializeIAPSdk; price answers depend on it.
struct BridgeObject {
  std::string className;
  bool ready = false;
  std::string context, activity;
};

struct BillingState {
  std::map<int, BridgeObject> objects;
  int lastHandle = 0;
  Answers answers;
  std::vector<std::string> calls;
  std::vector<std::function<void()>> pending;
};

BillingState& B() {
  static BillingState b;
  return b;
}

void Record(std::string_view event, std::string_view detail = {}) {
  if (!Trace::IsListening()) return;
  VariantRecord rec{{"event", event}};
  if (!detail.empty()) rec.emplace_back("detail", detail);
  Trace::Write("billing", std::move(rec));
}

// Queues an answer for the next Tick, so listeners are not called from inside Call.
void Later(std::function<void()> fn) { B().pending.push_back(std::move(fn)); }

void Tick() {
  if (B().pending.empty()) return;
  // The list is moved out first because a callback may queue more work. That work lands in the
  // emptied pending list and runs next frame, instead of growing the vector being iterated.
  auto due = std::move(B().pending);
  B().pending.clear();
  for (auto& fn : due) fn();
}

// Problems with the product are reported through the failed event, not the return value of Call,
// which is true for any purchaseProduct with one argument.
void Purchase(const std::string& productId) {
  const StoreProductSettings* p = StoreSdk::Settings().Find(productId);
  if (!p || !p->available) {
    Later([] {
      B().answers.failed.Raise(std::string(PurchaseFailureReasonName(PurchaseFailureReason::ProductUnavailable)));
    });
    return;
  }
  // The outcome is read at the time of the call; changing it before the next frame does not alter
  // an answer already queued.
  switch (p->outcome) {
    case PurchaseOutcome::Success:
      Later([productId] {
        // Issuing waits until the answer is delivered, so the transaction and its receipt are
        // created in the next frame. If the store no longer lists the product by then, no event is
        // raised.
        PurchaseEventArgs args;
        // The bridge's products carry no type; ownership follows the store's own list.
        if (!StoreSdk::detail::IssueOutside(productId, ProductType::Consumable, args.purchasedProduct)) return;
        Record("purchased", productId);
        B().answers.purchased.Raise(args);
      });
      break;
    case PurchaseOutcome::Cancelled:
    case PurchaseOutcome::Failed: {
      // A cancelled purchase reports UserCancelled whatever failure the product has configured.
      const auto reason = p->outcome == PurchaseOutcome::Cancelled ? PurchaseFailureReason::UserCancelled : p->failure;
      Later([reason] { B().answers.failed.Raise(std::string(PurchaseFailureReasonName(reason))); });
      break;
    }
    case PurchaseOutcome::Deferred:
      Record("deferred", productId);
      break;
  }
}

struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::BeginFrame, [](float) { Tick(); });
    World::AddResetListener([] { Reset(); });
  }
};
const Binding kBinding;

}  // namespace

std::string CurrentActivity() { return "com.redoubt.game/.PlayerActivity"; }
std::string ApplicationContext() { return "com.redoubt.game"; }

int Create(std::string_view className) {
  const std::string& known = StoreSdk::Settings().billingBridgeClass;
  // An empty name is refused explicitly, so it cannot match a configured class that is empty too.
  if (className.empty() || className != known) {
    EngineLog::Error("billing: no native class \"" + std::string(className) + "\"");
    return 0;
  }
  // Handles count up from 1, which leaves 0 free to mean failure.
  int handle = ++B().lastHandle;
  B().objects[handle].className = std::string(className);
  Record("create", className);
  return handle;
}

bool Call(int object, std::string_view methodText, const std::vector<std::string>& args) {
  auto it = B().objects.find(object);
  std::string method(methodText);
  // Built before the object is looked up so that the error line can show the whole call. With the
  // single argument "gold", getProductPrice becomes "getProductPrice(gold)".
  std::string call = method + "(";
  for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
  call += ")";
  if (it == B().objects.end()) {
    EngineLog::Error("billing: " + call + " on no native object");
    return false;
  }
  BridgeObject& o = it->second;
  auto arity = [&](size_t n) {
    if (args.size() == n) return true;
    EngineLog::Error("billing: " + method + " takes " + std::to_string(n) + " arguments");
    return false;
  };
  if (method == "setContextAndActivity") {
    if (!arity(2)) return false;
    o.context = args[0];
    o.activity = args[1];
  } else if (method == "initializeIAPSdk") {
    if (!arity(0)) return false;
    // Captures the handle and looks it up again later, because a reset may have removed the object
    // before this runs.
    Later([object] {
      if (auto found = B().objects.find(object); found != B().objects.end()) found->second.ready = true;
    });
  } else if (method == "getProductPrice") {
    if (!arity(1)) return false;
    const std::string id = args[0];
    // Readiness is tested when the answer is due, not when the call is made. Answers run in queue
    // order, so initializeIAPSdk followed by getProductPrice in the same frame still yields a
    // price. If a condition fails, nothing is raised.
    Later([object, id] {
      auto found = B().objects.find(object);
      const StoreProductSettings* p = StoreSdk::Settings().Find(id);
      if (found == B().objects.end() || !found->second.ready || !p) return;
      B().answers.prices.Raise(id, p->price);
    });
  } else if (method == "purchaseProduct") {
    if (!arity(1)) return false;
    Purchase(args[0]);
  } else if (method == "restorePurchase") {
    if (!arity(0)) return false;
    // Lists owned products in catalogue order and does not require the bridge to be ready. Owning
    // "a" and "b" gives status 1, count 2 and both ids; owning none still raises a report, with
    // count 0.
    Later([] {
      nlohmann::ordered_json report;
      std::vector<std::string> ids;
      for (auto& p : StoreSdk::Settings().products)
        if (StoreSdk::Owns(p.id)) ids.push_back(p.id);
      report["status"] = 1;
      report["count"] = ids.size();
      report["productIds"] = ids;
      B().answers.restored.Raise(report.dump());
    });
  } else {
    EngineLog::Error("billing: the native class has no method \"" + method + "\"");
    return false;
  }
  // Only accepted calls get this far; an unknown object, unknown method or wrong argument count
  // has already returned false.
  B().calls.push_back(call);
  Record("call", call);
  return true;
}

Answers& Results() { return B().answers; }
const std::vector<std::string>& Calls() { return B().calls; }

// lastHandle is deliberately absent from this list: as it keeps counting, a handle from before the
// reset cannot name an object created afterwards.
void Reset() {
  BillingState& b = B();
  b.objects.clear();
  b.answers = Answers{};
  b.calls.clear();
  b.pending.clear();
}

}  // namespace redoubt::sdk::NativeBilling
