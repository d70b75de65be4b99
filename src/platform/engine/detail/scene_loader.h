#pragma once
// Builds object trees from parsed scene and template documents.

#include <string>
#include <vector>

#include "platform/engine/variant.h"

namespace redoubt {
class GameObject;
class Scene;
}  // namespace redoubt

namespace redoubt::detail {

/// Builds the objects of a document into `scene` without waking them: a list of objects for a scene,
/// one object for a template. Errors ("file: place: message") go to `errors`. False when any was found;
/// what could be built stays built.
bool BuildTree(const Variant& objects, Scene* scene, const std::string& file, bool isTemplate,
               std::vector<std::string>* errors, std::vector<GameObject*>* roots);

}  // namespace redoubt::detail
