// The search for the nearest usable cover spot.

#include "graph_ai/actions/Find/cover_finding.h"

#include "graph_ai/ai_cover.h"
#include "platform/engine/game_object.h"
#include "platform/engine/navigation/nav_mesh.h"
#include "platform/kit/cover.h"
#include "platform/kit/navigation.h"

namespace redoubt::ai::actions {

namespace {
// Whether every leg of the path keeps at least `distance` from `enemy`.
bool KeepsAway(std::span<const Vector3> corners, Vector3 start, Vector3 enemy, float distance) {
  // Each leg is tested as a segment, so a path that brushes past the enemy between two distant
  // corners is caught too. Starting at `start` includes the leg to the first corner; with no
  // corners the answer is true.
  Vector3 from = start;
  for (const Vector3& to : corners) {
    if (Vector3::Distance(ClosestOnSegment(from, to, enemy), enemy) < distance) return false;
    from = to;
  }
  return true;
}
}  // namespace

AIResult CoverSearch::Run(State& state) const {
  const AIActor* self = state.actor();
  if (!self) return AIResult::Failure();
  const AICoverEvaluation& evaluation = AICoverEvaluation::Get();
  const Vector3 own = self->Position();
  // With the enemy 4 m away this is 4.5, so the default `avoidDistance` of 5 skips the path test
  // below: the path starts inside that radius, and its first leg would fail for every spot.
  const float reach = Vector3::Distance(own, enemy) + 0.5f;
  kit::Cover* best = nullptr;
  Vector3 bestSpot;
  float bestDistance = 0;
  for (kit::Cover* cover : CoversNear(own, maxDistance)) {
    Vector3 spot;
    if (!evaluation.Consider(*cover, spot, own, maxDistance, takenThreshold, self)) continue;
    const float f = Vector3::Distance(own, spot);
    if (best && f >= bestDistance) continue;  // the first wins ties; nothing farther can win
    if (test != CoverTest::Closest) {
      const float g = Vector3::Distance(enemy, spot);
      if (f < minDistance || f > maxDistance || g < minEnemyDistance || g > maxEnemyDistance) continue;
      const bool valid = test == CoverTest::Against ? evaluation.IsValidCoverAgainst(*cover, spot, enemy)
                                                    : evaluation.IsValidCoverFrom(*cover, spot, enemy);
      if (!valid) continue;
      // A partial path is refused because it ends short of the spot. Each candidate reuses
      // `state.Path`, so after the loop it need not hold the path to the chosen spot.
      if (!kit::CalculatePath(own, spot, state.Path) || state.Path.status() != NavMeshPathStatus::PathComplete)
        continue;
      if (avoidDistance < reach && !KeepsAway(state.Path.corners(), own, enemy, avoidDistance)) continue;
    }
    // Set only after the tests above have passed, so a near cover that was refused does not shut
    // out a farther usable one.
    best = cover, bestSpot = spot, bestDistance = f;
  }
  if (!best) return AIResult::Failure();
  return AIResult::Success({Value(best->gameObject()), Value(bestSpot)});
}

}  // namespace redoubt::ai::actions
