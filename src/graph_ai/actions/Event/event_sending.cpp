/*
 * Builds events with the sender's values, feeds them to the running interpreters of characters,
 * and creates event-sending nodes from code. An action first makes an EventDesc with MakeEvent or
 * MakeNamedTrigger, then passes it to DeliverToTargets or SendInArea, and both end in DeliverTo
 * for a single receiver. The factories work through the registered fields of a node class, so they
 * need no access to the concrete action types but depend on the field names used at registration.
 */
#include "graph_ai/actions/Event/event_sending.h"

#include <algorithm>

#include "graph_ai/brain.h"
#include "graph_ai/expressions/actor_query.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/kit/actor_registry.h"

namespace redoubt::ai::actions {

EventDesc MakeEvent(State& state, AIEvent type, const EventPayload& payload) {
  EventDesc desc;
  desc.Type = type;
  desc.Value0 = state.Dereference(payload.Value0);
  desc.Value1 = state.Dereference(payload.Value1);
  desc.Value2 = state.Dereference(payload.Value2);
  desc.Value3 = state.Dereference(payload.Value3);
  return desc;
}

// Only the name is filled in, not the ID. An unknown trigger still yields an event, with no name
// set, so the actions check HasTrigger before calling this.
EventDesc MakeNamedTrigger(State& state, std::int32_t trigger, const EventPayload& payload) {
  EventDesc desc = MakeEvent(state, AIEvent::Trigger, payload);
  const Trigger* t = state.brain() ? state.brain()->GetTrigger(trigger) : nullptr;
  if (t) desc.Name = t->Name;
  return desc;
}

Value ZeroOfKind(ValueType kind) {
  switch (kind) {
    case ValueType::Object:
      // The null is cast so that its type selects the Value constructor; the Sound case does the
      // same with AudioClip.
      return Value(static_cast<GameObject*>(nullptr));
    case ValueType::Sound:
      return Value(static_cast<const AudioClip*>(nullptr));
    case ValueType::Text:
      return Value(std::string());
    case ValueType::Array:
      return Value(ValueArray(), 0, ValueType::Unknown);
    default:
      return Value(0, 0, 0, kind);
  }
}

void GivePayloadKinds(NodeBehaviour& action, const Brain& brain, const std::vector<std::string>& keep) {
  const NodeClass* cls = action.Class();
  const NodeField* triggerField = cls ? cls->FindField("Trigger") : nullptr;
  const TriggerReference* ref = triggerField ? FieldAddress<TriggerReference>(action, *triggerField) : nullptr;
  const Trigger* trigger = ref ? brain.GetTrigger(ref->ID) : nullptr;
  if (!trigger) return;
  static const char* kPayload[] = {"Value0", "Value1", "Value2", "Value3"};
  // A trigger with two values sets Value0 and Value1 and leaves Value2 and Value3 alone; one with
  // six stops after the fourth.
  for (size_t i = 0; i < trigger->Values.size() && i < 4; ++i) {
    if (std::find(keep.begin(), keep.end(), kPayload[i]) != keep.end()) continue;
    const NodeField* f = cls->FindField(kPayload[i]);
    if (Value* v = f ? FieldAddress<Value>(action, *f) : nullptr) *v = ZeroOfKind(trigger->Values[i].Type);
  }
}

namespace {
template <class Field, class Set>
std::shared_ptr<BaseAction> MakeWith(std::string_view cls, const char* field, Set&& set) {
  std::unique_ptr<NodeBehaviour> made = NodeClasses::Create(cls);
  const NodeField* f = made ? made->Class()->FindField(field) : nullptr;
  Field* slot = f ? FieldAddress<Field>(*made, *f) : nullptr;
  auto* action = dynamic_cast<BaseAction*>(made.get());
  if (!slot || !action) return nullptr;
  set(*slot, *action);
  // Released only after the checks and the setter, so an early return or an exception there still
  // destroys the node; without the release two owners would delete it.
  made.release();
  return std::shared_ptr<BaseAction>(action);
}
}  // namespace

std::shared_ptr<BaseAction> MakeSetOff(std::string_view cls, const Brain& brain, std::int32_t trigger) {
  return MakeWith<TriggerReference>(cls, "Trigger", [&](TriggerReference& ref, BaseAction& action) {
    ref.ID = trigger;
    GivePayloadKinds(action, brain);
  });
}

std::shared_ptr<BaseAction> MakeEventSender(std::string_view cls, AIEvent event) {
  return MakeWith<AIEvent>(cls, "Event", [&](AIEvent& slot, BaseAction&) { slot = event; });
}

bool DeliverTo(GameObject* object, const EventDesc& desc) {
  State* receiver = object ? AIAgents::StateOf(object) : nullptr;
  if (!receiver) return false;
  receiver->Feed(desc, false);
  return true;
}

bool DeliverToTargets(State& state, const Value& target, const EventDesc& desc) {
  const Value& t = state.Dereference(target);
  if (t.Type == ValueType::Object) return DeliverTo(t.GetObject(), desc);
  if (t.Type != ValueType::Array || !t.Array) return false;
  // Only the meaningful part of the store: elements past the count are left from earlier results.
  const ValueArray store = t.Array;
  const int count = expressions::MeaningfulCount(t);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const Value& element = state.Dereference((*store)[i]);
    // A target without a controller does not end the loop, unlike in SendInArea.
    if (element.Type == ValueType::Object && DeliverTo(element.GetObject(), desc)) any = true;
  }
  return any;
}

bool SendInArea(State& state, const AreaParameters& area, const EventDesc& desc) {
  const Vector3 center = state.GetPosition(area.Center);
  const float radius = state.Dereference(area.Radius).Float();
  const int team = state.Dereference(area.Team).Team();
  const bool includeDead = state.Dereference(area.IncludeDead).Bool();
  const bool includeSelf = state.Dereference(area.IncludeSelf).Bool();
  int delivered = 0;
  for (kit::KitActor* found : expressions::QueryActors(state, center, radius, includeDead, includeSelf)) {
    if (!expressions::MatchesTeam(state, *found, team)) continue;
    // With three matching actors of which the second has no controller, the first keeps the event,
    // the third gets nothing and the result is false.
    if (!DeliverTo(found->ActorObject(), desc)) return false;
    ++delivered;
  }
  // An empty area, or one where no actor matches the team, counts as failure too.
  return delivered > 0;
}

}  // namespace redoubt::ai::actions
