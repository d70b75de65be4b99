// MoveToRandomAgainst: picks, on entry, a random destination between `MinDistance` and
// `MaxDistance` around the character from which (with `MaintainSight`) the sight ground stays
// nearer than `SightDistance` and in view, where no other actor stands within `AvoidRange`, and
// which the character can reach; then walks there like MoveTo. When every attempt fails the
// destination is the character's own position, so the action is done at once.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/sight.h"

namespace redoubt::ai::actions {
namespace {

class MoveToRandomAgainst final : public BaseAction {
 public:
  Value SightGround = ZeroPosition();
  Value MaintainSight{true};
  Value SightDistance = Value::Builtin(BuiltinValue::ViewDistance);
  Value MinDistance{2.0f};
  Value MaxDistance{10.0f};
  Value AvoidRange{2.0f};
  Value Speed = SpeedValue(kWalk);
  Value Facing = FacingNone();

  void Enter(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    const Vector3 own = actor->Position();
    const Vector3 ground = state.GetPosition(SightGround);
    const bool sight = BoolOf(state, MaintainSight);
    const float sightDistance = FloatOf(state, SightDistance);
    const float avoid = FloatOf(state, AvoidRange);
    const Vector3 raise(0, 2, 0);
    bool found = false;
    values.Position = PickRandomDestination(
        own, FloatOf(state, MinDistance), FloatOf(state, MaxDistance),
        [&](Vector3 raw, Vector3 grounded) {
          if (sight && (Vector3::Distance(raw, ground) >= sightDistance ||
                        kit::IsObstructed(state.StaticWorld(), grounded + raise, ground + raise, 0.4f)))
            return false;
          if (avoid > 0.01f && AnyOtherActorNear(state, grounded, avoid)) return false;
          return actor->CanMoveTo(grounded);
        },
        found);
  }

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    actor->InputMoveTo(values.Position, MagnitudeOf(state, Speed));
    return Arrived(actor->Position(), values.Position) ? Done() : Running();
  }
};

const NodeClassRegistration kMoveToRandomAgainst =
    RegisterNodeClass<MoveToRandomAgainst>("MoveToRandomAgainst")
        .Description(
            "Picks, on entry, a random destination between `MinDistance` and `MaxDistance` around the character from "
            "which (with `MaintainSight`) the sight ground stays nearer than `SightDistance` and in view, where no "
            "other actor stands within `AvoidRange`, and which the character can reach; then walks there like MoveTo.")
        .Folder("Move")
        .Success("Done")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("SightGround", &MoveToRandomAgainst::SightGround, PositionLike())
        .Field("MaintainSight", &MoveToRandomAgainst::MaintainSight, Kind(ValueType::Boolean))
        .Field("SightDistance", &MoveToRandomAgainst::SightDistance, Kind(ValueType::Float))
        .Field("MinDistance", &MoveToRandomAgainst::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &MoveToRandomAgainst::MaxDistance, Kind(ValueType::Float))
        .Field("AvoidRange", &MoveToRandomAgainst::AvoidRange, Kind(ValueType::Float))
        .Field("Speed", &MoveToRandomAgainst::Speed, Kind(ValueType::Speed))
        .Field("Facing", &MoveToRandomAgainst::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
