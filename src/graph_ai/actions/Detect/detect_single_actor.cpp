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

auto kDetectSingleActorBuilder = RegisterNodeClass<DetectSingleActor>("DetectSingleActor")
                                     .Folder("Detect")
                                     .Success("Found")
                                     .SuccessParameter("Object", ValueType::Object)
                                     .Failure("None")
                                     .AllowMove()
                                     .AllowAimAndFire()
                                     .AllowCrouch();
const NodeClassRegistration kDetectSingleActor = DetectionFields(kDetectSingleActorBuilder);

}  // namespace
}  // namespace redoubt::ai::actions
