// MoveToRandomFrom: picks, on its first update, a random destination between `MinDistance` and
// `MaxDistance` around the character that it can reach without passing near the target, and walks
// there like MoveTo. It fails when no attempt gives one.

#include "graph_ai/actions/action_support.h"

#include <algorithm>

namespace redoubt::ai::actions {
namespace {

// The first Update that finds an actor draws the destination and stores it, with whether the draw
// succeeded, in the ActionState. Later Updates only walk to that stored point or report the
// failure, so a target that moves afterwards does not change the destination. Speed and facing are
// still read on each Update.
class MoveToRandomFrom final : public BaseAction {
 public:
  Value Target = ZeroPosition();
  Value MinDistance{2.0f};
  Value MaxDistance{10.0f};
  Value Speed = SpeedValue(kRun);
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    // Guards the draw: without it each Update would pick another point and the character would
    // never settle on one. An Update without an actor returns earlier and leaves the draw for
    // later.
    if (!values.HasStarted) {
      values.HasStarted = true;
      const Vector3 own = actor->Position();
      const Vector3 target = state.GetPosition(Target);
      const float minDistance = FloatOf(state, MinDistance);
      // Capped at the present distance, because a character already nearer than MinDistance could
      // not start a path that keeps farther away. With a MinDistance of 2, standing 1.5 m from the
      // target gives 1.5 and standing 5 m away gives 2.
      const float keepAway = std::min(minDistance, Vector3::Distance(own, target));
      bool found = false;
      values.Position = PickRandomDestination(
          own, minDistance, FloatOf(state, MaxDistance),
          [&](Vector3, Vector3 grounded) { return actor->CanMoveToAvoiding(grounded, target, keepAway); }, found);
      // Kept in the ActionState so that the outcome outlives this call: a further Update fails
      // again instead of walking to an unusable point.
      values.IsInvalid = !found;
    }
    if (values.IsInvalid) return AIResult::Failure();
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    actor->InputMoveTo(values.Position, MagnitudeOf(state, Speed));
    return Arrived(actor->Position(), values.Position) ? Done() : Running();
  }
};

const NodeClassRegistration kMoveToRandomFrom =
    RegisterNodeClass<MoveToRandomFrom>("MoveToRandomFrom")
        .Description(
            "Picks, on its first update, a random destination between `MinDistance` and `MaxDistance` around the "
            "character that it can reach without passing near the target, and walks there like MoveTo.")
        .Folder("Move")
        .Success("Done")
        .Failure("Failure")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Target", &MoveToRandomFrom::Target, PositionLike())
        .Field("MinDistance", &MoveToRandomFrom::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &MoveToRandomFrom::MaxDistance, Kind(ValueType::Float))
        .Field("Speed", &MoveToRandomFrom::Speed, Kind(ValueType::Speed))
        .Field("Facing", &MoveToRandomFrom::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
