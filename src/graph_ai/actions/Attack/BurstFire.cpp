// BurstFire: aims at a position and alternates pauses of `Wait` seconds with bursts of `Duration`
// seconds; done after more than `Count` pause-and-burst pairs (so `Count` 0 is one pair). An empty
// magazine ends a burst at once and is reloaded in the next pause. Fails without a gun, and when the
// magazine is empty with nothing left to load.
//
// Each update runs the step of the phase it starts in: the update in which a pause ends does not
// fire yet, and the one in which a burst ends fires its last shot and no more, so every phase is
// timed from a clock that starts at zero in the next update.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/time.h"
#include "platform/kit/gun.h"

namespace redoubt::ai::actions {
namespace {

class BurstFire final : public BaseAction {
 public:
  Value Target = ZeroPosition();
  Value Count{3.0f};
  Value Wait{0.25f};
  Value Duration{1.0f};

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Failure();
    actor->InputAim(state.GetPosition(Target));
    const kit::Gun* gun = GunOf(*actor);
    if (!gun) return AIResult::Failure();
    const bool loaded = gun->LoadedBulletCount > 0;
    const bool reloading = actor->IsReloading();
    if (!loaded && !gun->CanLoad() && !reloading) return AIResult::Failure();
    values.Time += Time::deltaTime();
    if (values.Count % 2 == 0) {
      if (!loaded && !reloading) actor->InputReload();
      if (values.Time > FloatOf(state, Wait) && !reloading) {
        values.Time = 0;
        ++values.Count;
      }
    } else if (!loaded) {
      ++values.Count;
    } else {
      actor->InputFireAvoidFriendly();
      if (values.Time > FloatOf(state, Duration)) {
        values.Time = 0;
        ++values.Count;
      }
    }
    return values.Count / 2 > IntOf(state, Count) ? Done() : Running();
  }
};

const NodeClassRegistration kBurstFire =
    RegisterNodeClass<BurstFire>("BurstFire")
        .Description(
            "Aims at a position and alternates pauses of `Wait` seconds with bursts of `Duration` seconds; done after "
            "more than `Count` pause-and-burst pairs (so `Count` 0 is one pair).")
        .Folder("Attack")
        .Success("Done")
        .Failure("Can't")
        .AllowMove()
        .AllowCrouch()
        .Field("Target", &BurstFire::Target, PositionLike())
        .Field("Count", &BurstFire::Count, Kind(ValueType::Float))
        .Field("Wait", &BurstFire::Wait, Kind(ValueType::Float))
        .Field("Duration", &BurstFire::Duration, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
