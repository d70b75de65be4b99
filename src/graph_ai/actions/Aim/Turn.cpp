// Turn: turns the body toward a direction (one of the eight relative directions or a world
// vector); succeeds, and may hold, once it looks that way.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class Turn final : public BaseAction {
 public:
  Value Direction = ForwardDirection();

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    return actor ? TurnStep(*actor, state.GetDirection(Direction)) : Running();
  }
};

const NodeClassRegistration kTurn = RegisterNodeClass<Turn>("Turn")
                                        .Description(
                                            "Turns the body toward a direction (one of the eight relative directions "
                                            "or a world vector); succeeds, and may hold, once it looks that way.")
                                        .Folder("Aim")
                                        .Success("Done")
                                        .AllowMove()
                                        .AllowCrouch()
                                        .Field("Direction", &Turn::Direction, DirectionKinds());

}  // namespace
}  // namespace redoubt::ai::actions
