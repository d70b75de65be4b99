// AnyActorsAt, AnyCoverAt and AnyGrenadesAt: whether something stands at a place.

#include <vector>

#include "graph_ai/expressions/actor_query.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/grenade.h"
#include "platform/kit/layers.h"

namespace redoubt::ai::expressions {
namespace {

// Answers yes or no to whether an actor, a cover or a grenade is near a position. Each Evaluate
// resolves its operands through the State, goes through the candidates and returns at the first
// match. The answers come from Value::True and Value::False, so no result slot is needed and the
// node id goes unused. The constants at the end tie the fields to the names and accepted kinds
// under which the classes are registered.
struct AnyActorsAt : BaseExpression {
  Value Position = Zero();
  Value Radius{2.0f};
  Value Team = Value::Enum(ValueType::Team, 0);
  Value IncludeSelf{false};

  const Value& Evaluate(int, State& state) override {
    // The operands are resolved once, before the search, so every candidate is tested against the
    // same values.
    const Vector3 center = state.GetPosition(Position);
    const float radius = state.Dereference(Radius).Float();
    const int team = state.Dereference(Team).Team();
    const bool includeSelf = state.Dereference(IncludeSelf).Bool();
    for (kit::KitActor* found : QueryActors(state, center, radius, false, includeSelf))
      if (MatchesTeam(state, *found, team)) return Value::True();
    return Value::False();
  }
  // Only Position appears in the text. Radius, Team and IncludeSelf don't show.
  std::string GetText(const Brain& brain) const override { return CallText("AnyActorsAt", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

struct AnyCoverAt : BaseExpression {
  Value Position = Zero();
  Value Radius{2.0f};

  const Value& Evaluate(int, State& state) override {
    static std::vector<Collider*> colliders;  // scratch, used within this evaluation only
    // Position and Radius are resolved as arguments, before the call starts to fill the shared
    // vector. An AnyCoverAt nested in either operand has therefore finished with the vector by
    // then.
    Physics::OverlapSphere(state.GetPosition(Position), state.Dereference(Radius).Float(), colliders,
                           kit::Layers::Cover, QueryTriggerInteraction::Collide);
    // Being on the cover layer is not enough: the collider's object must also lead to a Cover.
    for (Collider* c : colliders)
      if (c && kit::Cover::Of(c->gameObject())) return Value::True();
    return Value::False();
  }
  std::string GetText(const Brain& brain) const override { return CallText("AnyCoverAt", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

struct AnyGrenadesAt : BaseExpression {
  Value Position = Zero();

  const Value& Evaluate(int, State& state) override {
    const Vector3 p = state.GetPosition(Position);
    // Each grenade brings its own radius, and the comparison is strict: with a radius of 5, a
    // position 4.9 away counts and one exactly 5 away does not.
    for (const kit::Grenade* g : kit::Grenade::All())
      if (g->ExplosionRadius > Vector3::Distance(g->Position(), p)) return Value::True();
    return Value::False();
  }
  std::string GetText(const Brain& brain) const override { return CallText("AnyGrenadesAt", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// Initialising these constants is what registers the classes; nothing else here refers to them.
const NodeClassRegistration kAnyActorsAt =
    RegisterNodeClass<AnyActorsAt>("AnyActorsAt")
        .Folder("Any At")
        .Description("Whether a living actor of Team stands within Radius of Position (the character only with IncludeSelf).")
        .Field("Position", &AnyActorsAt::Position, PositionLike())
        .Field("Radius", &AnyActorsAt::Radius, Kind(ValueType::Float))
        .Field("Team", &AnyActorsAt::Team, Kind(ValueType::Team))
        .Field("IncludeSelf", &AnyActorsAt::IncludeSelf, Kind(ValueType::Boolean));
const NodeClassRegistration kAnyCoverAt =
    RegisterNodeClass<AnyCoverAt>("AnyCoverAt")
        .Folder("Any At")
        .Description("Whether a cover has a collider on the cover layer (trigger volumes included) within Radius of Position.")
        .Field("Position", &AnyCoverAt::Position, PositionLike())
        .Field("Radius", &AnyCoverAt::Radius, Kind(ValueType::Float));
const NodeClassRegistration kAnyGrenadesAt =
    RegisterNodeClass<AnyGrenadesAt>("AnyGrenadesAt")
        .Folder("Any At")
        .Description("Whether Position lies within the explosion radius of a live grenade.")
        .Field("Position", &AnyGrenadesAt::Position, PositionLike());

}  // namespace
}  // namespace redoubt::ai::expressions
