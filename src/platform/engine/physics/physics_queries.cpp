// Ray casts and sphere overlaps: Bullet's AABB trees find the candidates, the exact shape tests
// of query_shape.cpp decide. Nothing here allocates once the scratch buffers have grown.

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/detail/world_impl.h"
#include "platform/engine/physics/physics_world.h"

namespace redoubt::physics {

using detail::ColliderSlot;
using detail::ToBt;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Matches(const ColliderSlot& s, std::uint32_t layerMask, bool triggers) {
  return ((layerMask >> s.layer) & 1u) != 0 && (triggers || !s.isTrigger);
}

// A checked ray: unit direction and a finite length to walk the trees with.
struct RayPlan {
  Vector3 origin, direction;
  float maxDistance = 0;  // the caller's bound (may be infinite)
  float walk = 0;         // finite tree-walk length: the bound, cut at the far side of the world
};

bool PlanRay(const PhysicsWorld::Impl& w, Vector3 origin, Vector3 direction, float maxDistance, RayPlan* plan) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  float length = direction.magnitude();
  if (!(length > 1e-12f)) return false;
  plan->origin = origin;
  plan->direction = direction / length;
  plan->maxDistance = maxDistance;
  // Bullet walks its trees along a finite segment, so an unbounded ray stops at the farthest
  // corner of the box around everything.
  bool any = false;
  btDbvtVolume all;
  for (const btDbvt& set : w.broadphase->m_sets) {
    if (!set.m_root) continue;
    if (!any)
      all = set.m_root->volume;
    else
      Merge(all, set.m_root->volume, all);
    any = true;
  }
  if (!any) return false;
  Vector3 lo = detail::FromBt(all.Mins()), hi = detail::FromBt(all.Maxs());
  Vector3 reach{std::fmax(std::fabs(lo.x - origin.x), std::fabs(hi.x - origin.x)),
                std::fmax(std::fabs(lo.y - origin.y), std::fabs(hi.y - origin.y)),
                std::fmax(std::fabs(lo.z - origin.z), std::fabs(hi.z - origin.z))};
  plan->walk = std::fmin(maxDistance, reach.magnitude() * 1.001f + 1.0f);
  return true;
}

// Walks both trees along the ray and hands every matching exact hit to `onHit(slot, t, normal)`.
template <class OnHit>
void WalkRay(PhysicsWorld::Impl& w, const RayPlan& ray, std::uint32_t layerMask, bool triggers, OnHit&& onHit) {
  struct Walker : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    PhysicsWorld::Impl* world = nullptr;
    const RayPlan* ray = nullptr;
    std::uint32_t mask = 0;
    bool triggers = false;
    OnHit* onHit = nullptr;
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      int slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
      const ColliderSlot& s = world->colliders[slot];
      if (!Matches(s, mask, triggers)) return;
      float t = 0;
      Vector3 normal;
      if (detail::RayQueryShape(s.world, ray->origin, ray->direction, ray->maxDistance, &t, &normal))
        (*onHit)(slot, t, normal);
    }
  } walker;
  walker.world = &w;
  walker.ray = &ray;
  walker.mask = layerMask;
  walker.triggers = triggers;
  walker.onHit = &onHit;

  btVector3 from = ToBt(ray.origin);
  btVector3 to = ToBt(ray.origin + ray.direction * ray.walk);
  btVector3 d = ToBt(ray.direction);
  // Same set-up as Bullet's own world ray test.
  btVector3 inverse(d[0] == 0 ? BT_LARGE_FLOAT : 1 / d[0], d[1] == 0 ? BT_LARGE_FLOAT : 1 / d[1],
                    d[2] == 0 ? BT_LARGE_FLOAT : 1 / d[2]);
  unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  btVector3 zero(0, 0, 0);
  for (btDbvt& set : w.broadphase->m_sets)
    set.rayTestInternal(set.m_root, from, to, inverse, signs, ray.walk, zero, zero, w.treeStack, walker);
}

RaycastHit MakeHit(const PhysicsWorld::Impl& w, const RayPlan& ray, int slot, float t, Vector3 normal) {
  const ColliderSlot& s = w.colliders[slot];
  RaycastHit hit;
  hit.point = ray.origin + ray.direction * t;
  hit.normal = normal;
  hit.distance = t;
  hit.collider = w.HandleOf(slot);
  hit.userData = s.userData;
  hit.body = w.BodyHandleOf(s.body);
  return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  Impl& w = *impl_;
  RayPlan ray;
  if (!PlanRay(w, origin, direction, maxDistance, &ray)) return false;
  int best = -1;
  float bestT = 0;
  Vector3 bestNormal;
  WalkRay(w, ray, layerMask, w.UsesTriggers(triggers), [&](int slot, float t, Vector3 normal) {
    // Trees are walked in their own order; ties go to the lower slot so the answer does not
    // depend on the tree's shape.
    if (best < 0 || t < bestT || (t == bestT && slot < best)) {
      best = slot;
      bestT = t;
      bestNormal = normal;
    }
  });
  if (best < 0) return false;
  if (hit) *hit = MakeHit(w, ray, best, bestT, bestNormal);
  return true;
}

BufferFill PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::span<RaycastHit> out, float maxDistance,
                                    std::uint32_t layerMask, QueryTriggers triggers) {
  Impl& w = *impl_;
  RayPlan ray;
  if (!PlanRay(w, origin, direction, maxDistance, &ray)) return {};
  w.hitScratch.clear();
  WalkRay(w, ray, layerMask, w.UsesTriggers(triggers),
          [&](int slot, float t, Vector3 normal) { w.hitScratch.push_back(MakeHit(w, ray, slot, t, normal)); });
  std::sort(w.hitScratch.begin(), w.hitScratch.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider.index < b.collider.index;
  });
  BufferFill fill;
  fill.total = static_cast<int>(w.hitScratch.size());
  fill.count = std::min(fill.total, static_cast<int>(out.size()));
  std::copy_n(w.hitScratch.begin(), fill.count, out.begin());
  return fill;
}

BufferFill PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<ColliderHandle> out,
                                       std::uint32_t layerMask, QueryTriggers triggers) {
  Impl& w = *impl_;
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return {};
  bool withTriggers = w.UsesTriggers(triggers);
  w.slotScratch.clear();
  Vector3 reach = Vector3::one() * radius;
  w.VisitAabb(center - reach, center + reach, [&](int slot) {
    const ColliderSlot& s = w.colliders[slot];
    if (Matches(s, layerMask, withTriggers) && detail::SphereTouchesQueryShape(s.world, center, radius))
      w.slotScratch.push_back(slot);
  });
  std::sort(w.slotScratch.begin(), w.slotScratch.end());
  BufferFill fill;
  fill.total = static_cast<int>(w.slotScratch.size());
  fill.count = std::min(fill.total, static_cast<int>(out.size()));
  for (int i = 0; i < fill.count; ++i) out[i] = w.HandleOf(w.slotScratch[i]);
  return fill;
}

}  // namespace redoubt::physics
