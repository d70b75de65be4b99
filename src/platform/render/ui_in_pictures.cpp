#include "platform/render/ui_in_pictures.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace redoubt::render::UiInPictures {
namespace {

// A handful of roots at most: a list searched by identity, pruned of those that went.
std::vector<Ref<GameObject>>& Marked() {
  static std::vector<Ref<GameObject>> marked;
  return marked;
}

}  // namespace

void LeaveOut(const GameObject* root) {
  if (!root || IsLeftOut(root)) return;
  auto& marked = Marked();
  std::erase_if(marked, [](const Ref<GameObject>& r) { return !r.get(); });
  marked.emplace_back(const_cast<GameObject*>(root));
}

bool IsLeftOut(const GameObject* object) {
  const auto& marked = Marked();
  return std::any_of(marked.begin(), marked.end(), [object](const Ref<GameObject>& r) { return r.get() == object; });
}

}  // namespace redoubt::render::UiInPictures
