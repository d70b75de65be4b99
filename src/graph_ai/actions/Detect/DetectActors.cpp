// DetectActors: the actors of a team the character sees (actor_detection.h). Succeeds with all of
// them, the nearest and their mean position; fails when it sees none.

#include "graph_ai/actions/Detect/actor_detection.h"

namespace redoubt::ai::actions {
namespace {

class DetectActors final : public ActorDetection {
 public:
  AIResult Update(State& state, int layer, ActionState&) override { return FoundResult(state, layer, seen(state)); }
};

const NodeClassRegistration kDetectActors =
    DetectionFields(FoundResults(RegisterNodeClass<DetectActors>("DetectActors")
                                     .Description("The actors of a team the character sees.")
                                     .Folder("Detect"),
                                 "All"));

}  // namespace
}  // namespace redoubt::ai::actions
