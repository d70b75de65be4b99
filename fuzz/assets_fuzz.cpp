// Asset lists (content/assets.json) from arbitrary bytes: loaded clips and sprites, or a clear
// error naming the file that changes nothing, never a crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/engine/io/assets.h"

namespace {
struct Quiet {
  Quiet() { redoubt::LogSinks::SetConsole(nullptr); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace redoubt;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!Assets::LoadFromText(text, "assets.json", &error) && error.rfind("assets.json", 0) != 0) __builtin_trap();
  return 0;
}
