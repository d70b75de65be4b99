// RollTowards: rolls toward a position (its horizontal direction when the node is entered).

#include "graph_ai/actions/action_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::actions {
namespace {

// Enter fixes the angle in the node's ActionState and Update only steps the roll with it, so a
// position that moves during the roll does not bend it.
class RollTowards final : public BaseAction {
 public:
  Value Position = ZeroPosition();

  void Enter(State& state, int, ActionState& values) override {
    const GameObject* self = state.Object();
    // Without an object the direction is measured from the world origin.
    const Vector3 own = self ? self->transform()->position() : Vector3{};
    // The position minus own points toward it; RollFrom subtracts the other way round to roll
    // away.
    values.Angle = kit::HorizontalAngle(state.GetPosition(Position) - own);
  }
  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    // Without an actor the node keeps running instead of finishing.
    return actor ? RollStep(*actor, values) : Running();
  }
};

const NodeClassRegistration kRollTowards =
    RegisterNodeClass<RollTowards>("RollTowards")
        .Description("Rolls toward a position (its horizontal direction when the node is entered).")
        .Folder("Roll")
        .Success("Done")
        .Field("Position", &RollTowards::Position, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
