// Hit: swings the melee part of the current weapon for as long as the node is current; fails when
// the weapon has none.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::actions {
namespace {

class Hit final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    const kit::WeaponDescription* weapon = actor ? actor->Weapon() : nullptr;
    if (!weapon || !weapon->HasMelee()) return AIResult::Failure();
    actor->InputMelee();
    return Running();
  }
};

const NodeClassRegistration kHit = RegisterNodeClass<Hit>("Hit")
                                       .Description(
                                           "Swings the melee part of the current weapon for as long as the node is "
                                           "current; fails when the weapon has none.")
                                       .Folder("Melee")
                                       .Failure("Can't")
                                       .AllowMove()
                                       .AllowAim()
                                       .AllowCrouch();

}  // namespace
}  // namespace redoubt::ai::actions
