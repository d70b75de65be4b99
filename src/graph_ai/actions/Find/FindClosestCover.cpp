// FindClosestCover: the nearest usable cover spot around the character, whatever the enemy
// (cover_finding.h). Decided in the update it runs.

#include "graph_ai/actions/Find/cover_finding.h"

namespace redoubt::ai::actions {
namespace {

class FindClosestCover final : public BaseAction {
 public:
  Value MaxDistance{30.0f};
  Value TakenThreshold{2.0f};

  AIResult Update(State& state, int, ActionState&) override {
    CoverSearch search;
    search.test = CoverTest::Closest;
    search.maxDistance = FloatOf(state, MaxDistance);
    search.takenThreshold = FloatOf(state, TakenThreshold);
    return search.Run(state);
  }
};

const NodeClassRegistration kFindClosestCover =
    CoverFinder(RegisterNodeClass<FindClosestCover>("FindClosestCover")
                    .Description("The nearest usable cover spot around the character, whatever the enemy."))
        .Field("MaxDistance", &FindClosestCover::MaxDistance, Kind(ValueType::Float))
        .Field("TakenThreshold", &FindClosestCover::TakenThreshold, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
