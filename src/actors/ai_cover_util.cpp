/*
 * Picks the spot a character would take at a cover and judges whether a cover serves against an
 * enemy. Consider supplies candidate points, one on a low cover or the open corners of a tall one,
 * and the local consider tests them for range and occupancy. Occupancy is read from the users
 * registered with the cover and its direct neighbours, so an answer is only as current as those
 * lists. Evaluation forwards the same functions to the graph, turning its actors into the kit's,
 * and is installed during static initialisation.
 */
#include "actors/ai_cover_util.h"

#include <algorithm>
#include <cmath>

#include "graph_ai/ai_actor.h"
#include "graph_ai/ai_cover.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"

namespace redoubt {
namespace AICoverUtil {
namespace {

bool IsNaN(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// The spot check: in range of the observer and free. At a low cover a taken spot slides along the
// cover, away from the observer's side, until it is free or leaves the front of the cover.
bool consider(const kit::Cover& cover, Vector3 candidate, Vector3& position, Vector3 observer, float maxDistance,
              float takenThreshold, const kit::KitActor* newcomer) {
  // NaN needs its own test: a NaN distance compares false with any limit, so the range check alone
  // would let the point through. The output position is written only on success.
  if (IsNaN(candidate) || Vector3::Distance(candidate, observer) > maxDistance) return false;
  if (cover.IsTall()) {
    if (!IsCoverPositionFree(cover, candidate, takenThreshold, newcomer)) return false;
    position = candidate;
    return true;
  }
  // A positive product puts the observer to the left of the candidate, so the slide goes right;
  // otherwise, zero included, it goes left. The direction is fixed before the loop, so the spot
  // cannot swing back and forth between two users.
  const Vector3 step = Vector3::Dot(candidate - observer, cover.Right()) > 0.0f ? cover.Right() * 0.5f
                                                                                : cover.Left() * 0.5f;
  while (!IsCoverPositionFree(cover, candidate, takenThreshold, newcomer)) {
    candidate += step;
    if (!cover.IsInFront(candidate, 0.0f)) return false;
  }
  position = candidate;
  return true;
}

const kit::KitActor* KitActorOf(const ai::AIActor* actor) {
  // The game's actors implement both interfaces; a cross-cast finds the kit's side.
  return actor ? dynamic_cast<const kit::KitActor*>(actor) : nullptr;
}

// The evaluation the graph's cover actions call.
class Evaluation final : public ai::AICoverEvaluation {
 public:
  bool Consider(const kit::Cover& cover, Vector3& position, Vector3 observer, float maxDistance, float takenThreshold,
                const ai::AIActor* newcomer) const override {
    return AICoverUtil::Consider(cover, position, observer, maxDistance, takenThreshold, KitActorOf(newcomer));
  }
  bool IsValidCoverAgainst(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround) const override {
    return AICoverUtil::IsValidCoverAgainst(cover, ground, enemyGround);
  }
  bool IsValidCoverFrom(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround) const override {
    return AICoverUtil::IsValidCoverFrom(cover, ground, enemyGround);
  }
  bool IsCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold,
                           const ai::AIActor* newcomer) const override {
    return AICoverUtil::IsCoverPositionFree(cover, position, threshold, KitActorOf(newcomer));
  }
};

// Static storage keeps the installed pointer valid, and standing before kInstalled means this
// object is initialised first.
const Evaluation kEvaluation;
[[maybe_unused]] const bool kInstalled = [] {
  ai::AICoverEvaluation::Install(&kEvaluation);
  return true;
}();

}  // namespace

bool IsGoodAngle(float maxTallAngle, float maxLowAngle, const kit::Cover& cover, Vector3 a, Vector3 b, bool isTall) {
  Vector3 d = b - a;
  d.y = 0.0f;
  d = d.normalized();
  // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; the clamp
  // prevents that. With a limit of 60, an enemy 3 m ahead and 4 m aside gives cosine 0.6, about 53
  // degrees, and passes; 2 m ahead and 4 m aside gives about 63 and fails.
  const float cosine = std::clamp(Vector3::Dot(d, cover.Forward()), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * Mathf::Rad2Deg;
  return angle <= (isTall ? maxTallAngle : maxLowAngle);
}

// The comparison is strict, so a user exactly at the threshold does not block. The newcomer is
// skipped, otherwise its own registration would keep it from its spot.
bool IsJustThisCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold,
                                 const kit::KitActor* newcomer) {
  for (const kit::CoverUser& user : cover.Users())
    if (user.actor != newcomer && Vector3::Distance(user.position, position) < threshold) return false;
  return true;
}

bool IsCoverPositionFree(const kit::Cover& cover, Vector3 position, float threshold, const kit::KitActor* newcomer) {
  if (!IsJustThisCoverPositionFree(cover, position, threshold, newcomer)) return false;
  if (const kit::Cover* left = cover.LeftAdjacent.get())
    if (!IsJustThisCoverPositionFree(*left, position, threshold, newcomer)) return false;
  if (const kit::Cover* right = cover.RightAdjacent.get())
    if (!IsJustThisCoverPositionFree(*right, position, threshold, newcomer)) return false;
  return true;
}

bool IsValidCoverFrom(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround) {
  return IsGoodAngle(60.0f, 60.0f, cover, ground, enemyGround, cover.IsTall());
}

bool IsValidCoverAgainst(const kit::Cover& cover, Vector3 ground, Vector3 enemyGround, const kit::StaticWorld* world) {
  const bool tall = cover.IsTall();
  float peek = 0.0f;
  if (tall) {
    const float enemyAngle = kit::HorizontalAngle(enemyGround - ground);
    // A spot from Consider lies 0.3 m in from the end, so the 0.4 m tolerance leaves 0.1 m of
    // drift. Away from both corners, or at the corner on the wrong side for the enemy, a tall
    // cover is refused.
    if (Vector3::Distance(ground, cover.LeftCorner(0.0f, 0.0f)) <= 0.4f && cover.IsLeft(enemyAngle, 0.0f))
      peek = -1.0f;
    else if (Vector3::Distance(ground, cover.RightCorner(0.0f, 0.0f)) <= 0.4f && cover.IsRight(enemyAngle, 0.0f))
      peek = 1.0f;
    else
      return false;
  }
  if (!IsGoodAngle(60.0f, 60.0f, cover, ground, enemyGround, tall)) return false;
  if (Vector3::Distance(ground, enemyGround) <= 2.0f) return true;
  Vector3 from = ground + Vector3(0, 1.8f, 0);
  // The line starts where the character leans out, half a metre to the peeking side; from the spot
  // itself the tall cover could block it.
  if (tall) from += cover.Right() * (peek * 0.5f);
  const kit::StaticWorld& w = world ? *world : static_cast<const kit::StaticWorld&>(kit::PhysicsStaticWorld::Instance());
  return !kit::IsObstructed(w, from, enemyGround + Vector3(0, 2.0f, 0), 0.4f);
}

bool Consider(const kit::Cover& cover, Vector3& position, Vector3 observer, float maxDistance, float takenThreshold,
              const kit::KitActor* newcomer) {
  if (!cover.IsTall()) {
    const Vector3 candidate = cover.ClosestPointTo(observer, 0.3f, 0.0f);
    return consider(cover, candidate, position, observer, maxDistance, takenThreshold, newcomer);
  }
  // An end joined to another cover does not count as a corner to peek from, even when it is
  // flagged open.
  const bool openLeft = cover.OpenLeft && !cover.LeftAdjacent;
  const bool openRight = cover.OpenRight && !cover.RightAdjacent;
  Vector3 left, right;
  const bool leftValid = openLeft && consider(cover, cover.LeftCorner(0.0f, -0.3f), left, observer, maxDistance,
                                              takenThreshold, newcomer);
  const bool rightValid = openRight && consider(cover, cover.RightCorner(0.0f, -0.3f), right, observer, maxDistance,
                                                takenThreshold, newcomer);
  if (leftValid && rightValid) {
    position = Vector3::Distance(left, observer) < Vector3::Distance(right, observer) ? left : right;
    return true;
  }
  if (leftValid || rightValid) {
    position = leftValid ? left : right;
    return true;
  }
  return false;
}

}  // namespace AICoverUtil
}  // namespace redoubt
