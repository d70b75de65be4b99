// One fixed step: Bullet's dynamics, then the bodies that moved, then the trigger entries.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/physics/detail/world_impl.h"
#include "platform/engine/physics/physics_world.h"

namespace redoubt::physics {

using detail::ColliderSlot;
using detail::FromBt;

namespace {

constexpr std::uint64_t PairKey(int trigger, int other) {
  return (static_cast<std::uint64_t>(trigger) << 32) | static_cast<std::uint32_t>(other);
}
constexpr int TriggerOf(std::uint64_t key) { return static_cast<int>(key >> 32); }
constexpr int OtherOf(std::uint64_t key) { return static_cast<int>(key & 0xFFFFFFFFu); }

bool BoundsMeet(const detail::QueryShape& a, const detail::QueryShape& b) {
  return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x && a.boundsMin.y <= b.boundsMax.y &&
         b.boundsMin.y <= a.boundsMax.y && a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

// Whether two colliders touch. Any pair of our shapes is convex, so Bullet's GJK decides: it
// measures the distance between the shapes' cores (a sphere's centre, a capsule's segment, a
// box shrunk by its margin), and the shapes touch when that is within the sum of the margins.
// Box edges are thereby rounded by the margin (at most 4 cm, less on small boxes).
bool Touch(const ColliderSlot& a, const ColliderSlot& b) {
  if (!BoundsMeet(a.world, b.world)) return false;
  const btTransform& ta = a.bullet()->getWorldTransform();
  const btTransform& tb = b.bullet()->getWorldTransform();
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
  btGjkEpaSolver2::sResults result;
  // False means the cores overlap (or GJK gave up on shapes that, by their boxes, are touching).
  if (!btGjkEpaSolver2::Distance(a.btShape.get(), ta, b.btShape.get(), tb, guess, result)) return true;
  return result.distance <= a.btShape->getMargin() + b.btShape->getMargin();
}

}  // namespace

void PhysicsWorld::Impl::CollectMotions() {
  for (int i = 0; i < static_cast<int>(bodies.size()); ++i) {
    const detail::BodySlot& b = bodies[i];
    if (!b.alive || b.def.isKinematic) continue;
    ColliderSlot& s = colliders[b.collider];
    if (!s.inWorld) continue;
    const btTransform& t = s.rigid->getWorldTransform();
    Quaternion rotation = FromBt(t.getRotation());
    Vector3 position = FromBt(t.getOrigin()) - rotation * Vector3::Scale(s.shape.center, s.scale);
    Pose pose{position, rotation};
    if (pose == s.pose) continue;
    s.pose = pose;
    s.world = detail::MakeQueryShape(s.shape, s.pose, s.scale);
    // Bullet re-boxes bodies at the start of its next step; queries until then need it now.
    world->updateSingleAabb(s.rigid.get());
    motions.push_back({BodyHandleOf(i), HandleOf(b.collider), s.userData, pose});
  }
}

void PhysicsWorld::Impl::FindTriggerEntries() {
  const int n = static_cast<int>(colliders.size());
  // Examined this step: colliders with a body, and colliders moved by a pose since the last one.
  examined.assign(n, 0);
  int examinedCount = 0, triggerCount = 0;
  for (int i = 0; i < n; ++i) {
    const ColliderSlot& s = colliders[i];
    if (!s.alive || !s.inWorld) continue;
    if (s.body >= 0 || s.moved) examined[i] = 1, ++examinedCount;
    if (s.isTrigger) ++triggerCount;
  }

  // A pair is touched as the walk from its examined side (the lower index when both are) meets it:
  // the same test, whichever side the walk below starts from.
  auto touching = [&](int p, int q) {
    const int first = examined[p] && examined[q] ? std::min(p, q) : examined[p] ? p : q;
    return Touch(colliders[first], colliders[first == p ? q : p]);
  };
  auto add = [&](int p, int q) {
    const ColliderSlot &a = colliders[p], &b = colliders[q];
    const int trigger = a.isTrigger && b.isTrigger ? std::min(p, q) : (a.isTrigger ? p : q);
    pairScratch.push_back(PairKey(trigger, trigger == p ? q : p));
  };
  pairScratch.clear();
  if (triggerCount <= examinedCount) {
    // Few triggers (zones) among many moving characters: walk from the triggers. Every pair has a
    // trigger, and each box walk finds whatever the other side's walk would.
    for (int t = 0; t < n; ++t) {
      const ColliderSlot& a = colliders[t];
      if (!a.alive || !a.inWorld || !a.isTrigger) continue;
      VisitAabb(a.world.boundsMin, a.world.boundsMax, [&](int j) {
        if (j == t || (colliders[j].isTrigger && j < t)) return;  // a pair of triggers once
        if (!examined[t] && !examined[j]) return;
        if (touching(t, j)) add(t, j);
      });
    }
  } else {
    for (int i = 0; i < n; ++i) {
      if (!examined[i]) continue;
      const ColliderSlot& a = colliders[i];
      VisitAabb(a.world.boundsMin, a.world.boundsMax, [&](int j) {
        if (j == i || (examined[j] && j < i)) return;  // each examined pair once
        if (!a.isTrigger && !colliders[j].isTrigger) return;
        if (touching(i, j)) add(i, j);
      });
    }
  }
  // Pairs where neither side was examined cannot have changed: nothing of theirs moved.
  for (std::uint64_t key : pairs)
    if (!examined[TriggerOf(key)] && !examined[OtherOf(key)]) pairScratch.push_back(key);
  std::sort(pairScratch.begin(), pairScratch.end());
  pairScratch.erase(std::unique(pairScratch.begin(), pairScratch.end()), pairScratch.end());

  // New pairs are the entries. Both lists are sorted, so this walks them once.
  auto known = pairs.begin();
  for (std::uint64_t key : pairScratch) {
    while (known != pairs.end() && *known < key) ++known;
    if (known != pairs.end() && *known == key) continue;
    int t = TriggerOf(key), o = OtherOf(key);
    entries.push_back({HandleOf(t), HandleOf(o), colliders[t].userData, colliders[o].userData});
  }
  pairs.swap(pairScratch);

  for (ColliderSlot& s : colliders) s.moved = false;
}

bool PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  w.entries.clear();
  w.motions.clear();
  if (!std::isfinite(dt) || dt <= 0.0f) return false;
  w.Balance();
  // No sub-steps: the engine's fixed step is the step.
  w.world->stepSimulation(dt, 0, dt);
  w.CollectMotions();
  w.FindTriggerEntries();
  return true;
}

namespace {

template <class T>
BufferFill CopyOut(const std::vector<T>& from, std::span<T> out, int first) {
  BufferFill fill;
  fill.total = static_cast<int>(from.size());
  if (first < 0 || first >= fill.total) return fill;
  fill.count = std::min(fill.total - first, static_cast<int>(out.size()));
  std::copy_n(from.begin() + first, fill.count, out.begin());
  return fill;
}

}  // namespace

BufferFill PhysicsWorld::MovedBodies(std::span<BodyMotion> out, int first) const {
  return CopyOut(impl_->motions, out, first);
}

int PhysicsWorld::MovedBodyCount() const { return static_cast<int>(impl_->motions.size()); }

BufferFill PhysicsWorld::TriggerEntries(std::span<TriggerEntry> out, int first) const {
  return CopyOut(impl_->entries, out, first);
}

int PhysicsWorld::TriggerEntryCount() const { return static_cast<int>(impl_->entries.size()); }

}  // namespace redoubt::physics
