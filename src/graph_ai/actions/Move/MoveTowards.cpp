// MoveTowards: walks straight toward a position until it has covered `Distance` metres toward it.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class MoveTowards final : public MovesByDirection {
 public:
  Value Position = ZeroPosition();
  Value Speed = SpeedValue(kWalk);
  Value Distance{1.0f};
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    const Vector3 d = state.GetPosition(Position) - actor->Position();
    MoveByDirection(state, *actor, values, d, MagnitudeOf(state, Speed), Facing);
    return values.Covered >= FloatOf(state, Distance) ? Done() : Running();
  }
};

const NodeClassRegistration kMoveTowards = RegisterNodeClass<MoveTowards>("MoveTowards")
        .Description("Walks straight toward a position until it has covered `Distance` metres toward it.")
                                               .Folder("Move")
                                               .Success("Done")
                                               .AllowCrouch()
                                               .AllowAimAndFire()
                                               .Field("Position", &MoveTowards::Position, PositionLike())
                                               .Field("Speed", &MoveTowards::Speed, Kind(ValueType::Speed))
                                               .Field("Distance", &MoveTowards::Distance, Kind(ValueType::Float))
                                               .Field("Facing", &MoveTowards::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
