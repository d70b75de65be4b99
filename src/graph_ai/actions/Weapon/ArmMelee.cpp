// ArmMelee: equips a melee weapon of a kind (its left or right melee part of that kind): the
// current weapon when it fits, else the first fitting weapon of the inventory. Unless
// `GivenTypeOnly`, any weapon with a melee part will do after that (the inventory's first, then
// the current weapon). Fails, equipping nothing, when none fits.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/inventory.h"
#include "platform/kit/melee.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::actions {
namespace {

class ArmMelee final : public BaseAction {
 public:
  Value Weapon = Value::Enum(ValueType::Weapon, static_cast<int>(kit::WeaponType::Fist));
  Value GivenTypeOnly{false};

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Failure();
    const auto kind = static_cast<kit::WeaponType>(IntOf(state, Weapon));
    const auto isKind = [&](const kit::WeaponDescription& w) {
      return w.HasMelee() &&
             ((w.LeftMelee && w.LeftMelee->Kind == kind) || (w.RightMelee && w.RightMelee->Kind == kind));
    };
    return ArmChosen(*actor, BoolOf(state, GivenTypeOnly), isKind,
                     [](const kit::WeaponDescription& w) { return w.HasMelee(); });
  }
};

const NodeClassRegistration kArmMelee =
    RegisterNodeClass<ArmMelee>("ArmMelee")
        .Description(
            "Equips a melee weapon of a kind (its left or right melee part of that kind): the current weapon when it "
            "fits, else the first fitting weapon of the inventory.")
        .Folder("Weapon")
        .Success("Success")
        .Failure("Failure")
        .AllowMove()
        .AllowCrouch()
        .AllowAim()
        .Field("Weapon", &ArmMelee::Weapon, Kind(ValueType::Weapon))
        .Field("GivenTypeOnly", &ArmMelee::GivenTypeOnly, Kind(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::actions
