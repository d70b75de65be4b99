#pragma once
// The graphics quality level: an index into the engine's list of quality levels ("Low", "Medium",
// "High"). There is no renderer to tune on a phone here, so the level is a setting the game writes
// and reads back, and every change is written to the trace (kind "quality"). World::Reset puts it
// back to the default, the highest level, as a fresh start of the app would.

#include <string>
#include <string_view>
#include <vector>

namespace redoubt::QualitySettings {

/// The names of the levels, lowest first.
const std::vector<std::string>& names();
/// The current level index, 0 … names().size() − 1.
int GetQualityLevel();
/// Applies level `index`; an index outside the list is clamped into it and a warning names it.
void SetQualityLevel(int index, bool applyExpensiveChanges = true);

}  // namespace redoubt::QualitySettings
