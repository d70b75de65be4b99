// Review settings (content/review.json) from arbitrary bytes: settings the stand-in can run, or a
// clear error naming the file that leaves them as they were, never a crash.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/review/review_sdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt::sdk;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReviewSettings s;
  s.requestSeconds = 7;
  std::string error;
  if (ReadReviewSettings(text, "review.json", s, error)) {
    if (!(std::isfinite(s.requestSeconds) && s.requestSeconds >= 0)) __builtin_trap();
    if (!(std::isfinite(s.launchSeconds) && s.launchSeconds >= 0)) __builtin_trap();
  } else {
    if (error.rfind("review.json", 0) != 0) __builtin_trap();  // a refusal names the file
    if (s.requestSeconds != 7) __builtin_trap();               // ...and changes nothing
  }
  return 0;
}
