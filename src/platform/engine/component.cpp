/*
 * Forwards a component's questions about its place in the scene to the game object it is attached
 * to. While gameObject_ is null, its initial value, the accessors fall back to null, an empty
 * string or false, and SendMessage does nothing.
 */
#include "platform/engine/component.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace redoubt {
namespace {
// name() and tag() return references, so the detached case needs a string that outlives the call.
const std::string kNoName;
}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : kNoName; }
const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kNoName; }
bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SendMessage(std::string_view messageName, const Variant& argument) const {
  if (gameObject_) gameObject_->SendMessage(messageName, argument);
}

}  // namespace redoubt
