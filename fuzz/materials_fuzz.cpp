// Material catalogues (content/materials.json) from arbitrary bytes: materials, or errors naming
// the file, never a crash.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace {
struct Quiet {
  Quiet() { redoubt::LogSinks::SetConsole(nullptr); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  const bool ok = Materials::LoadFromText(text, "materials.json", &errors);
  if (!ok && errors.empty()) __builtin_trap();  // a refusal always says why
  for (auto& e : errors)
    if (e.find("materials.json") == std::string::npos) __builtin_trap();
  Materials::Clear();
  return 0;
}
