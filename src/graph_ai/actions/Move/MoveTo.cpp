// MoveTo: walks a navigation path to a position (a point or an object, followed as it moves) and is
// done on arrival.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

// Each Update reads the destination, faces, inputs the move and then tests for arrival. Nothing is
// remembered between calls, so the move input has to be repeated for as long as the walk lasts.
// Without an actor the node keeps running rather than finishing.
class MoveTo final : public BaseAction {
 public:
  Value Position = ZeroPosition();
  Value Speed = SpeedValue(kWalk);
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    // Read once per Update and used for both the move and the arrival test, so the two agree on
    // the same point even when the target is moving.
    const Vector3 destination = state.GetPosition(Position);
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    actor->InputMoveTo(destination, MagnitudeOf(state, Speed));
    // Tested after the move input, so a character that is already there still gets one input
    // before the node is done.
    return Arrived(actor->Position(), destination) ? Done() : Running();
  }
};

const NodeClassRegistration kMoveTo = RegisterNodeClass<MoveTo>("MoveTo")
                                          .Description(
                                              "Walks a navigation path to a position (a point or an object, followed "
                                              "as it moves) and is done on arrival.")
                                          .Folder("Move")
                                          .Success("Done")
                                          .AllowCrouch()
                                          .AllowAimAndFire()
                                          .Field("Position", &MoveTo::Position, PositionLike())
                                          .Field("Speed", &MoveTo::Speed, Kind(ValueType::Speed))
                                          .Field("Facing", &MoveTo::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
