// QueryActors: the actors of a team (relative to the character) within `Distance`, seen or not.
// Succeeds with all of them, the nearest and their mean position; fails when there is none.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::actions {
namespace {

// The registry narrows the actors by distance and by life, the loop then drops the character
// itself and the wrong teams, and FoundResult turns what remains into the node's result.
class QueryActors final : public BaseAction {
 public:
  Value Team = Value::Enum(ValueType::Team, static_cast<int>(kit::ActorTeam::All));
  Value Distance{30.0f};
  Value IncludeDead{false};

  AIResult Update(State& state, int layer, ActionState&) override {
    // The list is borrowed, not local, and nothing here clears it, so the loop counts on receiving
    // it empty.
    std::vector<FoundItem>& items = FoundScratch();
    AIActor* self = state.actor();
    if (!self) return AIResult::Failure();
    const auto team = static_cast<kit::ActorTeam>(IntOf(state, Team));
    const float distance = FloatOf(state, Distance);
    auto& registry = kit::ActorRegistry::Global();
    const Vector3 own = self->Position();
    auto found = BoolOf(state, IncludeDead) ? registry.FindWithDead(own, distance) : registry.FindAlive(own, distance);
    for (kit::KitActor* k : found) {
      const AIActor* a = AIActor::Of(k);
      // An actor that has no AIActor is still reported, through the object its KitActor gives.
      GameObject* object = a ? a->ActorGameObject() : k->ActorObject();
      // For such an actor a is null and so differs from self, which was checked above. The team
      // test compares the other's side with the character's own, so the same Team value selects
      // different actors for different characters.
      if (a != self && object && kit::IsTeam(k->ActorSide(), self->ActorSide(), team))
        items.push_back({object, k->ActorPosition()});
    }
    return FoundResult(state, layer, items);
  }
};

const NodeClassRegistration kQueryActors =
    FoundResults(RegisterNodeClass<QueryActors>("QueryActors")
                     .Description("The actors of a team (relative to the character) within `Distance`, seen or not.")
                     .Folder("Query"),
                 "Array")
        .Field("Team", &QueryActors::Team, Kind(ValueType::Team))
        .Field("Distance", &QueryActors::Distance, Kind(ValueType::Float))
        .Field("IncludeDead", &QueryActors::IncludeDead, Kind(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::actions
