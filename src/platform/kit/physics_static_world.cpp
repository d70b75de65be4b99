/*
 * Answers segment queries with physics casts, taking the nearest hit directly or, when an object
 * is to be ignored, the first hit in the list that is not part of it.
 */
#include "platform/kit/physics_static_world.h"

#include "platform/engine/game_object.h"

namespace redoubt::kit {

bool PhysicsStaticWorld::Linecast(Vector3 from, Vector3 to, const GameObject* ignore, ObstacleHit& hit) const {
  Vector3 d = to - from;
  float length = d.magnitude();
  // Written as a negation so that a NaN length is refused as well as a tiny one.
  if (!(length > 1e-6f)) return false;
  Vector3 direction = d / length;
  if (!ignore) {
    // The common case needs only the nearest hit.
    RaycastHit h;
    if (!Physics::Raycast(from, direction, &h, length, mask_, QueryTriggerInteraction::Ignore)) return false;
    hit = {h.point, h.normal, h.distance};
    return true;
  }
  // The list is a shared member overwritten by each such call, so calls on one instance must not
  // overlap.
  Physics::RaycastAll(from, direction, hits_, length, mask_, QueryTriggerInteraction::Ignore);
  for (const RaycastHit& h : hits_) {
    bool own = false;
    for (const GameObject* o = h.collider ? h.collider->gameObject() : nullptr; o && !own; o = o->parent())
      own = o == ignore;
    if (own) continue;
    hit = {h.point, h.normal, h.distance};
    return true;
  }
  return false;
}

const PhysicsStaticWorld& PhysicsStaticWorld::Instance() {
  static const PhysicsStaticWorld world;
  return world;
}

}  // namespace redoubt::kit
