// Fire: fires at a position for as long as the node is current, sparing friends in the line of
// fire. An empty magazine is reloaded when `AutoReload` is set; the action fails without a gun,
// with an empty magazine and `AutoReload` clear, and when nothing is left to load.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/gun.h"

namespace redoubt::ai::actions {
namespace {

class Fire final : public BaseAction {
 public:
  Value Target = ZeroPosition();
  Value AutoReload{true};

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    const kit::Gun* gun = actor ? GunOf(*actor) : nullptr;
    if (!gun) return AIResult::Failure();
    const Vector3 target = state.GetPosition(Target);
    if (gun->LoadedBulletCount <= 0 && !actor->IsReloading()) {
      // An empty gun with nothing left to load would "fire" forever without a shot: that is a
      // failure to report, like the missing gun.
      if (!BoolOf(state, AutoReload) || !gun->CanLoad()) return AIResult::Failure();
      actor->InputReload();
    }
    if (!actor->IsReloading()) actor->InputFireAvoidFriendly(target);
    return Running();
  }
};

const NodeClassRegistration kFire =
    RegisterNodeClass<Fire>("Fire")
        .Description("Fires at a position for as long as the node is current, sparing friends in the line of fire.")
        .Folder("Attack")
        .Failure("Can't")
        .AllowMove()
        .AllowCrouch()
        .Field("Target", &Fire::Target, PositionLike())
        .Field("AutoReload", &Fire::AutoReload, Kind(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::actions
