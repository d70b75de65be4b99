// Store settings files from arbitrary bytes: either settings the store can sell from or a clear
// error that leaves the settings as they were, never a crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/store/store_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt::sdk;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  StoreSettings s;
  s.billingBridgeClass = "untouched";
  std::string error;
  if (ParseStoreSettings(text, "store.json", s, &error)) {
    // What was accepted is sellable: timings in range, one entry per product, owned ones listed.
    if (!(s.purchaseSeconds >= 0 && s.initialiseSeconds >= 0 && s.deferredSeconds >= 0)) __builtin_trap();
    for (size_t i = 0; i < s.products.size(); ++i) {
      const StoreProductSettings& p = s.products[i];
      if (p.id.empty() || !(p.amount >= 0) || p.currency.size() != 3) __builtin_trap();
      if (s.Find(p.id) != &p) __builtin_trap();
    }
    for (auto& id : s.owned)
      if (!s.Find(id)) __builtin_trap();
  } else {
    if (error.empty() || error.rfind("store.json", 0) != 0) __builtin_trap();  // a refusal names the file
    if (s.billingBridgeClass != "untouched") __builtin_trap();                   // ...and changes nothing
  }
  return 0;
}
