#pragma once
// AICoverUtil: the cover questions of the AI — where exactly a character would stand at a cover as
// seen from an observer, whether that spot is free of the cover's other users, and whether a cover
// protects against an enemy or from an enemy. Stateless.
//
// Spots are the kit's: on the cover's user-side face at its bottom (callers' arrival distances
// take the character's radius). A tall cover is used at its corners (0.3 m in from each end, only
// the open ends); a low cover anywhere along it, slid sideways in steps of half a metre past the
// spots other users hold. Users are those registered with the cover (`BaseActor` registers where it
// stands or heads to); the neighbours of a cover count too, so two characters do not crowd the
// joint of two covers.
//
// The graph's cover actions reach these functions through `ai::AICoverEvaluation::Get()`, which this
// subsystem installs at start-up.
//
// Obstruction tests ask the static world (the physics world unless one is given).

#include "platform/engine/math.h"

namespace redoubt::kit {
class Cover;
class KitActor;
class StaticWorld;
}  // namespace redoubt::kit

namespace redoubt {

namespace AICoverUtil {

/// Whether the horizontal direction from `a` to `b` lies within `maxTallAngle` (tall cover) or
/// `maxLowAngle` (low cover) degrees of the cover's forward.
bool IsGoodAngle(float maxTallAngle, float maxLowAngle, const kit::Cover& cover, Vector3 a, Vector3 b, bool isTall);
/// False when a registered user of `cover` other than `newcomer` stands within `threshold` of
/// `position`.
bool IsJustThisCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold,
                                 const kit::KitActor* newcomer);
/// The same for `cover` and its left and right neighbours.
bool IsCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold, const kit::KitActor* newcomer);
/// The cover faces the enemy: `IsGoodAngle` with both limits 60 from `ground` toward `enemyGround`.
bool IsValidCoverFrom(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround);
/// Standing at `ground` behind `cover` (at a corner that looks toward the enemy, for a tall cover)
/// protects against an enemy at `enemyGround` while the character can fire at him: the angle is
/// good, and the enemy is within 2 m or in the line of fire over or around the cover.
bool IsValidCoverAgainst(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround,
                         const kit::StaticWorld* world = nullptr);
/// The spot at `cover` where `newcomer` would stand as seen from `observer`, within `maxDistance`
/// of it and at least `takenThreshold` from the other users; false when there is none.
bool Consider(const kit::Cover& cover, Vector3& position, Vector3 observer, float maxDistance, float takenThreshold,
              const kit::KitActor* newcomer);

}  // namespace AICoverUtil

}  // namespace redoubt
