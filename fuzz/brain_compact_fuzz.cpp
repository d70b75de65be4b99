// The compact authoring form of brains from arbitrary bytes: a brain or clear errors naming the
// file, never a crash. A brain that imports exports to a text that imports again to the same text,
// and its stored form (what `redoubt brain import` writes) loads as the same brain.

#include <cstdint>
#include <string>
#include <vector>

#include "app/brain_compact.h"
#include "graph_ai/brain_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  auto brain = redoubt::app::ImportCompact(text, "short.json", errors);
  if (!brain) {
    if (errors.empty()) __builtin_trap();  // a refusal always says why
    for (const auto& e : errors)
      if (e.rfind("short.json", 0) != 0) __builtin_trap();  // and names the file
    return 0;
  }
  const std::string compact = redoubt::app::ExportCompact(*brain);
  auto again = redoubt::app::ImportCompact(compact, "again.json", errors);
  if (!again || redoubt::app::ExportCompact(*again) != compact) __builtin_trap();
  std::vector<std::string> warnings;
  auto stored = redoubt::ai::Brains::Parse("fuzz", redoubt::ai::Brains::Store(*brain), "stored.json", &errors, &warnings);
  if (!stored || redoubt::app::ExportCompact(*stored) != compact) __builtin_trap();
  return 0;
}
