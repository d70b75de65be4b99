/*
 * Holds one process-wide quality index, starting at the highest level and returned there by a
 * world reset. Setting it clamps the index and reports the result to the trace.
 */
#include "platform/engine/quality_settings.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace redoubt::QualitySettings {
namespace {

int DefaultLevel() { return static_cast<int>(names().size()) - 1; }

// The reset listener is added once, on first access. Until then the level cannot have left its
// default, so no reset is missed.
int& Level() {
  static int level = [] {
    World::AddResetListener([] { Level() = DefaultLevel(); });
    return DefaultLevel();
  }();
  return level;
}

}  // namespace

const std::vector<std::string>& names() {
  static const std::vector<std::string> kNames = {"Low", "Medium", "High"};
  return kNames;
}

int GetQualityLevel() { return Level(); }

void SetQualityLevel(int index, bool applyExpensiveChanges) {
  const int last = static_cast<int>(names().size()) - 1;
  // With three names, 7 becomes 2 and -1 becomes 0.
  if (index < 0 || index > last) {
    const int clamped = std::clamp(index, 0, last);
    Debug::LogWarning("Quality level " + std::to_string(index) + " does not exist; using " + names()[clamped] + ".");
    index = clamped;
  }
  Level() = index;
  if (Trace::IsListening())
    Trace::Write(
        "quality",
        {{"level", Variant(index)}, {"name", Variant(names()[index])}, {"expensive", Variant(applyExpensiveChanges)}});
}

}  // namespace redoubt::QualitySettings
