// The actors a detection sees.

#include "graph_ai/actions/Detect/actor_detection.h"

#include "platform/kit/actor_registry.h"

namespace redoubt::ai::actions {

std::span<const FoundItem> ActorDetection::seen(State& state) {
  // The returned span views this vector and copies nothing, so a caller has to finish with it
  // before the vector is used again.
  std::vector<FoundItem>& items = FoundScratch();
  AIActor* self = state.actor();
  if (!self) return items;
  const float radius = self->GetViewDistance(state.ViewDistance, BoolOf(state, IsAlerted));
  const auto team = static_cast<kit::ActorTeam>(IntOf(state, Team));
  const float ignore = FloatOf(state, ObstacleIgnoreDistance);
  auto& registry = kit::ActorRegistry::Global();
  const Vector3 own = self->Position();
  auto found = BoolOf(state, IncludeDead) ? registry.FindWithDead(own, radius) : registry.FindAlive(own, radius);
  for (kit::KitActor* k : found) {
    // An actor with no AIActor of its own is still a candidate, through the object its registry
    // entry gives.
    const AIActor* a = AIActor::Of(k);
    GameObject* object = a ? a->ActorGameObject() : k->ActorObject();
    if (a == self || !object || !kit::IsTeam(k->ActorSide(), self->ActorSide(), team)) continue;
    // Sight is tested to the actor's top, while the item keeps the actor's position.
    if (InSight(state, *self, TopOf(*k), radius, ignore)) items.push_back({object, k->ActorPosition()});
  }
  return items;
}

}  // namespace redoubt::ai::actions
