#include "platform/kit/hearing.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt::kit {

// The limit is exclusive: Factor 0.5 and range 20 reach just under 10 m. A negative Factor counts
// as 0, which hears nothing.
bool CharacterHearing::CanHear(const GeneratedAlert& alert, float distance) const {
  return distance < std::max(Factor, 0.0f) * alert.Range;
}

void CharacterHearing::Hear(const GeneratedAlert& alert) {
  if (!isActiveAndEnabled()) return;
  ++heard_;
  Heard.Raise(alert);
  if (alert.IsHostile)
    sendAlerted();
}

namespace {
constexpr std::string_view kAlerted = "OnAlerted";

// Calls `method` of component `c` as a message without an argument does.
void Deliver(const GameObject& object, Component* c, const MethodInfo& method) {
  const TypeInfo* type = c->typeInfo();
  std::string error;
  if (!method.call(type->self(c), Variant(), nullptr, &error))
    EngineLog::Error("SendMessage " + std::string(kAlerted) + " to " + object.name() + " (" + type->name + "): " + error);
}
}  // namespace

// The message "OnAlerted" to the object, as `GameObject::SendMessage` delivers it, without looking
// for the receivers each time.
void CharacterHearing::sendAlerted() {
  GameObject* object = gameObject();
  if (!object) return;
  const auto& components = object->components();
  if (!receiversFound_ || object->componentsVersion() != receiversVersion_) {
    alertedReceivers_.clear();
    for (std::size_t i = 0; i < components.size(); ++i)
      if (const TypeInfo* type = components[i]->typeInfo())
        if (const MethodInfo* m = type->FindMethod(kAlerted, false)) alertedReceivers_.push_back({i, m});
    receiversVersion_ = object->componentsVersion();
    receiversFound_ = true;
  }
  // A receiver may destroy the object, or this component with its list of receivers.
  Ref<GameObject> self(object);
  Ref<CharacterHearing> hearing(this);
  for (std::size_t r = 0; r < alertedReceivers_.size(); ++r) {
    const std::size_t at = alertedReceivers_[r].index;
    Deliver(*object, components[at].get(), *alertedReceivers_[r].method);
    if (!self) return;
    if (hearing && object->componentsVersion() == receiversVersion_) continue;
    // A receiver changed the components: the rest of the walk goes on over the list as it is now.
    for (std::size_t i = at + 1; self && i < components.size(); ++i) {
      Component* c = components[i].get();
      const TypeInfo* type = c->typeInfo();
      if (const MethodInfo* m = type ? type->FindMethod(kAlerted, false) : nullptr) Deliver(*object, c, *m);
    }
    return;
  }
}

void CharacterHearing::OnEnable() { Alerts::AddHearing(this); }

void CharacterHearing::OnDisable() { Alerts::RemoveHearing(this); }

static const TypeRegistration<CharacterHearing> kHearingType =
    Reflect<CharacterHearing>("CharacterHearing").Field("Factor", &CharacterHearing::Factor);

}  // namespace redoubt::kit
