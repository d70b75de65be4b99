// Preference files from arbitrary bytes: either a store or a clear error, never a crash.

#include <cstdint>
#include <string>

#include "platform/engine/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (redoubt::PlayerPrefs::LoadFromText(text, &error)) {
    // What was read must write back to a file that reads again.
    std::string again = redoubt::PlayerPrefs::ToText();
    if (!redoubt::PlayerPrefs::LoadFromText(again, &error)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
