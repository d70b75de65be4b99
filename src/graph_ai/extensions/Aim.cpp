// The aim extensions: turning the body along a direction, toward or away from a position, and
// aiming at a target.

#include "graph_ai/actions/action_support.h"
#include "graph_ai/expressions/expression_support.h"

namespace redoubt::ai::extensions {
namespace {

using expressions::PositionLike;
using expressions::Zero;

// Holds no state of its own: the look input is given anew in each Update from the current
// position, so the turn follows a Direction that changes while the node runs.
struct TurnExtension : BaseExtension {
  Value Direction = Value::Enum(ValueType::RelativeDirection, 0);
  void Update(State& state, int, ExtensionState&) override {
    // InputLook is given a point, so the direction is projected 100 units ahead of the actor. From
    // (5, 0, 0) along (0, 0, 1) that point is (5, 0, 100).
    if (AIActor* actor = state.actor()) actor->InputLook(actor->Position() + state.GetDirection(Direction) * 100.0f);
  }
};

// Both forms measure the vector from the actor to Position; the away form negates it.
template <bool Towards>
struct TurnBy : BaseExtension {
  Value Position = Zero();
  void Update(State& state, int, ExtensionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    const Vector3 own = actor->Position();
    const Vector3 d = state.GetPosition(Position) - own;
    // Scaling to unit length first puts the look point 100 units off however near Position is.
    // From the origin with Position (3, 0, 4), the actor looks at (60, 0, 80), or at (-60, 0, -80)
    // when turning away.
    actor->InputLook(own + actions::Unit(Towards ? d : -d) * 100.0f);
  }
};

// Hands the target over as it is, without projecting it, because aiming depends on the distance as
// well as the direction.
struct AimExtension : BaseExtension {
  Value Target = Zero();
  void Update(State& state, int, ExtensionState&) override {
    if (AIActor* actor = state.actor()) actor->InputAim(state.GetPosition(Target));
  }
};

using TurnTowardsExtension = TurnBy<true>;
using TurnFromExtension = TurnBy<false>;

// Also takes the RelativeDirection kind besides a vector, since Update resolves the field with
// GetDirection.
const NodeClassRegistration kTurnExtension =
    RegisterNodeClass<TurnExtension>("TurnExtension")
        .Folder("Aim")
        .Extension(ExtensionClass::Aim)
        .Description("Turns the body along Direction while the node runs.")
        .Field("Direction", &TurnExtension::Direction,
               FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::RelativeDirection));
const NodeClassRegistration kTurnTowardsExtension =
    RegisterNodeClass<TurnTowardsExtension>("TurnTowardsExtension")
        .Folder("Aim")
        .Extension(ExtensionClass::Aim)
        .Description("Turns the body toward Position while the node runs.")
        .Field("Position", &TurnTowardsExtension::Position, PositionLike());
const NodeClassRegistration kTurnFromExtension =
    RegisterNodeClass<TurnFromExtension>("TurnFromExtension")
        .Folder("Aim")
        .Extension(ExtensionClass::Aim)
        .Description("Turns the body away from Position while the node runs.")
        .Field("Position", &TurnFromExtension::Position, PositionLike());
const NodeClassRegistration kAimExtension =
    RegisterNodeClass<AimExtension>("AimExtension")
        .Folder("Aim")
        .Extension(ExtensionClass::Aim)
        .Description("Aims at Target while the node runs.")
        .Field("Target", &AimExtension::Target, PositionLike());

}  // namespace
}  // namespace redoubt::ai::extensions
