// MoveDistanceFrom: walks straight away from a position until it has covered `Distance` metres.

#include "graph_ai/actions/Move/distance_move.h"

namespace redoubt::ai::actions {
namespace {

class MoveDistanceFrom final : public DistanceMove {
 protected:
  Vector3 along(Vector3 own, Vector3 p) const override { return own - p; }
};

const NodeClassRegistration kMoveDistanceFrom = DistanceMoveDeclaration(
    RegisterNodeClass<MoveDistanceFrom>("MoveDistanceFrom")
        .Description("Walks straight away from a position until it has covered `Distance` metres."));

}  // namespace
}  // namespace redoubt::ai::actions
