// TurnFrom: turns the body away from a position; succeeds, and may hold, once it looks away.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class TurnFrom final : public BaseAction {
 public:
  Value Position = ZeroPosition();

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    return actor ? TurnStep(*actor, actor->Position() - state.GetPosition(Position)) : Running();
  }
};

const NodeClassRegistration kTurnFrom =
    RegisterNodeClass<TurnFrom>("TurnFrom")
        .Description("Turns the body away from a position; succeeds, and may hold, once it looks away.")
        .Folder("Aim")
        .Success("Done")
        .AllowMove()
        .AllowCrouch()
        .Field("Position", &TurnFrom::Position, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
