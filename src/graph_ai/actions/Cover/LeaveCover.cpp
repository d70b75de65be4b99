// LeaveCover: leaves the cover the character is in; done in the update it runs.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class LeaveCover final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState&) override {
    if (AIActor* actor = state.actor()) actor->InputLeaveCover();
    return Done();
  }
};

const NodeClassRegistration kLeaveCover =
    RegisterNodeClass<LeaveCover>("LeaveCover")
        .Description("Leaves the cover the character is in; done in the update it runs.")
        .Folder("Cover")
        .Success("Done")
        .Immediate();

}  // namespace
}  // namespace redoubt::ai::actions
