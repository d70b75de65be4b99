// MoveFrom: keeps walking straight away from a position for as long as the node is current.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

// Works out the direction away from the position anew on each Update and passes it to
// MoveByDirection, so the course bends as either side moves. Update returns Running whether or not
// there is an actor, and no distance ends the walk.
class MoveFrom final : public MovesByDirection {
 public:
  Value Position = ZeroPosition();
  Value Speed = SpeedValue(kWalk);
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    if (AIActor* actor = state.actor()) {
      // Own position minus the other points away from it: a character at x = 3 and a position at x
      // = 1 give +2 along x.
      const Vector3 d = actor->Position() - state.GetPosition(Position);
      MoveByDirection(state, *actor, values, d, MagnitudeOf(state, Speed), Facing);
    }
    return Running();
  }
};

const NodeClassRegistration kMoveFrom =
    RegisterNodeClass<MoveFrom>("MoveFrom")
        .Description("Keeps walking straight away from a position for as long as the node is current.")
        .Folder("Move")
        .Success("Done")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Position", &MoveFrom::Position, PositionLike())
        .Field("Speed", &MoveFrom::Speed, Kind(ValueType::Speed))
        .Field("Facing", &MoveFrom::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
