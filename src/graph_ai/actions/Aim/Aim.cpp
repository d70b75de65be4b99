// Aim: aims at a position for as long as the node is current.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class Aim final : public BaseAction {
 public:
  Value Target = ZeroPosition();

  AIResult Update(State& state, int, ActionState&) override {
    if (AIActor* actor = state.actor()) actor->InputAim(state.GetPosition(Target));
    return Running();
  }
};

const NodeClassRegistration kAim = RegisterNodeClass<Aim>("Aim")
                                       .Description("Aims at a position for as long as the node is current.")
                                       .Folder("Aim")
                                       .AllowMove()
                                       .AllowCrouch()
                                       .Field("Target", &Aim::Target, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
