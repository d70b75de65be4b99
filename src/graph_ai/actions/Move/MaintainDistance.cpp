// MaintainDistance: keeps the character between `MinDistance` and `MaxDistance` of a position:
// charging at it from beyond `ChargeDistance`, following it from beyond `MaxDistance`, backing away
// when closer than `MinDistance`, and standing in between. It never ends by itself.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/character_movement.h"

namespace redoubt::ai::actions {
namespace {

// Steers by distance alone: each Update measures how far the actor is from the position and picks
// one of three moves or none. No progress is kept between calls, so a moving target or a changed
// setting takes effect on the next Update. Approaching hands over a destination through
// InputMoveTo, while backing away has no destination and gives a bare direction through
// InputMovement.
class MaintainDistance final : public BaseAction {
 public:
  Value Position = ZeroPosition();
  Value MinDistance{1.0f};
  Value MaxDistance{2.5f};
  Value ChargeDistance{6.0f};
  Value AvoidSpeed = SpeedValue(kWalk);
  Value FollowSpeed = SpeedValue(kRun);
  Value ChargeSpeed = SpeedValue(kSprint);
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    const Vector3 p = state.GetPosition(Position);
    const Vector3 own = actor->Position();
    // Comes before the choice of move, so facing is also handled while the character stands in
    // between.
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    const float d = Vector3::Distance(own, p);
    // The farthest band must be tested first, as anything beyond ChargeDistance is normally beyond
    // MaxDistance too. With the defaults, 7 m sprints, 4 m runs, 2 m stands and 0.5 m walks away.
    // The comparisons are strict, so exactly 2.5 m or 1 m stands as well. If ChargeDistance is not
    // above MaxDistance, the follow branch is never reached.
    if (d > FloatOf(state, ChargeDistance))
      actor->InputMoveTo(p, MagnitudeOf(state, ChargeSpeed));
    else if (d > FloatOf(state, MaxDistance))
      actor->InputMoveTo(p, MagnitudeOf(state, FollowSpeed));
    else if (d < FloatOf(state, MinDistance))
      actor->InputMovement(kit::CharacterMovement(Unit(own - p), MagnitudeOf(state, AvoidSpeed)));
    // Returned in every band, even when no movement was input, so standing at a good distance does
    // not end the node.
    return Running();
  }
};

const NodeClassRegistration kMaintainDistance =
    RegisterNodeClass<MaintainDistance>("MaintainDistance")
        .Description(
            "Keeps the character between `MinDistance` and `MaxDistance` of a position: charging at it from beyond "
            "`ChargeDistance`, following it from beyond `MaxDistance`, backing away when closer than `MinDistance`, "
            "and standing in between.")
        .Folder("Move")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Position", &MaintainDistance::Position, PositionLike())
        .Field("MinDistance", &MaintainDistance::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &MaintainDistance::MaxDistance, Kind(ValueType::Float))
        .Field("ChargeDistance", &MaintainDistance::ChargeDistance, Kind(ValueType::Float))
        .Field("AvoidSpeed", &MaintainDistance::AvoidSpeed, Kind(ValueType::Speed))
        .Field("FollowSpeed", &MaintainDistance::FollowSpeed, Kind(ValueType::Speed))
        .Field("ChargeSpeed", &MaintainDistance::ChargeSpeed, Kind(ValueType::Speed))
        .Field("Facing", &MaintainDistance::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
