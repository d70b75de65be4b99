#include "session/scene_names.h"

#include <filesystem>
#include <string>

#include "platform/engine/content.h"

namespace redoubt {

bool SceneIsAvailable(std::string_view name) {
  // The scene manager answers an unknown name only with an error line; this is its own test, on
  // the same file it would read.
  if (!Content::IsPlainName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(Content::Path("scenes/" + std::string(name) + ".json"), ec);
}

}  // namespace redoubt
