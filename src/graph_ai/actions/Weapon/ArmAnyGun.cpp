// ArmAnyGun: equips a gun: the current weapon when it has one, else the first weapon of the
// inventory that has one. Fails when the character carries no gun.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/gun.h"
#include "platform/kit/inventory.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::actions {
namespace {

class ArmAnyGun final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Failure();
    const kit::WeaponDescription* current = actor->Weapon();
    if (current && current->Gun) return EquipStep(*actor, nullptr);
    if (const kit::CharacterInventory* inventory = actor->Inventory())
      for (const kit::WeaponDescription& w : inventory->Weapons)
        if (w.Gun) return EquipStep(*actor, &w);
    return AIResult::Failure();
  }
};

const NodeClassRegistration kArmAnyGun =
    RegisterNodeClass<ArmAnyGun>("ArmAnyGun")
        .Description(
            "Equips a gun: the current weapon when it has one, else the first weapon of the inventory that has one.")
        .Folder("Weapon")
        .Success("Success")
        .Failure("Failure")
        .AllowMove()
        .AllowCrouch()
        .AllowAim();

}  // namespace
}  // namespace redoubt::ai::actions
