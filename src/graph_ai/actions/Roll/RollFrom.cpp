// RollFrom: rolls away from a position. When the way straight away is blocked on the navigation
// surface, it tries directions 30, 60 ... 150 degrees to either side (nearest first, the left one
// first), each tested one metre out; with every one blocked it is done at once without rolling.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/geometry.h"

namespace redoubt::ai::actions {
namespace {

class RollFrom final : public BaseAction {
 public:
  Value Position = ZeroPosition();

  void Enter(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return;
    const Vector3 own = actor->Position();
    const Vector3 away = own - state.GetPosition(Position);
    values.Angle = kit::HorizontalAngle(away);
    if (!IsNavigationBlocked(own, own + away)) return;
    for (int i = 1; i <= 5; ++i)
      for (float sign : {-1.0f, 1.0f}) {
        const float angle = values.Angle + sign * 30.0f * static_cast<float>(i);
        if (!IsNavigationBlocked(own, own + kit::HorizontalDirection(angle))) {
          values.Angle = angle;
          return;
        }
      }
    values.IsInvalid = true;
  }
  AIResult Update(State& state, int, ActionState& values) override {
    if (values.IsInvalid) return Done();
    AIActor* actor = state.actor();
    return actor ? RollStep(*actor, values) : Running();
  }
};

const NodeClassRegistration kRollFrom = RegisterNodeClass<RollFrom>("RollFrom")
                                            .Description("Rolls away from a position.")
                                            .Folder("Roll")
                                            .Success("Done")
                                            .Field("Position", &RollFrom::Position, PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
