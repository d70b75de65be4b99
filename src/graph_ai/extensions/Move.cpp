// The movement extensions: walking along a direction, to, from or toward a position, and keeping
// a distance band. Each update gives the actor this frame's movement input.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/expressions/expression_support.h"
#include "platform/kit/character_movement.h"

namespace redoubt::ai::extensions {
namespace {

using expressions::Kind;
using expressions::PositionLike;
using expressions::Zero;

// Turns graph parameters into one movement input per update for the character running the node.
// Each Update fetches the actor first and does nothing when there is none, then resolves its
// parameters again, so a referenced value that changes is followed on the next update. Movement
// leaves in one of two ways: a direction handed over through MoveAlong, or a destination handed to
// InputMoveTo. The objects hold only parameters and keep nothing between updates, because one
// object serves many characters. The constants at the end register the classes while static
// objects are initialised.
Value Walk() { return Value::Enum(ValueType::Speed, 0); }
// Dereferences before reading the speed, so the parameter may be a reference as well as a
// constant.
float Magnitude(State& state, const Value& speed) { return MagnitudeOf(state.Dereference(speed).Speed()); }
void MoveAlong(AIActor& actor, Vector3 direction, float magnitude) {
  actor.InputMovement(kit::CharacterMovement(direction, magnitude, 0.0f, false));
}
// Direction may be a vector or a relative direction. Update passes both through GetDirection, so
// it needs no case for either kind.
FieldOptions DirectionKinds() {
  return FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::RelativeDirection);
}

struct MoveExtension : BaseExtension {
  Value Direction = Value::Enum(ValueType::RelativeDirection, 0);
  Value Speed = Walk();
  void Update(State& state, int, ExtensionState&) override {
    if (AIActor* actor = state.actor()) MoveAlong(*actor, state.GetDirection(Direction), Magnitude(state, Speed));
  }
};

struct MoveToExtension : BaseExtension {
  Value Position = Zero();
  Value Speed = Walk();
  void Update(State& state, int, ExtensionState&) override {
    if (AIActor* actor = state.actor()) actor->InputMoveTo(state.GetPosition(Position), Magnitude(state, Speed));
  }
};

struct MoveFromExtension : BaseExtension {
  Value Position = Zero();
  Value Speed = Walk();
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    // GetPosition is used because the registration accepts every PositionLike kind here, not only
    // a plain vector.
    const Vector3 p = state.GetPosition(Position);
    // The difference runs from the point to the actor, which makes it point away: an actor at x =
    // 3 and a point at x = 1 give +2, so the actor moves toward greater x.
    MoveAlong(*actor, actions::Unit(actor->Position() - p), Magnitude(state, Speed));
  }
};

struct MoveTowardsExtension : BaseExtension {
  Value Position = Zero();
  Value Speed = Walk();
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    // Reading Vector directly relies on the registration below, which accepts only Vector3 for
    // this Position. Accepting more kinds there would mean resolving them here with GetPosition,
    // as the other classes do.
    const Vector3 p = state.Dereference(Position).Vector;  // the point as it stands
    MoveAlong(*actor, actions::Unit(p - actor->Position()), Magnitude(state, Speed));
  }
};

// Picks at most one of three reactions from the distance to Position. With the defaults, 7
// charges, 4 follows, 2 gives no input and 0.5 backs off. The comparisons are strict, so standing
// exactly at MinDistance or MaxDistance also gives no input.
struct MaintainDistanceExtension : BaseExtension {
  Value Position = Zero();
  Value MinDistance{1.0f};
  Value MaxDistance{2.5f};
  Value ChargeDistance{6.0f};
  Value AvoidSpeed = Walk();
  Value FollowSpeed = Value::Enum(ValueType::Speed, 1);
  Value ChargeSpeed = Value::Enum(ValueType::Speed, 2);
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    const Vector3 p = state.GetPosition(Position);
    const Vector3 own = actor->Position();
    const float d = Vector3::Distance(own, p);
    // The farthest band is tested first, since a distance beyond ChargeDistance is normally beyond
    // MaxDistance too. The order of the limits is not checked: with ChargeDistance at 2 and
    // MaxDistance at 2.5, every distance above 2 charges and the follow branch is never reached.
    if (d > state.Dereference(ChargeDistance).Float()) {
      actor->InputMoveTo(p, Magnitude(state, ChargeSpeed));
    } else if (d > state.Dereference(MaxDistance).Float()) {
      actor->InputMoveTo(p, Magnitude(state, FollowSpeed));
    } else if (d < state.Dereference(MinDistance).Float() && d > 0) {
      // At the very position there is no way away to take.
      MoveAlong(*actor, (own - p) / d, Magnitude(state, AvoidSpeed));
    }
  }
};

FieldOptions SpeedKind() { return Kind(ValueType::Speed); }

const NodeClassRegistration kMoveExtension =
    RegisterNodeClass<MoveExtension>("MoveExtension")
        .Folder("Move")
        .Extension(ExtensionClass::Move)
        .Description("Walks along Direction at Speed while the node runs.")
        .Field("Direction", &MoveExtension::Direction, DirectionKinds())
        .Field("Speed", &MoveExtension::Speed, SpeedKind());
const NodeClassRegistration kMoveToExtension =
    RegisterNodeClass<MoveToExtension>("MoveToExtension")
        .Folder("Move")
        .Extension(ExtensionClass::Move)
        .Description("Walks a path to Position at Speed while the node runs.")
        .Field("Position", &MoveToExtension::Position, PositionLike())
        .Field("Speed", &MoveToExtension::Speed, SpeedKind());
const NodeClassRegistration kMoveFromExtension =
    RegisterNodeClass<MoveFromExtension>("MoveFromExtension")
        .Folder("Move")
        .Extension(ExtensionClass::Move)
        .Description("Walks straight away from Position at Speed while the node runs.")
        .Field("Position", &MoveFromExtension::Position, PositionLike())
        .Field("Speed", &MoveFromExtension::Speed, SpeedKind());
const NodeClassRegistration kMoveTowardsExtension =
    RegisterNodeClass<MoveTowardsExtension>("MoveTowardsExtension")
        .Folder("Move")
        .Extension(ExtensionClass::Move)
        .Description("Walks straight toward the point Position at Speed while the node runs.")
        .Field("Position", &MoveTowardsExtension::Position, Kind(ValueType::Vector3))
        .Field("Speed", &MoveTowardsExtension::Speed, SpeedKind());
// The three distances are registered as Float without a Range, so the declaration sets no limits
// on their constants.
const NodeClassRegistration kMaintainDistanceExtension =
    RegisterNodeClass<MaintainDistanceExtension>("MaintainDistanceExtension")
        .Folder("Move")
        .Extension(ExtensionClass::Move)
        .Description("Keeps between MinDistance and MaxDistance from Position: charges beyond ChargeDistance, follows beyond MaxDistance, backs off within MinDistance.")
        .Field("Position", &MaintainDistanceExtension::Position, PositionLike())
        .Field("MinDistance", &MaintainDistanceExtension::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &MaintainDistanceExtension::MaxDistance, Kind(ValueType::Float))
        .Field("ChargeDistance", &MaintainDistanceExtension::ChargeDistance, Kind(ValueType::Float))
        .Field("AvoidSpeed", &MaintainDistanceExtension::AvoidSpeed, SpeedKind())
        .Field("FollowSpeed", &MaintainDistanceExtension::FollowSpeed, SpeedKind())
        .Field("ChargeSpeed", &MaintainDistanceExtension::ChargeSpeed, SpeedKind());

}  // namespace
}  // namespace redoubt::ai::extensions
