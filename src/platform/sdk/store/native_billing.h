#pragma once
// The native billing bridge on Android as the game sees it: an object of a native class created by
// its fully qualified name, whose methods are called by name with text arguments; its answers come
// back as events on the main loop.
//
// This is a local stand-in that sells through the store stand-in (store_sdk.h): the same catalogue,
// outcomes and receipts. The one class it knows is the build's `billingBridgeClass`
// (content/store.json). Methods:
//   "setContextAndActivity"(context, activity)   remembered
//   "initializeIAPSdk"()                         the bridge is ready from the next frame
//   "getProductPrice"(productId)                 -> prices(productId, localised price) when the
//                                                   bridge is ready and the store lists the product
//   "purchaseProduct"(productId)                 -> purchased(args) or failed(reason name), as the
//                                                   product's outcome says ("deferred" reports nothing)
//   "restorePurchase"()                          -> restored(JSON {"status", "count", "productIds"})
// Every call is written to the trace ("billing" records); answers carrying receipts are recorded
// without them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/events.h"
#include "platform/sdk/store/store_sdk.h"

namespace redoubt::sdk::NativeBilling {

struct Answers {
  Event<const std::string&, const std::string&> prices;
  Event<const PurchaseEventArgs&> purchased;
  Event<const std::string&> failed;
  Event<const std::string&> restored;
};

/// The current activity and its application context, as the engine's Android player hands them out.
std::string CurrentActivity();
std::string ApplicationContext();

/// Creates an object of the native class `className`; its handle, or 0 (with an error line) when
/// there is no such class.
int Create(std::string_view className);
/// Calls `method` on the object with `args`. False (with an error line) for an unknown object,
/// method or argument count.
bool Call(int object, std::string_view method, const std::vector<std::string>& args = {});
Answers& Results();
/// The calls made since the last reset, as "method(arg, arg)".
const std::vector<std::string>& Calls();
/// Back to no objects, no listeners. World::Reset does this too.
void Reset();

}  // namespace redoubt::sdk::NativeBilling
