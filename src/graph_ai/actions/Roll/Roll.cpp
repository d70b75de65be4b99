// Roll: rolls toward a direction (one of the eight relative directions or a world vector), taken
// when the node is entered; done when the roll is over.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::actions {
namespace {

class Roll final : public BaseAction {
 public:
  Value Direction = ForwardDirection();

  void Enter(State& state, int, ActionState& values) override {
    values.Angle = kit::HorizontalAngle(state.GetDirection(Direction));
  }
  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    return actor ? RollStep(*actor, values) : Running();
  }
};

const NodeClassRegistration kRoll = RegisterNodeClass<Roll>("Roll")
                                        .Description(
                                            "Rolls toward a direction (one of the eight relative directions or a world "
                                            "vector), taken when the node is entered; done when the roll is over.")
                                        .Folder("Roll")
                                        .Success("Done")
                                        .Field("Direction", &Roll::Direction, DirectionKinds());

}  // namespace
}  // namespace redoubt::ai::actions
