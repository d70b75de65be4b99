// Move: walks along a direction (one of the eight relative directions or a world vector) until it
// has covered `Distance` metres along it. Sideways drift does not count, and only the direction's
// sense matters: a long vector walks no faster and counts no farther than a unit one.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class Move final : public MovesByDirection {
 public:
  Value Direction = ForwardDirection();
  Value Speed = SpeedValue(kWalk);
  Value Distance{1.0f};
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    MoveByDirection(state, *actor, values, state.GetDirection(Direction), MagnitudeOf(state, Speed), Facing);
    return values.Covered >= FloatOf(state, Distance) ? Done() : Running();
  }
};

const NodeClassRegistration kMove = RegisterNodeClass<Move>("Move")
                                        .Description(
                                            "Walks along a direction (one of the eight relative directions or a world "
                                            "vector) until it has covered `Distance` metres along it.")
                                        .Folder("Move")
                                        .Success("Done")
                                        .AllowCrouch()
                                        .AllowAimAndFire()
                                        .Field("Direction", &Move::Direction, DirectionKinds())
                                        .Field("Speed", &Move::Speed, Kind(ValueType::Speed))
                                        .Field("Distance", &Move::Distance, Kind(ValueType::Float))
                                        .Field("Facing", &Move::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
