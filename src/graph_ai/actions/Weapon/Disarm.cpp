// Disarm: puts the weapon away; done once the character is unarmed.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

// Repeats the unequip command on each update until the actor reports itself unequipped, keeping no
// data of its own between updates.
class Disarm final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    // With no actor to command, finishing keeps the node from running forever.
    if (!actor) return Done();
    actor->InputUnequip();
    // An actor that keeps the default `IsUnequipped`, which is true, finishes on the first update.
    return actor->IsUnequipped() ? Done() : Running();
  }
};

const NodeClassRegistration kDisarm = RegisterNodeClass<Disarm>("Disarm")
                                          .Description("Puts the weapon away; done once the character is unarmed.")
                                          .Folder("Weapon")
                                          .Success("Done")
                                          .AllowMove()
                                          .AllowCrouch()
                                          .AllowAim();

}  // namespace
}  // namespace redoubt::ai::actions
