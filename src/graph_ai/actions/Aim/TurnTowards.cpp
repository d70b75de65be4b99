// TurnTowards: turns the body toward a position; succeeds, and may hold, once it looks there.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {
namespace {

class TurnTowards final : public BaseAction {
 public:
  Value Position = ZeroPosition();

  AIResult Update(State& state, int, ActionState&) override {
    AIActor* actor = state.actor();
    return actor ? TurnStep(*actor, state.GetPosition(Position) - actor->Position()) : Running();
  }
};

const NodeClassRegistration kTurnTowards =
    RegisterNodeClass<TurnTowards>("TurnTowards")
        .Description("Turns the body toward a position; succeeds, and may hold, once it looks there.")
        .Folder("Aim")
        .Success("Done")
        .AllowMove()
        .AllowCrouch()
        .Field("Position", &TurnTowards::Position, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
