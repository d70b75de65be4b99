#include "platform/engine/animation/state_machine_behaviour.h"

#include <deque>

namespace redoubt::StateBehaviours {
namespace {
std::deque<StateBehaviourType>& registry() {
  static std::deque<StateBehaviourType> types;
  return types;
}
}  // namespace

const StateBehaviourType* Find(std::string_view name) {
  for (const StateBehaviourType& t : registry())
    if (t.name == name) return &t;
  return nullptr;
}

void Register(StateBehaviourType type) {
  // Loaded assets keep pointers to entries: a deque never moves them, and a second registration
  // of a name replaces the entry in place.
  for (StateBehaviourType& t : registry())
    if (t.name == type.name) {
      t = std::move(type);
      return;
    }
  registry().push_back(std::move(type));
}

std::unique_ptr<StateMachineBehaviour> Create(const StateBehaviourType& type, const Variant& fields,
                                              const FieldContext& ctx) {
  if (!type.create) return nullptr;
  std::unique_ptr<StateMachineBehaviour> b = type.create();
  if (fields.isNull()) return b;
  if (!type.fields) {
    ctx.Error("behaviour " + type.name + " has no fields");
    return nullptr;
  }
  if (!detail::ReadRecordFields(*type.fields, type.self(b.get()), fields, ctx)) return nullptr;
  return b;
}

}  // namespace redoubt::StateBehaviours
