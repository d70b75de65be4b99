#include "platform/kit/sight.h"

#include <cmath>

#include "platform/kit/geometry.h"

namespace redoubt::kit {

Vector3 ClosestStaticHit(const StaticWorld& world, Vector3 from, Vector3 to, const GameObject* ignore) {
  ObstacleHit hit;
  return world.Linecast(from, to, ignore, hit) ? hit.point : to;
}

bool IsObstructed(const StaticWorld& world, Vector3 from, Vector3 to, float threshold, const GameObject* ignore) {
  ObstacleHit hit;
  if (!world.Linecast(from, to, ignore, hit)) return false;
  // The nearest hit from `from` is the farthest from `to` along the segment: when even it lies
  // within the threshold of `to`, every other hit does too, so one cast answers the question.
  return Vector3::Distance(hit.point, to) >= threshold;
}

bool IsInViewCone(const SightObserver& observer, Vector3 point, float maxDistance, float fieldOfView) {
  Vector3 d = point - observer.eye;
  if (!(d.sqrMagnitude() <= maxDistance * maxDistance)) return false;
  if (fieldOfView >= 360.0f) return true;
  Vector3 flat{d.x, 0.0f, d.z};
  if (flat.sqrMagnitude() < 1e-4f) return true;  // straight above or below, or at the eye
  float off = std::fabs(Mathf::DeltaAngle(HorizontalAngle(observer.forward), HorizontalAngle(flat)));
  return off <= fieldOfView * 0.5f;
}

bool IsInSight(const StaticWorld& world, const SightObserver& observer, Vector3 point, float maxDistance,
               float fieldOfView, float obstacleIgnoreDistance) {
  if (!IsInViewCone(observer, point, maxDistance, fieldOfView)) return false;
  return !IsObstructed(world, observer.eye, point, obstacleIgnoreDistance, observer.self);
}

}  // namespace redoubt::kit
