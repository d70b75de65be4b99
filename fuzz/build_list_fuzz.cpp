// Build lists (content/scenes/build.json) from arbitrary bytes: plain scene names only, and an
// error naming the file for everything refused.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names, errors;
  const bool ok = SceneManager::ParseBuildList(text, "build.json", names, errors);
  if (ok != errors.empty()) __builtin_trap();
  for (auto& e : errors)
    if (e.find("build.json") == std::string::npos) __builtin_trap();
  for (auto& n : names)
    if (!Content::IsPlainName(n)) __builtin_trap();  // a name never leaves the scenes folder
  return 0;
}
