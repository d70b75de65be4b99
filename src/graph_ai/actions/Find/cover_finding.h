#pragma once
// What FindCoverAgainst, FindCoverFrom and FindClosestCover share: the search over the covers
// around the character for the nearest usable spot.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {

/// How a found spot must relate to the enemy.
enum class CoverTest {
  Against,  ///< protects against the enemy while letting the character fire at him
  From,     ///< faces the enemy
  Closest,  ///< any usable spot: the enemy does not matter
};

/// The nearest usable cover spot around the character. A spot counts when the cover evaluation
/// finds one for the character within `maxDistance`; unless `test` is `Closest`, it must also lie
/// `minDistance` to `maxDistance` from the character and `minEnemyDistance` to `maxEnemyDistance`
/// from the enemy, pass the enemy test, have a complete navigation path from the character, and
/// (when `avoidDistance` is less than the distance to the enemy + 0.5) every leg of that path must
/// keep at least `avoidDistance` from the enemy. Succeeds with the cover's object and the spot.
struct CoverSearch {
  CoverTest test = CoverTest::Against;
  Vector3 enemy;
  float minDistance = 0, maxDistance = 30, minEnemyDistance = 5, maxEnemyDistance = 30, avoidDistance = 5,
        takenThreshold = 2;
  AIResult Run(State& state) const;
};

/// The shared part of the three classes' declarations: immediate, success "Found" with the cover's
/// object and the spot, failure "Failed", folder "Find".
template <class T>
NodeClassBuilder<T>& CoverFinder(NodeClassBuilder<T>& builder) {
  return builder.Folder("Find")
      .Immediate()
      .Success("Found")
      .SuccessParameter("Object", ValueType::Object)
      .SuccessParameter("Position", ValueType::Vector3)
      .Failure("Failed");
}

}  // namespace redoubt::ai::actions
