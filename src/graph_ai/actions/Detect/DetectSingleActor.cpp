// DetectSingleActor: the nearest actor of a team the character sees (actor_detection.h); fails
// when it sees none.

#include "graph_ai/actions/Detect/actor_detection.h"

namespace redoubt::ai::actions {
namespace {

class DetectSingleActor final : public ActorDetection {
 public:
  AIResult Update(State& state, int layer, ActionState&) override {
    return FoundResult(state, layer, seen(state), true);
  }
};

const NodeClassRegistration kDetectSingleActor =
    DetectionFields(RegisterNodeClass<DetectSingleActor>("DetectSingleActor")
                        .Description("The nearest actor of a team the character sees; fails when it sees none.")
                        .Folder("Detect")
                        .Success("Found")
                        .SuccessParameter("Object", ValueType::Object)
                        .Failure("None")
                        .AllowMove()
                        .AllowAimAndFire()
                        .AllowCrouch());

}  // namespace
}  // namespace redoubt::ai::actions
