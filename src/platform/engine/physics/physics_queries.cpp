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

// A checked ray: unit direction, and the caller's bound (may be infinite).
struct RayPlan {
  Vector3 origin, direction;
  float maxDistance = 0;
};

bool PlanRay(Vector3 origin, Vector3 direction, float maxDistance, RayPlan* plan) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  float length = direction.magnitude();
  if (!(length > 1e-12f)) return false;
  plan->origin = origin;
  plan->direction = direction / length;
  plan->maxDistance = maxDistance;
  return true;
}

// Where the ray enters a tree box, if it does so within [0, limit]. Zero direction components
// use a huge inverse (as Bullet does) so that no 0 * infinity turns into NaN. A ray's walk tests
// a hundred boxes and more: this is kept in line, free of loops over lists of values.
[[gnu::always_inline]] inline bool EnterVolume(const btDbvtVolume& v, Vector3 o, Vector3 inv, float limit,
                                               float* entry) {
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  float x1 = (lo.x() - o.x) * inv.x, x2 = (hi.x() - o.x) * inv.x;
  float y1 = (lo.y() - o.y) * inv.y, y2 = (hi.y() - o.y) * inv.y;
  float z1 = (lo.z() - o.z) * inv.z, z2 = (hi.z() - o.z) * inv.z;
  float tmin = std::max(std::max(std::min(x1, x2), std::min(y1, y2)), std::max(std::min(z1, z2), 0.0f));
  float tmax = std::min(std::min(std::max(x1, x2), std::max(y1, y2)), std::max(z1, z2));
  if (tmax < tmin || tmin > limit) return false;
  *entry = tmin;
  return true;
}

// Walks both trees along the ray, nearer boxes first, and hands every matching exact hit to
// `onHit(slot, t, normal)`. `limit` is how far boxes are still worth opening: a closest-hit
// search lowers it to the best hit so far, which skips most of a long ray's boxes; a search for
// all hits leaves it alone. Bullet's own tree ray test cannot shorten the ray as it goes.
template <class OnHit>
void WalkRay(PhysicsWorld::Impl& w, const RayPlan& ray, std::uint32_t layerMask, bool triggers, float& limit,
             OnHit&& onHit) {
  const float huge = BT_LARGE_FLOAT;
  Vector3 d = ray.direction;
  Vector3 inv{d.x == 0 ? huge : 1 / d.x, d.y == 0 ? huge : 1 / d.y, d.z == 0 ? huge : 1 / d.z};
  auto& stack = w.rayStack;
  for (const btDbvt& set : w.broadphase->m_sets) {
    float entry = 0;
    if (!set.m_root || !EnterVolume(set.m_root->volume, ray.origin, inv, limit, &entry)) continue;
    stack.clear();
    stack.push_back({set.m_root, entry});
    while (!stack.empty()) {
      auto [node, nodeEntry] = stack.back();
      stack.pop_back();
      if (nodeEntry > limit) continue;
      if (node->isleaf()) {
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        int slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
        const ColliderSlot& s = w.colliders[slot];
        if (!Matches(s, layerMask, triggers)) continue;
        float t = 0;
        Vector3 normal;
        if (detail::RayQueryShape(s.world, ray.origin, ray.direction, ray.maxDistance, &t, &normal))
          onHit(slot, t, normal);
        continue;
      }
      float t0 = 0, t1 = 0;
      bool h0 = EnterVolume(node->childs[0]->volume, ray.origin, inv, limit, &t0);
      bool h1 = EnterVolume(node->childs[1]->volume, ray.origin, inv, limit, &t1);
      // The nearer child goes on top, so it is opened first.
      if (h0 && h1) {
        bool firstNearer = t0 <= t1;
        stack.push_back(firstNearer ? PhysicsWorld::Impl::RayNode{node->childs[1], t1}
                                    : PhysicsWorld::Impl::RayNode{node->childs[0], t0});
        stack.push_back(firstNearer ? PhysicsWorld::Impl::RayNode{node->childs[0], t0}
                                    : PhysicsWorld::Impl::RayNode{node->childs[1], t1});
      } else if (h0) {
        stack.push_back({node->childs[0], t0});
      } else if (h1) {
        stack.push_back({node->childs[1], t1});
      }
    }
  }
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
  if (!PlanRay(origin, direction, maxDistance, &ray)) return false;
  int best = -1;
  float bestT = 0;
  Vector3 bestNormal;
  float limit = ray.maxDistance;
  WalkRay(w, ray, layerMask, w.UsesTriggers(triggers), limit, [&](int slot, float t, Vector3 normal) {
    // Ties go to the lower slot so that the answer does not depend on the trees' shapes.
    if (best < 0 || t < bestT || (t == bestT && slot < best)) {
      best = slot;
      bestT = t;
      bestNormal = normal;
      limit = t;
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
  if (!PlanRay(origin, direction, maxDistance, &ray)) return {};
  w.hitScratch.clear();
  float limit = ray.maxDistance;
  WalkRay(w, ray, layerMask, w.UsesTriggers(triggers), limit,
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
