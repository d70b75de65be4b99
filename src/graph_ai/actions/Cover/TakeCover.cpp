// TakeCover: walks to the cover of an object (its point nearest to the character) and takes it.
// Within 0.7 m of that spot the character keeps asking to take cover; when it has not entered this
// cover one second after first coming that close, the action fails.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/time.h"
#include "platform/kit/cover.h"

namespace redoubt::ai::actions {
namespace {

class TakeCover final : public BaseAction {
 public:
  Value Cover{static_cast<GameObject*>(nullptr)};
  Value Speed = SpeedValue(kWalk);
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    const kit::Cover* cover = kit::Cover::Of(ObjectOf(state, Cover));
    if (!actor || !cover) return AIResult::Failure();
    const Vector3 spot = cover->ClosestPointTo(actor->Position(), 0.1f, 0.1f);
    if (values.HasStarted) {
      values.Time += Time::deltaTime();
      if (values.Time >= 1.0f) return AIResult::Failure();
    }
    if (Vector3::Distance(actor->Position(), spot) <= 0.7f) {
      if (!values.HasStarted) values.Time = 0;
      values.HasStarted = true;
      actor->InputTakeCover();
    } else {
      values.HasStarted = false;
    }
    if (actor->Cover() == cover) return Done();
    actor->InputMoveTo(spot, MagnitudeOf(state, Speed));
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    return Running();
  }
};

const NodeClassRegistration kTakeCover =
    RegisterNodeClass<TakeCover>("TakeCover")
        .Description("Walks to the cover of an object (its point nearest to the character) and takes it.")
        .Folder("Cover")
        .Success("Done")
        .Failure("Failed")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Cover", &TakeCover::Cover, Kind(ValueType::Object))
        .Field("Speed", &TakeCover::Speed, Kind(ValueType::Speed))
        .Field("Facing", &TakeCover::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
