// FindCoverFrom: the nearest cover spot facing an enemy, reachable without passing close to him
// (cover_finding.h). Decided in the update it runs.

#include "graph_ai/actions/Find/cover_finding.h"

namespace redoubt::ai::actions {
namespace {

// Takes the same parameters as FindCoverAgainst; the two differ in the CoverTest they pass and in
// the default of MaxEnemyDistance. The test is fixed by the class and is not a field an author can
// set.
class FindCoverFrom final : public BaseAction {
 public:
  Value EnemyPosition = ZeroPosition();
  Value MinDistance{0.0f};
  Value MaxDistance{30.0f};
  Value MinEnemyDistance{5.0f};
  // Three times the default in FindCoverAgainst, so replacing one node by the other without
  // setting this field changes the limit from 30 to 90 or back.
  Value MaxEnemyDistance{90.0f};
  Value AvoidDistance{5.0f};
  Value TakenThreshold{2.0f};

  AIResult Update(State& state, int, ActionState&) override {
    // The values after the test must keep the order of CoverSearch's members: the enemy position
    // first, then the six floats.
    return CoverSearch{CoverTest::From,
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

// Each string is paired with its member by hand: all seven members are of type Value, so a
// mismatched pair would still compile.
const NodeClassRegistration kFindCoverFrom =
    CoverFinder(RegisterNodeClass<FindCoverFrom>("FindCoverFrom")
                    .Description("The nearest cover spot facing an enemy, reachable without passing close to him."))
        .Field("EnemyPosition", &FindCoverFrom::EnemyPosition, PositionLike())
        .Field("MinDistance", &FindCoverFrom::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &FindCoverFrom::MaxDistance, Kind(ValueType::Float))
        .Field("MinEnemyDistance", &FindCoverFrom::MinEnemyDistance, Kind(ValueType::Float))
        .Field("MaxEnemyDistance", &FindCoverFrom::MaxEnemyDistance, Kind(ValueType::Float))
        .Field("AvoidDistance", &FindCoverFrom::AvoidDistance, Kind(ValueType::Float))
        .Field("TakenThreshold", &FindCoverFrom::TakenThreshold, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
