// MoveDistanceFrom: walks straight away from a position until it has covered `Distance` metres.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class MoveDistanceFrom final : public MovesByDirection {
 public:
  Value Position = ZeroPosition();
  Value Speed = SpeedValue(kWalk);
  Value Distance{1.0f};
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    const Vector3 d = actor->Position() - state.GetPosition(Position);
    MoveByDirection(state, *actor, values, d, MagnitudeOf(state, Speed), Facing);
    return values.Covered >= FloatOf(state, Distance) ? Done() : Running();
  }
};

const NodeClassRegistration kMoveDistanceFrom =
    RegisterNodeClass<MoveDistanceFrom>("MoveDistanceFrom")
        .Description("Walks straight away from a position until it has covered `Distance` metres.")
        .Folder("Move")
        .Success("Done")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Position", &MoveDistanceFrom::Position, PositionLike())
        .Field("Speed", &MoveDistanceFrom::Speed, Kind(ValueType::Speed))
        .Field("Distance", &MoveDistanceFrom::Distance, Kind(ValueType::Float))
        .Field("Facing", &MoveDistanceFrom::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
