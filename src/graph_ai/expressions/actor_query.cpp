/*
 * Looks up actors around a point and compares teams from the character's side, both through the
 * global registry. A null self excludes nobody.
 */
#include "graph_ai/expressions/actor_query.h"

#include "graph_ai/state.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::expressions {

std::span<kit::KitActor* const> QueryActors(const State& state, Vector3 center, float radius, bool includeDead,
                                            bool includeSelf) {
  kit::ActorRegistry& registry = kit::ActorRegistry::Global();
  // The registry is asked for the character's actor only when it has to be left out.
  const kit::KitActor* self = includeSelf ? nullptr : registry.ActorOf(state.Object());
  return includeDead ? registry.FindWithDead(center, radius, self) : registry.FindAlive(center, radius, self);
}

bool MatchesTeam(const State& state, const kit::KitActor& found, int team) {
  const kit::KitActor* self = kit::ActorRegistry::Global().ActorOf(state.Object());
  return kit::IsTeam(found, self, static_cast<kit::ActorTeam>(team));
}

}  // namespace redoubt::ai::expressions
