// FindCoverAgainst: the nearest cover spot that protects the character against an enemy while
// letting it fire at him, reachable without passing close to him (cover_finding.h). Decided in the
// update it runs.

#include "graph_ai/actions/Find/cover_finding.h"

namespace redoubt::ai::actions {
namespace {

// Holds only parameters: Update resolves them into a fresh CoverSearch each time it runs, so the
// node keeps nothing of an earlier search.
class FindCoverAgainst final : public BaseAction {
 public:
  Value EnemyPosition = ZeroPosition();
  Value MinDistance{0.0f};
  Value MaxDistance{30.0f};
  Value MinEnemyDistance{5.0f};
  // The one default that differs from FindCoverFrom, which uses 90.
  Value MaxEnemyDistance{30.0f};
  Value AvoidDistance{5.0f};
  Value TakenThreshold{2.0f};

  AIResult Update(State& state, int, ActionState&) override {
    // Initialised by position, so the order must follow the members of CoverSearch. The last six
    // are all floats: swapping two, such as MinDistance and MaxDistance, would still compile and
    // turn the defaults 0 and 30 into 30 and 0.
    return CoverSearch{CoverTest::Against,
                       state.GetPosition(EnemyPosition),
                       FloatOf(state, MinDistance),
                       FloatOf(state, MaxDistance),
                       FloatOf(state, MinEnemyDistance),
                       FloatOf(state, MaxEnemyDistance),
                       FloatOf(state, AvoidDistance),
                       FloatOf(state, TakenThreshold)}
        .Run(state);
  }
};

// Nothing here refers to this constant again; its initialisation is what registers the class, so
// the object file has to be linked in for the node to exist.
const NodeClassRegistration kFindCoverAgainst =
    CoverFinder(RegisterNodeClass<FindCoverAgainst>("FindCoverAgainst")
                    .Description("The nearest cover spot that protects the character against an enemy while letting it "
                                 "fire at him, reachable without passing close to him."))
        .Field("EnemyPosition", &FindCoverAgainst::EnemyPosition, PositionLike())
        .Field("MinDistance", &FindCoverAgainst::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &FindCoverAgainst::MaxDistance, Kind(ValueType::Float))
        .Field("MinEnemyDistance", &FindCoverAgainst::MinEnemyDistance, Kind(ValueType::Float))
        .Field("MaxEnemyDistance", &FindCoverAgainst::MaxEnemyDistance, Kind(ValueType::Float))
        .Field("AvoidDistance", &FindCoverAgainst::AvoidDistance, Kind(ValueType::Float))
        .Field("TakenThreshold", &FindCoverAgainst::TakenThreshold, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
