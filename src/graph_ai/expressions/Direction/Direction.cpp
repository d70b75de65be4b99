// Directions and distances from the character.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/expressions/expression_support.h"

namespace redoubt::ai::expressions {
namespace {

using actions::Unit;

// Vectors and distances are worked out between the character's position and an operand, or between
// two operands, and numeric results go into the node's result slot. This helper supplies the
// character's end of the measurement and gives the world origin when State has no actor. Targets
// are resolved to points by State, while the two-operand distance uses a resolver of its own that
// also takes plain vectors. The range test runs on the same distance but answers with a boolean,
// so it needs no slot.
Vector3 OwnPosition(const State& state) { return state.actor() ? state.actor()->Position() : Vector3(); }

// One body serves both senses, and the flag flips the sign as well as the displayed name.
template <bool Towards>
struct DirectionOf : BaseExpression {
  Value Target = Zero();
  const Value& Evaluate(int id, State& state) override {
    // The difference runs from the character to the target. With the character at (1, 0, 0) and
    // the target at (4, 0, 4) it is (3, 0, 4), of length 5, so the result towards is (0.6, 0, 0.8)
    // and away is (-0.6, 0, -0.8).
    const Vector3 d = state.GetPosition(Target) - OwnPosition(state);
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, Unit(Towards ? d : -d));
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(Towards ? "DirectionTo" : "DirectionFrom", Target, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

// Turns a direction number into a world vector built from two axes, where the body looks and the
// side at right angles to it. The numbers go round in steps of an eighth of a turn: 0 is ahead, 2
// is the side given by the cross product, 4 is behind and 6 is the opposite side.
struct RelativeDirection : BaseExpression {
  Value Direction = Value::Enum(ValueType::RelativeDirection, 0);
  const Value& Evaluate(int id, State& state) override {
    const AIActor* actor = state.actor();
    // The forward axis follows the body's look target, not the direction of movement, and keeps
    // any vertical part. Without an actor it falls back to +Z, so the node still gives a usable
    // direction.
    const Vector3 f = actor ? Unit(actor->BodyLookTarget() - actor->Position()) : Vector3(0, 0, 1);
    // The order of the operands sets the side: up crossed with a forward of (0, 0, 1) gives (1, 0,
    // 0), and swapping them would mirror the directions on both sides.
    const Vector3 r = Vector3::Cross(Vector3(0, 1, 0), f);
    Vector3 d = f;
    switch (state.Dereference(Direction).Direction()) {
      // The sum of two perpendicular unit axes has a length of about 1.41, so the diagonals are
      // scaled back. For a forward of (0, 0, 1) this one becomes about (0.71, 0, 0.71).
      case 1: d = Unit(f + r); break;
      case 2: d = r; break;
      case 3: d = Unit(r - f); break;
      case 4: d = -f; break;
      case 5: d = Unit(-f - r); break;
      case 6: d = -r; break;
      case 7: d = Unit(f - r); break;
      default: break;  // Forward, and any number outside the eight
    }
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, d);
  }
  std::string GetText(const Brain& brain) const override { return CallText("RelativeDirection", Direction, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

// An object operand is measured from its position (none: the character's own), never from the
// world origin its empty vector payload would give; any other kind by its three components.
Vector3 PointOf(State& state, const Value& operand) {
  const Value& v = state.Dereference(operand);
  return v.Type == ValueType::Object ? state.GetPosition(v) : v.Vector;
}

struct Distance : BaseExpression {
  Value A = Zero();
  Value B = Zero();
  const Value& Evaluate(int id, State& state) override {
    // The first point is held as a copy before the second operand is dereferenced, so evaluating B
    // cannot disturb it.
    const Vector3 a = PointOf(state, A);
    const float d = Vector3::Distance(a, PointOf(state, B));
    return NumberOf(state.ResultSlot(id), ValueType::Float, {d, 0, 0});
  }
  std::string GetText(const Brain& brain) const override { return CallText("Distance", A, B, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

// One end is fixed at the character. With no actor that end is the world origin, so the result is
// then the target's distance from the origin.
struct DistanceTo : BaseExpression {
  Value Target = Zero();
  const Value& Evaluate(int id, State& state) override {
    const float d = Vector3::Distance(OwnPosition(state), state.GetPosition(Target));
    return NumberOf(state.ResultSlot(id), ValueType::Float, {d, 0, 0});
  }
  std::string GetText(const Brain& brain) const override { return CallText("DistanceTo", Target, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

struct IsWithinRange : BaseExpression {
  Value Position = Zero();
  Value Min{0.0f};
  Value Max{10.0f};
  const Value& Evaluate(int, State& state) override {
    const float d = Vector3::Distance(OwnPosition(state), state.GetPosition(Position));
    const float lo = state.Dereference(Min).Float();
    // Both ends are inclusive: with 0 and 10, a distance of exactly 10 passes. Max is dereferenced
    // only when the lower test holds, and a Min above Max admits no distance.
    return Value::Of(d >= lo && d <= state.Dereference(Max).Float());
  }
  std::string GetText(const Brain& brain) const override { return CallText("IsWithinRange", Position, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

using DirectionTo = DirectionOf<true>;
using DirectionFrom = DirectionOf<false>;

const NodeClassRegistration kDirectionTo =
    RegisterNodeClass<DirectionTo>("DirectionTo")
        .Folder("Direction")
        .Description("The unit vector from the character to Target; (0, 0, 0) when they meet.")
        .Field("Target", &DirectionTo::Target, PositionLike());
const NodeClassRegistration kDirectionFrom =
    RegisterNodeClass<DirectionFrom>("DirectionFrom")
        .Folder("Direction")
        .Description("The unit vector from Target to the character; (0, 0, 0) when they meet.")
        .Field("Target", &DirectionFrom::Target, PositionLike());
const NodeClassRegistration kRelativeDirection =
    RegisterNodeClass<RelativeDirection>("RelativeDirection")
        .Folder("Direction")
        .Description("One of eight directions relative to where the character's body looks, as a world vector.")
        .Field("Direction", &RelativeDirection::Direction, Kind(ValueType::RelativeDirection));
// Both operands accept any kind because PointOf sorts out objects and vectors itself when the node
// is evaluated.
const NodeClassRegistration kDistance =
    RegisterNodeClass<Distance>("Distance")
        .Folder("Distance")
        .Description("The distance between A and B: points, vectors, or objects at their positions.")
        .Field("A", &Distance::A, FieldOptions().AcceptAny())
        .Field("B", &Distance::B, FieldOptions().AcceptAny());
const NodeClassRegistration kDistanceTo = RegisterNodeClass<DistanceTo>("DistanceTo")
                                              .Folder("Distance")
                                              .Description("The distance from the character to Target.")
                                              .Field("Target", &DistanceTo::Target, PositionLike());
const NodeClassRegistration kIsWithinRange =
    RegisterNodeClass<IsWithinRange>("IsWithinRange")
        .Folder("Distance")
        .Description("Whether the character's distance to Position lies within [Min, Max].")
        .Field("Position", &IsWithinRange::Position, PositionLike())
        .Field("Min", &IsWithinRange::Min, Kind(ValueType::Float))
        .Field("Max", &IsWithinRange::Max, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
