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

EventDesc MakeNamedTrigger(State& state, std::int32_t trigger, const EventPayload& payload) {
  EventDesc desc = MakeEvent(state, AIEvent::Trigger, payload);
  const Trigger* t = state.brain() ? state.brain()->GetTrigger(trigger) : nullptr;
  if (t) desc.Name = t->Name;
  return desc;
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
    if (!DeliverTo(found->ActorObject(), desc)) return false;
    ++delivered;
  }
  return delivered > 0;
}

}  // namespace redoubt::ai::actions
