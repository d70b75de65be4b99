#pragma once
// Which scenes exist, for the loaders that build a scene name from stored progress.

#include <string_view>

namespace redoubt {

/// True when a scene document of this name exists in the content folder (the only place the scene
/// manager loads from).
bool SceneIsAvailable(std::string_view name);

}  // namespace redoubt
