// ArmGun: equips a gun of a kind: the current weapon when its gun is of that kind, else the first
// weapon of the inventory with such a gun. Unless `GivenTypeOnly`, any gun will do after that (the
// inventory's first, then the current weapon's). Fails, equipping nothing, when none fits.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/gun.h"
#include "platform/kit/inventory.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::actions {
namespace {

class ArmGun final : public BaseAction {
 public:
  Value Weapon = Value::Enum(ValueType::Weapon, static_cast<int>(kit::WeaponType::Rifle));
  Value GivenTypeOnly{false};

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Failure();
    const auto kind = static_cast<kit::WeaponType>(IntOf(state, Weapon));
    const auto isKind = [&](const kit::WeaponDescription& w) { return w.Gun && w.Gun->Type == kind; };
    return ArmChosen(*actor, BoolOf(state, GivenTypeOnly), isKind,
                     [](const kit::WeaponDescription& w) { return w.Gun.get() != nullptr; });
  }
};

const NodeClassRegistration kArmGun = RegisterNodeClass<ArmGun>("ArmGun")
                                          .Description(
                                              "Equips a gun of a kind: the current weapon when its gun is of that "
                                              "kind, else the first weapon of the inventory with such a gun.")
                                          .Folder("Weapon")
                                          .Success("Success")
                                          .Failure("Failure")
                                          .AllowMove()
                                          .AllowCrouch()
                                          .AllowAim()
                                          .Field("Weapon", &ArmGun::Weapon, Kind(ValueType::Weapon))
                                          .Field("GivenTypeOnly", &ArmGun::GivenTypeOnly, Kind(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::actions
