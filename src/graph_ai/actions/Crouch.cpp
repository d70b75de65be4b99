// Crouch: crouches for as long as the node is current.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class Crouch final : public BaseAction {
 public:
  AIResult Update(State& state, int, ActionState&) override {
    if (AIActor* actor = state.actor()) actor->InputCrouch();
    return Running();
  }
};

const NodeClassRegistration kCrouch = RegisterNodeClass<Crouch>("Crouch")
                                          .Description("Crouches for as long as the node is current.")
                                          .AllowMove()
                                          .AllowAimAndFire();

}  // namespace
}  // namespace redoubt::ai::actions
