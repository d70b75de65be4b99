// FindActors and FindGrenades: the objects found around a position, as an array in the node's
// scratch store (overwritten the next time the same node is evaluated for the same character).

#include <limits>

#include "graph_ai/expressions/actor_query.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/game_object.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/grenade.h"

namespace redoubt::ai::expressions {
namespace {

// Both searches gather objects around a position into an array store that State keeps under the
// node's id, then return a result slot holding that store together with the number of entries in
// use. The actor search gets its candidates from a query and filters them by team in two passes,
// one to size the store and one to fill it. The grenade search walks the full grenade list once
// and appends as it goes.
struct FindActors : BaseExpression {
  Value Position = Value::Builtin(BuiltinValue::SelfPosition);
  Value Radius{30.0f};
  Value Team = Value::Enum(ValueType::Team, 0);
  Value IncludeDead{false};
  Value IncludeSelf{false};

  const Value& Evaluate(int id, State& state) override {
    const Vector3 center = state.GetPosition(Position);
    const float radius = state.Dereference(Radius).Float();
    const int team = state.Dereference(Team).Team();
    const bool includeDead = state.Dereference(IncludeDead).Bool();
    const bool includeSelf = state.Dereference(IncludeSelf).Bool();
    // The query result is kept in a local because it is walked twice below.
    const auto found = QueryActors(state, center, radius, includeDead, includeSelf);
    int n = 0;
    // Each match adds 1 and each miss adds 0, so five found actors with three on the team give 3.
    // Team 0 means no filter, and MatchesTeam is then not called.
    for (kit::KitActor* a : found) n += team == 0 || MatchesTeam(state, *a, team);
    ValueArray& store = state.GetArray(id, n);
    int i = 0;
    // This pass must apply the same test as the count above, or the index could run past the n
    // elements asked for.
    for (kit::KitActor* a : found)
      if (team == 0 || MatchesTeam(state, *a, team)) (*store)[i++] = Value(a->ActorObject());
    Value& out = state.ResultSlot(id);
    // The count travels with the store, so readers that go by it ignore whatever lies beyond the
    // first n elements.
    out = Value(store, n, ValueType::Object);
    return out;
  }
  std::string GetText(const Brain& brain) const override { return CallText("FindActors", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Array; }
};

struct FindGrenades : BaseExpression {
  Value Position = Value::Builtin(BuiltinValue::SelfPosition);
  Value Radius{3.0f};

  const Value& Evaluate(int id, State& state) override {
    const Vector3 p = state.GetPosition(Position);
    // The added amount is the smallest positive float. It is lost in rounding for an ordinary
    // radius, so 3 stays 3, and matters only for a radius of 0 or one almost as small.
    const float radius = state.Dereference(Radius).Float() + std::numeric_limits<float>::denorm_min();
    // Two elements are only a starting size. The number of matches is not known yet, and
    // Value::Add advances count as it appends.
    ValueArray& store = state.GetArray(id, 2);
    int count = 0;
    for (kit::Grenade* g : kit::Grenade::All())
      if (Vector3::Distance(g->Position(), p) <= radius) Value::Add(store, count, Value(g->gameObject()));
    // Keep the store the appends may have grown.
    state.Arrays[id] = store;
    Value& out = state.ResultSlot(id);
    out = Value(store, count, ValueType::Object);
    return out;
  }
  std::string GetText(const Brain& brain) const override { return CallText("FindGrenades", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Array; }
};

const NodeClassRegistration kFindActors =
    RegisterNodeClass<FindActors>("FindActors")
        .Folder("Find")
        .Description("The actors of Team within Radius of Position, in query order (the dead with IncludeDead, the character with IncludeSelf).")
        .Field("Position", &FindActors::Position, PositionLike())
        .Field("Radius", &FindActors::Radius, Kind(ValueType::Float))
        .Field("Team", &FindActors::Team, Kind(ValueType::Team))
        .Field("IncludeDead", &FindActors::IncludeDead, Kind(ValueType::Boolean))
        .Field("IncludeSelf", &FindActors::IncludeSelf, Kind(ValueType::Boolean));
const NodeClassRegistration kFindGrenades =
    RegisterNodeClass<FindGrenades>("FindGrenades")
        .Folder("Find")
        .Description("The live grenades within Radius of Position.")
        .Field("Position", &FindGrenades::Position, PositionLike())
        .Field("Radius", &FindGrenades::Radius, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
