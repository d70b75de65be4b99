// Ad settings (content/ads.json) from arbitrary bytes: settings the stand-in can serve from, or a
// clear error naming the file that leaves the settings as they were, never a crash.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/ads/ad_sdk_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt::sdk;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AdSettings s;
  s.networkName = "untouched";
  std::string error;
  if (ParseAdSettings(text, "ads.json", s, &error)) {
    if (!(std::isfinite(s.initialiseSeconds) && s.initialiseSeconds >= 0)) __builtin_trap();
    if (!(std::isfinite(s.refreshSeconds) && s.refreshSeconds >= 0)) __builtin_trap();
    if (!std::isfinite(s.revenue)) __builtin_trap();
    for (auto& f : s.formats)
      if (!(std::isfinite(f.loadSeconds) && f.loadSeconds >= 0 && std::isfinite(f.adSeconds) && f.adSeconds >= 0))
        __builtin_trap();
  } else {
    if (error.rfind("ads.json", 0) != 0) __builtin_trap();  // a refusal names the file
    if (s.networkName != "untouched") __builtin_trap();     // ...and changes nothing
  }
  return 0;
}
