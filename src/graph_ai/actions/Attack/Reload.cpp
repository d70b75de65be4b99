// Reload: reloads an empty magazine; succeeds once bullets are loaded (at once when some are),
// fails without a gun or when the reload could not fill it.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/gun.h"

namespace redoubt::ai::actions {
namespace {

class Reload final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    const kit::Gun* gun = actor ? GunOf(*actor) : nullptr;
    if (!gun) return AIResult::Failure();
    if (actor->IsReloading()) return Running();
    if (gun->LoadedBulletCount <= 0 && !values.HasStarted) {
      // The motor starts the reload in its own update: judge it from the next one on.
      actor->InputReload();
      values.HasStarted = true;
      return Running();
    }
    return gun->LoadedBulletCount > 0 ? AIResult::Success() : AIResult::Failure();
  }
};

const NodeClassRegistration kReload =
    RegisterNodeClass<Reload>("Reload")
        .Description(
            "Reloads an empty magazine; succeeds once bullets are loaded (at once when some are), fails without a gun "
            "or when the reload could not fill it.")
        .Folder("Attack")
        .Success("Done")
        .Failure("Can't")
        .AllowMove()
        .AllowCrouch();

}  // namespace
}  // namespace redoubt::ai::actions
