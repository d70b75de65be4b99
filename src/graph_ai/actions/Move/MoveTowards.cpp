// MoveTowards: walks straight toward a position until it has covered `Distance` metres toward it.

#include "graph_ai/actions/Move/distance_move.h"

namespace redoubt::ai::actions {
namespace {

class MoveTowards final : public DistanceMove {
 protected:
  Vector3 along(Vector3 own, Vector3 p) const override { return p - own; }
};

const NodeClassRegistration kMoveTowards = DistanceMoveDeclaration(
    RegisterNodeClass<MoveTowards>("MoveTowards")
        .Description("Walks straight toward a position until it has covered `Distance` metres toward it."));

}  // namespace
}  // namespace redoubt::ai::actions
