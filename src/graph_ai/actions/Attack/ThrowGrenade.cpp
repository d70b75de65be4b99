// ThrowGrenade: throws a grenade at a position; succeeds once the throw is over. The actor throws a
// moment after it is asked; if it has not started throwing within `kStartLimit` seconds (no grenade
// to throw) the action is over all the same.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/time.h"

namespace redoubt::ai::actions {
namespace {

constexpr float kStartLimit = 1.5f;

class ThrowGrenade final : public BaseAction {
 public:
  Value Target = ZeroPosition();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Success();
    if (!values.IsThrowing) {
      actor->InputThrowGrenade(state.GetPosition(Target));
      values.IsThrowing = true;
      return Running();
    }
    if (actor->IsThrowing()) {
      values.HasStarted = true;
      return Running();
    }
    values.Time += Time::deltaTime();
    return values.HasStarted || values.Time >= kStartLimit ? AIResult::Success() : Running();
  }
};

const NodeClassRegistration kThrowGrenade =
    RegisterNodeClass<ThrowGrenade>("ThrowGrenade")
        .Description("Throws a grenade at a position; succeeds once the throw is over.")
        .Folder("Attack")
        .Success("Attack")
        .AllowMove()
        .AllowCrouch()
        .Field("Target", &ThrowGrenade::Target, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
