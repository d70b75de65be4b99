// Sight and ray expressions. The sight test looks from the character's eyes with its State's
// field of view, as far as its view distance + 0.5, ignoring obstacles within 1 m of the point.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/sight.h"

namespace redoubt::ai::expressions {
namespace {

// Without an actor nothing counts as seen, so the answer is false before InSight is asked. The
// half metre added to the view distance means that a ViewDistance of 20 looks 20.5 out.
bool Sees(State& state, Vector3 point) {
  const AIActor* self = state.actor();
  return self && actions::InSight(state, *self, point, state.ViewDistance + 0.5f, 1.0f);
}

// Where an object is looked for: an actor's top, another object's position.
Vector3 AimPointOf(GameObject& o) {
  // AIActor::Of tells actors from other objects. The caller has already ruled out a null object,
  // which the reference parameter relies on.
  const AIActor* actor = AIActor::Of(&o);
  return actor ? actor->TopPosition() : o.transform()->position();
}

// One body serves both node classes: the sight result is compared with Visible, which keeps it for
// the true form and flips it for the false form.
template <bool Visible>
struct ObjectSight : BaseExpression {
  Value Target = NoObject();
  const Value& Evaluate(int, State& state) override {
    GameObject* o = state.Dereference(Target).GetObject();
    // A missing object is answered before the comparison, so both forms give false for it.
    // IsObjectObstructed is therefore not the plain negation of IsObjectVisible, and a graph
    // cannot take its false to mean that something is in view.
    if (!o) return Value::False();
    return Value::Of(Sees(state, AimPointOf(*o)) == Visible);
  }
  // The names here repeat the ones given to RegisterNodeClass at the end of the file, so a renamed
  // node needs both places changed.
  std::string GetText(const Brain& brain) const override {
    return CallText(Visible ? "IsObjectVisible" : "IsObjectObstructed", Target, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// The counterpart of ObjectSight for a point. It has no "none" case, so exactly one of its two
// forms is true for the same state. Without an actor, that is the obstructed one.
template <bool Visible>
struct PositionSight : BaseExpression {
  Value Target = Zero();
  const Value& Evaluate(int, State& state) override {
    return Value::Of(Sees(state, state.GetPosition(Target)) == Visible);
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(Visible ? "IsPositionVisible" : "IsPositionObstructed", Target, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// Unlike the sight tests this needs no actor: only the two points and the static world decide.
// View distance and field of view play no part, and the comparison with Obstructed picks which
// outcome counts as true.
template <bool Obstructed>
struct RaycastTest : BaseExpression {
  Value Origin = Zero();
  Value Target = Zero();
  const Value& Evaluate(int, State& state) override {
    const Vector3 from = state.GetPosition(Origin);
    const Vector3 to = state.GetPosition(Target);
    return Value::Of(kit::IsObstructed(state.StaticWorld(), from, to, 0.4f) == Obstructed);
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(Obstructed ? "IsRaycastObstructed" : "IsRaycastNotObstructed", Origin, Target, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// Yields a point rather than a yes or no, so the result has to be written into storage of the
// state instead of coming from a shared boolean value.
struct Raycast : BaseExpression {
  Value Origin = Zero();
  Value Target = Zero();
  Value MinDistance{0.5f};
  const Value& Evaluate(int id, State& state) override {
    const Vector3 from = state.GetPosition(Origin);
    const Vector3 to = state.GetPosition(Target);
    const float min = state.Dereference(MinDistance).Float();
    const Vector3 d = to - from;
    const float length = d.magnitude();
    // Target is the answer from the start, so a line too short to be searched still returns a
    // usable point.
    Vector3 point = to;
    // A line no longer than MinDistance holds no hit that could count, so the search is skipped.
    // With MinDistance at zero or above, the test also keeps length above zero for the division
    // below.
    if (length > min) {
      // Hits within MinDistance of the origin do not count: the line starts past them.
      const Vector3 start = from + d * (std::max(min, 0.0f) / length);
      // The start is found by scaling d. From (0, 0, 0) to (10, 0, 0) with MinDistance 0.5, the
      // factor is 0.05 and the search starts at (0.5, 0, 0). A negative MinDistance is raised to 0
      // there, so the line never starts behind the origin.
      point = kit::ClosestStaticHit(state.StaticWorld(), start, to, state.Object());
    }
    // Evaluate returns a reference, so the local point is copied into the slot kept for this
    // node's id, which outlives the call.
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, point);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

using IsObjectVisible = ObjectSight<true>;
using IsObjectObstructed = ObjectSight<false>;
using IsPositionVisible = PositionSight<true>;
using IsPositionObstructed = PositionSight<false>;
using IsRaycastObstructed = RaycastTest<true>;
using IsRaycastNotObstructed = RaycastTest<false>;

// The registration constants are not read in this file. They exist so that their initialisers run
// the RegisterNodeClass chain during static initialisation, and each chain ties a field name to
// the member that Evaluate reads.
const NodeClassRegistration kIsObjectVisible =
    RegisterNodeClass<IsObjectVisible>("IsObjectVisible")
        .Folder("Raycasting")
        .Description("Whether the character sees the object (an actor's top); false for none.")
        .Field("Target", &IsObjectVisible::Target, Kind(ValueType::Object));
const NodeClassRegistration kIsObjectObstructed =
    RegisterNodeClass<IsObjectObstructed>("IsObjectObstructed")
        .Folder("Raycasting")
        .Description("Whether the character does not see the object (an actor's top); false for none.")
        .Field("Target", &IsObjectObstructed::Target, Kind(ValueType::Object));
const NodeClassRegistration kIsPositionVisible =
    RegisterNodeClass<IsPositionVisible>("IsPositionVisible")
        .Folder("Raycasting")
        .Description("Whether the character sees the position.")
        .Field("Target", &IsPositionVisible::Target, PositionLike());
const NodeClassRegistration kIsPositionObstructed =
    RegisterNodeClass<IsPositionObstructed>("IsPositionObstructed")
        .Folder("Raycasting")
        .Description("Whether the character does not see the position.")
        .Field("Target", &IsPositionObstructed::Target, PositionLike());
// Both ends take a point or an object, since Evaluate reads them through GetPosition.
const NodeClassRegistration kIsRaycastObstructed =
    RegisterNodeClass<IsRaycastObstructed>("IsRaycastObstructed")
        .Folder("Raycasting")
        .Description("Whether static geometry stands between Origin and Target (not within 0.4 m of Target).")
        .Field("Origin", &IsRaycastObstructed::Origin, PositionLike())
        .Field("Target", &IsRaycastObstructed::Target, PositionLike());
const NodeClassRegistration kIsRaycastNotObstructed =
    RegisterNodeClass<IsRaycastNotObstructed>("IsRaycastNotObstructed")
        .Folder("Raycasting")
        .Description("Whether the line between Origin and Target is free of static geometry (but within 0.4 m of Target).")
        .Field("Origin", &IsRaycastNotObstructed::Origin, PositionLike())
        .Field("Target", &IsRaycastNotObstructed::Target, PositionLike());
// MinDistance accepts a Float only and is read with Float(). When the graph leaves it alone, the
// member's default of 0.5 applies.
const NodeClassRegistration kRaycast =
    RegisterNodeClass<Raycast>("Raycast")
        .Folder("Raycasting")
        .Description("Where the line from Origin to Target first meets static geometry farther than MinDistance from Origin; Target when nothing is hit.")
        .Field("Origin", &Raycast::Origin, PositionLike())
        .Field("Target", &Raycast::Target, PositionLike())
        .Field("MinDistance", &Raycast::MinDistance, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
