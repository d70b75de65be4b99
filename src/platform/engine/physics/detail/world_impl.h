#pragma once
// The world's insides, shared by the physics .cpp files only. This is the one header that
// includes Bullet; nothing outside this folder may include it.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/physics/detail/query_shape.h"
#include "platform/engine/physics/physics_world.h"

namespace redoubt::physics::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// Routes Bullet's allocations through the global operator new/delete (once per process, before
/// the first world builds anything), so allocation counters and memory tools see them too; called
/// by every new world, it also makes a kept block ready in each small size class that has none.
void RouteBulletAllocations();

/// One collider. The slot's Bullet object is `rigid` when it has a body, `object` otherwise.
struct ColliderSlot {
  std::uint32_t generation = 1;
  bool alive = false;

  Shape shape;
  Pose pose;
  Vector3 scale = Vector3::one();
  int layer = 0;
  bool isTrigger = false;
  bool enabled = true;
  std::uint64_t userData = 0;
  /// Pose or scale changed since the previous Step: the collider takes part in trigger tests.
  bool moved = false;
  bool inWorld = false;

  QueryShape world;  // hot copy used by every query
  std::unique_ptr<btConvexShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // static collider
  std::unique_ptr<btRigidBody> rigid;         // collider with a body
  int body = -1;                              // body slot, -1 without a body

  btCollisionObject* bullet() const { return rigid ? rigid.get() : object.get(); }
};

struct BodySlot {
  std::uint32_t generation = 1;
  bool alive = false;
  int collider = -1;
  BodyDef def;  // settings as last set (velocities here are only the starting ones)
};

}  // namespace redoubt::physics::detail

namespace redoubt::physics {

struct PhysicsWorld::Impl {
  explicit Impl(const WorldDef& def);
  ~Impl();

  WorldDef def;
  // Bullet's world and the parts it is made of, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<detail::ColliderSlot> colliders;
  std::vector<int> freeColliders;  // reused last-freed first, so slot choice is deterministic
  int liveColliders = 0;
  // Colliders added to the broad phase since its trees were last rebuilt balanced. Bullet's tree
  // grows unbalanced under many inserts in a row (a scene load); a Step after such a batch
  // rebuilds it (Balance), so that queries and removals stay logarithmic.
  int insertsSinceBalance = 0;
  std::vector<detail::BodySlot> bodies;
  std::vector<int> freeBodies;

  // Trigger pairs overlapping at the end of the last Step, as sorted keys (trigger << 32 | other).
  std::vector<std::uint64_t> pairs;

  // Results of the last Step.
  std::vector<TriggerEntry> entries;
  std::vector<BodyMotion> motions;

  // Scratch reused by queries and steps; grows to the largest use and stays.
  btAlignedObjectArray<const btDbvtNode*> treeStack;
  struct RayNode {
    const btDbvtNode* node;
    float entry;  // where the ray enters the node's box, metres
  };
  std::vector<RayNode> rayStack;
  std::vector<RaycastHit> hitScratch;
  std::vector<int> slotScratch;
  std::vector<std::uint64_t> pairScratch;
  std::vector<std::uint64_t> retainedScratch;
  std::vector<std::uint8_t> examined;

  // ---- helpers (physics_world.cpp) ----
  detail::ColliderSlot* Resolve(ColliderHandle h);
  const detail::ColliderSlot* Resolve(ColliderHandle h) const;
  detail::BodySlot* Resolve(BodyHandle h);
  const detail::BodySlot* Resolve(BodyHandle h) const;
  ColliderHandle HandleOf(int slot) const;
  BodyHandle BodyHandleOf(int slot) const;
  btRigidBody* RigidOf(BodyHandle h) const;

  /// Rebuilds the collider's Bullet shape after a change of shape or scale.
  void RebuildShape(int slot);
  /// Takes the collider out of Bullet's world and puts it back with its current flags, body
  /// type and filters; Bullet wants that after such changes.
  void Reinsert(int slot);
  void RemoveFromWorld(int slot);
  void AddToWorld(int slot);
  /// Rebuilds the broad phase's trees balanced when many colliders were added since the last time.
  void Balance();
  /// Applies the pose and scale of the slot to its query shape and Bullet object. Without
  /// `teleport` a kinematic body moves there over the next Step (and pushes what is in the way).
  void SyncPose(int slot, bool teleport = true);
  void ConfigureBody(int slot);
  /// Whether any collider carries a dynamic (not kinematic) body: only those sleep and are woken.
  /// Counted again after a body was made, changed or dropped.
  bool HasDynamicBodies() {
    if (dynamicBodiesDirty) {
      dynamicBodies = false;
      for (const detail::ColliderSlot& c : colliders)
        if (c.rigid && !c.rigid->isKinematicObject()) {
          dynamicBodies = true;
          break;
        }
      dynamicBodiesDirty = false;
    }
    return dynamicBodies;
  }
  bool dynamicBodies = false, dynamicBodiesDirty = true;
  /// Forgets the trigger pairs that involve the slot (it left every trigger / stopped being one).
  void DropPairs(int slot);
  bool UsesTriggers(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && def.queriesHitTriggers);
  }
  /// The broad phase: calls `visit(slot)` for every collider whose tree box meets the AABB.
  template <class Visit>
  void VisitAabb(Vector3 lo, Vector3 hi, Visit&& visit);

  // ---- stepping (physics_step.cpp) ----
  void CollectMotions();
  void FindTriggerEntries();
};

/// Bullet's tree query with our callable; no allocation beyond the shared stack.
template <class Visit>
void PhysicsWorld::Impl::VisitAabb(Vector3 lo, Vector3 hi, Visit&& visit) {
  struct Collector : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    Visit* visit = nullptr;
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      (*visit)(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    }
  } collector;
  collector.visit = &visit;
  btDbvtVolume volume = btDbvtVolume::FromMM(detail::ToBt(lo), detail::ToBt(hi));
  for (btDbvt& set : broadphase->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, treeStack, collector);
}

}  // namespace redoubt::physics
