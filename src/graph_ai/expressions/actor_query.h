#pragma once
// The actor query of the expressions and event actions: the kit's registry asked for the actors
// within a radius of a point, the character itself left out unless asked for, and the team
// comparison against the character's own actor.

#include <span>

#include "platform/engine/math.h"

namespace redoubt::kit {
class KitActor;
}

namespace redoubt::ai {
class State;
}

namespace redoubt::ai::expressions {

/// The actors within `radius` of `center` in query order (a shared list, valid until the next
/// query): the living ones, the dead too with `includeDead`; the character's own actor left out
/// unless `includeSelf`.
std::span<kit::KitActor* const> QueryActors(const State& state, Vector3 center, float radius, bool includeDead,
                                            bool includeSelf);
/// Whether `found` belongs to `team` (a `Team` number: 0 All, 1 Friendly, 2 Enemy) as seen by the
/// character's own actor.
bool MatchesTeam(const State& state, const kit::KitActor& found, int team);

}  // namespace redoubt::ai::expressions
