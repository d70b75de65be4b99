#pragma once
// What the event-sending actions share: the payload read for the sender, delivery to another
// character's interpreter (through the registry of running interpreters, so only characters with
// an AI controller receive anything), and the area send of SendEventInArea and SetOffInArea.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graph_ai/ai_event.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"

namespace redoubt::ai::actions {

/// The four payload parameters of an event-sending action.
struct EventPayload {
  Value Value0, Value1, Value2, Value3;
};

/// An event of `type` with the payload dereferenced for the sender: the receiver gets constants.
EventDesc MakeEvent(State& state, AIEvent type, const EventPayload& payload);
/// A custom-trigger event matched by name (`Name` = the brain's custom trigger `trigger`, or ""
/// when the brain has none of that id).
EventDesc MakeNamedTrigger(State& state, std::int32_t trigger, const EventPayload& payload);

/// Feeds `desc` to the interpreter of the AI controller on `object`, not heard; false when the
/// object is none or has no AI controller.
bool DeliverTo(GameObject* object, const EventDesc& desc);
/// `DeliverTo` the target object, or every object of a target array (its first count elements);
/// true when at least one received the event. Another kind delivers nothing.
bool DeliverToTargets(State& state, const Value& target, const EventDesc& desc);

/// The zero value of `kind`: what a payload parameter holds before an author sets it.
Value ZeroOfKind(ValueType kind);
/// Gives the payload parameters (`Value0` to `Value3`) of a set-off action the kinds of the first
/// four values of its custom trigger (`Trigger`), leaving those beyond the trigger's values and
/// those `keep` names as they are. Nothing for an action without both.
void GivePayloadKinds(NodeBehaviour& action, const Brain& brain, const std::vector<std::string>& keep = {});
/// A set-off action of class `cls` (SetOff, SetOffFor, SetOffInArea) made for custom trigger
/// `trigger` of `brain`: the id stored and the payload given the trigger's value kinds. Null for
/// another class.
std::shared_ptr<BaseAction> MakeSetOff(std::string_view cls, const Brain& brain, std::int32_t trigger);
/// An event-sending action of class `cls` (GenerateEvent, SendEventTo, SendEventInArea) that sends
/// `event`. Null for another class.
std::shared_ptr<BaseAction> MakeEventSender(std::string_view cls, AIEvent event);

/// The area send: the actors within `Radius` of `Center` on `Team` relative to the character, in
/// query order, each fed `desc`; stops at the first without an AI controller (those already fed
/// keep the event). True when at least one received it and none was without a controller.
struct AreaParameters {
  Value Center = Value::Builtin(BuiltinValue::SelfPosition);
  Value Radius{10.0f};
  Value Team = Value::Enum(ValueType::Team, 1);
  Value IncludeDead{false};
  Value IncludeSelf{false};
};
bool SendInArea(State& state, const AreaParameters& area, const EventDesc& desc);

/// Declares the area parameters and the payload of class T (members of those names).
template <class T, class Builder>
Builder& AreaFields(Builder& b) {
  return b.Field("Center", &T::Center, FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::Object))
      .Field("Radius", &T::Radius, FieldOptions().Accept(ValueType::Float))
      .Field("Team", &T::Team, FieldOptions().Accept(ValueType::Team))
      .Field("IncludeDead", &T::IncludeDead, FieldOptions().Accept(ValueType::Boolean))
      .Field("IncludeSelf", &T::IncludeSelf, FieldOptions().Accept(ValueType::Boolean));
}
/// Payload values: any kind, or none (the zero value, their default).
inline FieldOptions PayloadKinds() { return FieldOptions().Accept(ValueType::Unknown).AcceptAny(); }
template <class T, class Builder>
Builder& PayloadFields(Builder& b) {
  return b.Field("Value0", &T::Value0, PayloadKinds().IgnoreNextValues())
      .Field("Value1", &T::Value1, PayloadKinds())
      .Field("Value2", &T::Value2, PayloadKinds())
      .Field("Value3", &T::Value3, PayloadKinds());
}

}  // namespace redoubt::ai::actions
