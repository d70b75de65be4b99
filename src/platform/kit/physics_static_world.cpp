#include "platform/kit/physics_static_world.h"

#include "platform/engine/game_object.h"

namespace redoubt::kit {

bool PhysicsStaticWorld::Linecast(Vector3 from, Vector3 to, const GameObject* ignore, ObstacleHit& hit) const {
  Vector3 d = to - from;
  float length = d.magnitude();
  if (!(length > 1e-6f)) return false;
  Vector3 direction = d / length;
  auto isOwn = [ignore](const RaycastHit& h) {
    for (const GameObject* o = h.collider ? h.collider->gameObject() : nullptr; o; o = o->parent())
      if (o == ignore) return true;
    return false;
  };
  // The nearest hit answers unless it is the ignored object's own (characters stand on layers the
  // static world seldom holds): only then is every hit walked.
  RaycastHit h;
  if (!Physics::Raycast(from, direction, &h, length, mask_, QueryTriggerInteraction::Ignore)) return false;
  if (!ignore || !isOwn(h)) {
    hit = {h.point, h.normal, h.distance};
    return true;
  }
  Physics::RaycastAll(from, direction, hits_, length, mask_, QueryTriggerInteraction::Ignore);
  for (const RaycastHit& all : hits_) {
    if (isOwn(all)) continue;
    hit = {all.point, all.normal, all.distance};
    return true;
  }
  return false;
}

const PhysicsStaticWorld& PhysicsStaticWorld::Instance() {
  static const PhysicsStaticWorld world;
  return world;
}

}  // namespace redoubt::kit
