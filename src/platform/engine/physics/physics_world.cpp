// Colliders and rigid bodies: creation, handles, settings, and keeping Bullet's objects in step
// with the poses the engine writes.

#include "platform/engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/detail/world_impl.h"

namespace redoubt::physics {

using detail::ColliderSlot;
using detail::FromBt;
using detail::ToBt;

namespace {

// NaN and both infinities fail here. Callers pair this with range tests because NaN compares false
// with everything: `NaN < 0` alone would let it through.
bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Tests just the fields that the shape's type uses, so a sphere with a broken `halfExtents` still
// passes. Zero sizes are accepted; negative ones are refused.
bool ValidShape(const Shape& s) {
  switch (s.type) {
    case ShapeType::Box:
      if (!Finite(s.halfExtents) || s.halfExtents.x < 0 || s.halfExtents.y < 0 || s.halfExtents.z < 0) return false;
      break;
    case ShapeType::Sphere:
      if (!Finite(s.radius) || s.radius < 0) return false;
      break;
    case ShapeType::Capsule:
      if (!Finite(s.radius) || s.radius < 0 || !Finite(s.height) || s.height < 0) return false;
      // An enum can carry a value outside its names after a cast. RebuildShape would quietly treat
      // such an axis as Y, so it is refused here.
      if (static_cast<int>(s.axis) > 2) return false;
      break;
    // An unknown type would go through RebuildShape's switch without making any shape, leaving the
    // collider with a null one.
    default:
      return false;
  }
  return Finite(s.center);
}

// A usable rotation comes back unit length; a zero or broken one is refused rather than
// silently replaced, since it means the caller's transform is broken.
bool NormalisedRotation(Quaternion q, Quaternion* out) {
  // Squared length, so the bound below refuses lengths under about 1e-6. Components large enough
  // to overflow make it infinite and are refused too. Example: {0, 0, 0, 2} gives m2 = 4 and inv =
  // 0.5, and comes back as {0, 0, 0, 1}.
  float m2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!Finite(m2) || m2 < 1e-12f) return false;
  float inv = 1.0f / std::sqrt(m2);
  *out = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
  return true;
}

// Mass must be positive for kinematic bodies as well: the value is kept in the slot's definition
// and goes to Bullet when the body turns dynamic.
bool ValidBodyDef(const BodyDef& d) {
  return Finite(d.mass) && d.mass > 0 && Finite(d.drag) && d.drag >= 0 && Finite(d.angularDrag) && d.angularDrag >= 0 &&
         Finite(d.velocity) && Finite(d.angularVelocity);
}

// Drag is "per second" (velocity decays by exp(-drag t)); Bullet's damping d scales the velocity
// by (1 - d)^t, so d = 1 - exp(-drag).
btScalar DampingOf(float drag) { return btScalar(1) - std::exp(-drag); }

// Bullet's origin for a collider is the world centre of its shape, not the origin of the engine's
// object. CollectMotions subtracts the rotated centre offset to get back. Reads `s.world`, so that
// must be refreshed first, as SyncPose does.
btTransform ShapeTransform(const ColliderSlot& s) { return btTransform(ToBt(s.world.rotation), ToBt(s.world.center)); }

}  // namespace

// ---- Impl -------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const WorldDef& d) : def(d) {
  // Built in order of dependence: the dispatcher takes the configuration, and the world keeps raw
  // pointers to all four parts, so they must outlive it.
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  world->setGravity(ToBt(def.gravity));
  // Static colliders only change through SetPose, which refreshes their boxes itself; Bullet
  // then only re-boxes awake bodies each step.
  world->setForceUpdateAllAabbs(false);
  rayStack.reserve(128);
  hitScratch.reserve(64);
  slotScratch.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world must let go of the objects before they are freed; on a balanced tree each
  // removal is logarithmic (a world dropped right after a big load is not balanced yet).
  insertsSinceBalance = liveColliders;
  // The count set above satisfies Balance's ratio test, but a world with fewer than 64 colliders
  // still skips the work.
  Balance();
  // Slots that were destroyed or disabled are already out of the world, and RemoveFromWorld
  // returns at once for them.
  for (int i = 0; i < static_cast<int>(colliders.size()); ++i) RemoveFromWorld(i);
}

// Rebuilds the broad phase tree once enough inserts have piled up: at least 64, and at least half
// the live colliders. With 1000 live, 499 inserts return early (998 < 1000) and 500 rebuild. The
// cost of a rebuild is thus spread over many inserts. Step calls this before simulating; inserts
// count again when a collider is taken out and put back.
void PhysicsWorld::Impl::Balance() {
  if (insertsSinceBalance < 64 || insertsSinceBalance * 2 < liveColliders) return;
  broadphase->optimize();
  insertsSinceBalance = 0;
}

// Turns a handle into its slot, or null when the handle is null, out of range or stale. Example:
// destroying the collider of {3, 1} moves slot 3 to generation 2, so the old handle fails even
// when a new collider lives there as {3, 2}.
ColliderSlot* PhysicsWorld::Impl::Resolve(ColliderHandle h) {
  if (h.generation == 0 || h.index >= colliders.size()) return nullptr;
  ColliderSlot& s = colliders[h.index];
  return s.alive && s.generation == h.generation ? &s : nullptr;
}
// The cast is sound because the other overload reads and changes nothing.
const ColliderSlot* PhysicsWorld::Impl::Resolve(ColliderHandle h) const { return const_cast<Impl*>(this)->Resolve(h); }
detail::BodySlot* PhysicsWorld::Impl::Resolve(BodyHandle h) {
  if (h.generation == 0 || h.index >= bodies.size()) return nullptr;
  detail::BodySlot& b = bodies[h.index];
  return b.alive && b.generation == h.generation ? &b : nullptr;
}
const detail::BodySlot* PhysicsWorld::Impl::Resolve(BodyHandle h) const { return const_cast<Impl*>(this)->Resolve(h); }
// Does no checking: the caller must pass an index that exists.
ColliderHandle PhysicsWorld::Impl::HandleOf(int slot) const {
  return {static_cast<std::uint32_t>(slot), colliders[slot].generation};
}
// Accepts -1, the value a collider's `body` has when there is none, and gives the null handle for
// it.
BodyHandle PhysicsWorld::Impl::BodyHandleOf(int slot) const {
  if (slot < 0) return {};
  return {static_cast<std::uint32_t>(slot), bodies[slot].generation};
}
// A live body slot implies that its collider has a `rigid`: CreateBody makes it through Reinsert,
// and both destroy calls retire the slot along with it. That is why callers check the result for
// null just once.
btRigidBody* PhysicsWorld::Impl::RigidOf(BodyHandle h) const {
  const detail::BodySlot* b = Resolve(h);
  return b ? colliders[b->collider].rigid.get() : nullptr;
}

// Replaces the Bullet shape after a change of shape or scale, then brings mass properties, pose
// and broad phase up to date. Also runs for a new collider that has no Bullet object yet; then it
// makes just the shape and the query shape.
void PhysicsWorld::Impl::RebuildShape(int slot) {
  ColliderSlot& s = colliders[slot];
  detail::ScaledShape scaled = detail::ScaleShape(s.shape, s.scale);
  // Out of the world and rid of the old shape before the new one is made, so that a shape that
  // changes again and again (a character crouching and standing) reuses the block it gave back
  // instead of needing two at once.
  bool wasIn = s.inWorld;
  if (wasIn) RemoveFromWorld(slot);
  // Cleared first so that neither object points at a freed shape while the new one is being made.
  if (s.object) s.object->setCollisionShape(nullptr);
  if (s.rigid) s.rigid->setCollisionShape(nullptr);
  s.btShape.reset();
  std::unique_ptr<btConvexShape> shape;
  switch (s.shape.type) {
    case ShapeType::Box:
      shape = std::make_unique<btBoxShape>(ToBt(scaled.halfExtents));
      break;
    case ShapeType::Sphere:
      shape = std::make_unique<btSphereShape>(scaled.radius);
      break;
    case ShapeType::Capsule:
      // Bullet's capsule height is the distance between the cap centres.
      if (s.shape.axis == Axis::X)
        shape = std::make_unique<btCapsuleShapeX>(scaled.radius, scaled.segmentLength);
      else if (s.shape.axis == Axis::Z)
        shape = std::make_unique<btCapsuleShapeZ>(scaled.radius, scaled.segmentLength);
      else
        shape = std::make_unique<btCapsuleShape>(scaled.radius, scaled.segmentLength);
      break;
  }
  if (s.object) s.object->setCollisionShape(shape.get());
  if (s.rigid) s.rigid->setCollisionShape(shape.get());
  s.btShape = std::move(shape);
  // Inertia is computed from `s.btShape`, so this has to follow the assignment above.
  if (s.rigid) ConfigureBody(slot);
  SyncPose(slot);
  if (wasIn) AddToWorld(slot);
}

// Harmless to call twice. The Bullet object stays allocated, so AddToWorld can put it back. Bullet
// keeps rigid bodies in a list of their own, so the call must match the kind that was added; a
// caller that swaps `rigid` and `object` has to remove first.
void PhysicsWorld::Impl::RemoveFromWorld(int slot) {
  ColliderSlot& s = colliders[slot];
  if (!s.inWorld) return;
  if (s.rigid)
    world->removeRigidBody(s.rigid.get());
  else
    world->removeCollisionObject(s.object.get());
  s.inWorld = false;
}

// Does nothing for a disabled collider, which lets Reinsert call it without asking: the Bullet
// object is prepared and waits outside until SetEnabled.
void PhysicsWorld::Impl::AddToWorld(int slot) {
  ColliderSlot& s = colliders[slot];
  if (s.inWorld || !s.enabled) return;
  ++insertsSinceBalance;
  using P = btBroadphaseProxy;
  // Filters decide which pairs Bullet's own narrow phase looks at. Triggers take part in none:
  // their overlaps are found by our trigger pass, and they push nothing.
  int group = P::StaticFilter, mask = P::AllFilter ^ P::StaticFilter;
  // Tested before the body cases, so a trigger with a rigid body also gets mask 0. Bullet makes a
  // pair when each side's mask admits the other's group; one empty mask is enough to prevent it.
  if (s.isTrigger) {
    group = P::SensorTrigger;
    mask = 0;
  } else if (s.rigid && s.rigid->isKinematicObject()) {
    group = P::KinematicFilter;
    mask = P::AllFilter ^ (P::StaticFilter | P::KinematicFilter);
  } else if (s.rigid) {
    // Dynamic bodies accept every group. Static and kinematic colliders leave each other out,
    // since neither can be pushed.
    group = P::DefaultFilter;
    mask = P::AllFilter;
  }
  if (s.rigid)
    world->addRigidBody(s.rigid.get(), group, mask);
  else
    world->addCollisionObject(s.object.get(), group, mask);
  s.inWorld = true;
  world->updateSingleAabb(s.bullet());
}

// Writes the body's definition into Bullet: mass, flags, damping, rotation lock and gravity. Needs
// the slot to have a body, a `rigid` and a shape. Velocities are left alone. The dirty mark is set
// because the body may have changed between kinematic and dynamic.
void PhysicsWorld::Impl::ConfigureBody(int slot) {
  dynamicBodiesDirty = true;
  ColliderSlot& s = colliders[slot];
  const BodyDef& d = bodies[s.body].def;
  btRigidBody& rb = *s.rigid;
  // Flags go on after the mass: Bullet marks a body of mass 0 static, which a kinematic body
  // must not be (Bullet would then never derive its velocity from its moves).
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (d.isKinematic) {
    // Mass 0 means that contacts cannot push the body. The caller's mass stays in the definition,
    // so GetMass still reports it and a later switch to dynamic restores it.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    // Inertia depends on both mass and shape, so a change to either has to come through here.
    s.btShape->calculateLocalInertia(d.mass, inertia);
    rb.setMassProps(d.mass, inertia);
    rb.setCollisionFlags(flags);
    // Forced because Bullet's plain setter will not leave DISABLE_DEACTIVATION: a body that was
    // kinematic a moment ago could otherwise never fall asleep.
    rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  rb.setDamping(DampingOf(d.drag), DampingOf(d.angularDrag));
  rb.setAngularFactor(d.freezeRotation ? 0.0f : 1.0f);
  if (d.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(d.isKinematic ? btVector3(0, 0, 0) : ToBt(def.gravity));
  } else {
    // Without this flag Bullet would write the world's gravity over the zero below, both when the
    // body is added and when the world's gravity changes.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // setMassProps sets the inertia in the body's own axes; the solver works with the world-space
  // tensor, which must be derived from it again.
  rb.updateInertiaTensor();
}

// Makes the Bullet object match the slot: a `rigid` when the collider has a body, a plain `object`
// when it has none, and not both afterwards. Removal comes first because it must still see the
// kind that was added. Flags are set before AddToWorld, which picks the filter group from them.
void PhysicsWorld::Impl::Reinsert(int slot) {
  ColliderSlot& s = colliders[slot];
  RemoveFromWorld(slot);
  if (s.body >= 0) {
    if (!s.rigid) {
      // Mass 0 is a placeholder until ConfigureBody sets the real one. There is no motion state,
      // so poses are written to and read from the body's world transform directly.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.btShape.get());
      s.rigid = std::make_unique<btRigidBody>(info);
      s.rigid->setUserIndex(slot);
      s.object.reset();
    }
    ConfigureBody(slot);
  } else {
    if (!s.object) {
      s.object = std::make_unique<btCollisionObject>();
      s.object->setCollisionShape(s.btShape.get());
      s.object->setUserIndex(slot);
      s.rigid.reset();
      dynamicBodiesDirty = true;
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Asleep, so Bullet neither re-boxes it every step nor pairs it with other sleepers.
    s.object->forceActivationState(ISLAND_SLEEPING);
  }
  // A newly made Bullet object sits at the identity transform, so it takes the slot's pose before
  // entering the broad phase.
  SyncPose(slot);
  AddToWorld(slot);
}

// Carries the pose from the slot to the query shape and on to Bullet; CollectMotions does the
// reverse for dynamic bodies.
void PhysicsWorld::Impl::SyncPose(int slot, bool teleport) {
  ColliderSlot& s = colliders[slot];
  s.world = detail::MakeQueryShape(s.shape, s.pose, s.scale);
  btTransform t = ShapeTransform(s);
  if (s.rigid) {
    s.rigid->setWorldTransform(t);
    // A kinematic body that follows a pose keeps its previous transform as the start of this
    // step's move, so Bullet derives its velocity (and its push on dynamic bodies) from it.
    // Anything else is a teleport.
    bool follows = !teleport && s.rigid->isKinematicObject();
    // Bullet takes the distance between the two transforms over the step as velocity. A followed
    // move of 0.1 m in a 0.02 s step gives 5 m/s; making both equal gives zero. Several followed
    // poses before one Step count as a single move from the first start.
    if (!follows) s.rigid->setInterpolationWorldTransform(t);
    if (!s.rigid->isKinematicObject()) s.rigid->activate(true);
  } else if (s.object) {
    s.object->setWorldTransform(t);
  }
  // Keeps the broad phase box current, so that queries made before the next Step find the collider
  // at its new place.
  if (s.inWorld) world->updateSingleAabb(s.bullet());
}

// Forgets the known trigger overlaps of a slot. Otherwise a new collider reusing the slot could
// inherit a pair and its entry would go unreported. A key holds the trigger in the high half:
// trigger 2 with collider 5 is 0x0000000200000005. remove_if keeps the order, and
// FindTriggerEntries needs `pairs` sorted.
void PhysicsWorld::Impl::DropPairs(int slot) {
  auto involves = [slot](std::uint64_t key) {
    return static_cast<int>(key >> 32) == slot || static_cast<int>(key & 0xFFFFFFFFu) == slot;
  };
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), involves), pairs.end());
}

namespace {

// Sleeping bodies resting on or against a collider that moves or goes away must wake, or they
// would hang in the air.
void WakeAround(PhysicsWorld::Impl& w, Vector3 lo, Vector3 hi, int self) {
  // A world of kinematic characters and static walls has nothing to wake: skip the broad phase.
  if (!w.HasDynamicBodies()) return;
  w.VisitAabb(lo, hi, [&](int j) {
    if (j == self) return;
    ColliderSlot& other = w.colliders[j];
    if (other.rigid && !other.rigid->isKinematicObject()) other.rigid->activate(true);
  });
}

void WakeAround(PhysicsWorld::Impl& w, int slot) {
  const ColliderSlot& s = w.colliders[slot];
  // Resting bodies can sit a little apart from what holds them up, so the search box is grown:
  // bounds from 0 to 1 are searched from -0.05 to 1.05. The bounds are those of the last sync, so
  // calls before and after a move cover different places.
  Vector3 margin = Vector3::one() * 0.05f;
  WakeAround(w, s.world.boundsMin - margin, s.world.boundsMax + margin, slot);
}

}  // namespace

// ---- PhysicsWorld: lifetime and colliders -----------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldDef& def) {
  // Comes before Impl, whose constructor creates this world's Bullet objects.
  detail::RouteBulletAllocations();
  WorldDef d = def;
  // A constructor has no result to report failure with, so one bad component replaces the whole
  // vector by the default. GetGravity then returns the value in use.
  if (!Finite(d.gravity)) d.gravity = WorldDef{}.gravity;
  impl_ = std::make_unique<Impl>(d);
}

PhysicsWorld::~PhysicsWorld() = default;

ColliderHandle PhysicsWorld::CreateCollider(const ColliderDef& def) {
  Impl& w = *impl_;
  Quaternion rotation;
  // Every check runs before a slot is taken, so a refused definition changes nothing. Scale need
  // only be finite; zero and negative components pass.
  if (!ValidShape(def.shape) || !Finite(def.pose.position) || !NormalisedRotation(def.pose.rotation, &rotation) ||
      !Finite(def.scale) || def.layer < 0 || def.layer >= kLayerCount)
    return {};
  int slot;
  if (!w.freeColliders.empty()) {
    // The slot freed last is reused first. Its generation was already advanced by DestroyCollider,
    // which keeps old handles invalid.
    slot = w.freeColliders.back();
    w.freeColliders.pop_back();
  } else {
    slot = static_cast<int>(w.colliders.size());
    w.colliders.emplace_back();
  }
  ColliderSlot& s = w.colliders[slot];
  s.alive = true;
  s.shape = def.shape;
  s.pose = {def.pose.position, rotation};
  s.scale = def.scale;
  s.layer = def.layer;
  s.isTrigger = def.isTrigger;
  s.enabled = def.enabled;
  s.userData = def.userData;
  // A new collider does not count as moved. Its trigger pairs are tested once it or the other side
  // has a body or is moved.
  s.moved = false;
  s.inWorld = false;
  s.body = -1;
  // The shape has to exist before Reinsert, which builds the Bullet object around it.
  w.RebuildShape(slot);
  w.Reinsert(slot);
  ++w.liveColliders;
  return w.HandleOf(slot);
}

bool PhysicsWorld::DestroyCollider(ColliderHandle collider) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  if (!s) return false;
  int slot = static_cast<int>(collider.index);
  // Must run while the collider still has its bounds, so that bodies resting on it start to fall.
  if (s->inWorld) WakeAround(w, slot);
  w.RemoveFromWorld(slot);
  w.DropPairs(slot);
  // The body goes with its collider: its slot is freed and its handles stop resolving.
  if (s->body >= 0) {
    detail::BodySlot& b = w.bodies[s->body];
    b.alive = false;
    // Generation 0 marks the null handle, so a counter that wraps from 0xFFFFFFFF to 0 moves on to
    // 1.
    if (++b.generation == 0) b.generation = 1;
    w.freeBodies.push_back(s->body);
    s->body = -1;
  }
  // Only a dynamic body leaving can change whether the world has one: a big scene's static
  // colliders leave without a recount of every collider each.
  if (s->rigid && !s->rigid->isKinematicObject()) w.dynamicBodiesDirty = true;
  // The Bullet objects are freed before the shape they point to.
  s->rigid.reset();
  s->object.reset();
  s->btShape.reset();
  s->alive = false;
  if (++s->generation == 0) s->generation = 1;
  w.freeColliders.push_back(slot);
  --w.liveColliders;
  return true;
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const { return impl_->Resolve(collider) != nullptr; }

// Includes triggers and disabled colliders; the count changes when a collider is created or
// destroyed.
int PhysicsWorld::ColliderCount() const { return impl_->liveColliders; }

bool PhysicsWorld::SetPose(ColliderHandle collider, const Pose& pose) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  Quaternion rotation;
  if (!s || !Finite(pose.position) || !NormalisedRotation(pose.rotation, &rotation)) return false;
  Pose next{pose.position, rotation};
  // The engine may write every transform every step; only a real change is a move.
  if (next == s->pose) return true;
  int slot = static_cast<int>(collider.index);
  // True for static and kinematic colliders in the world. A dynamic body is woken by SyncPose
  // instead.
  bool wakes = s->inWorld && !(s->rigid && !s->rigid->isKinematicObject());
  // Wakes bodies around the old place, which may lose their support; the second call, after the
  // sync, wakes those at the new one.
  if (wakes) WakeAround(w, slot);
  s->pose = next;
  // Makes the next FindTriggerEntries examine this collider even when it has no body. Step clears
  // the mark.
  s->moved = true;
  w.SyncPose(slot, /*teleport=*/false);
  if (wakes) WakeAround(w, slot);
  return true;
}

// For a dynamic body this is the pose as of the last Step or SetPose, whichever came later. A
// stale handle gives a default pose.
Pose PhysicsWorld::GetPose(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s ? s->pose : Pose{};
}

bool PhysicsWorld::SetScale(ColliderHandle collider, Vector3 scale) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  if (!s || !Finite(scale)) return false;
  if (scale == s->scale) return true;
  s->scale = scale;
  s->moved = true;
  w.RebuildShape(static_cast<int>(collider.index));
  return true;
}

Vector3 PhysicsWorld::GetScale(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s ? s->scale : Vector3::one();
}

// Unlike SetScale there is no test for an equal value, so setting the same shape again still
// rebuilds it.
bool PhysicsWorld::SetShape(ColliderHandle collider, const Shape& shape) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  if (!s || !ValidShape(shape)) return false;
  s->shape = shape;
  s->moved = true;
  w.RebuildShape(static_cast<int>(collider.index));
  return true;
}

Shape PhysicsWorld::GetShape(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s ? s->shape : Shape{};
}

bool PhysicsWorld::SetEnabled(ColliderHandle collider, bool enabled) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  if (!s) return false;
  if (s->enabled == enabled) return true;
  int slot = static_cast<int>(collider.index);
  s->enabled = enabled;
  if (enabled) {
    w.SyncPose(slot);
    w.AddToWorld(slot);
    if (s->rigid && !s->rigid->isKinematicObject()) s->rigid->activate(true);
  } else {
    // The neighbours are woken before removal. Dropping the pairs means that a collider enabled
    // again inside a trigger can be reported as a new entry.
    WakeAround(w, slot);
    w.RemoveFromWorld(slot);
    w.DropPairs(slot);
  }
  return true;
}

bool PhysicsWorld::IsEnabled(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s && s->enabled;
}

bool PhysicsWorld::SetLayer(ColliderHandle collider, int layer) {
  ColliderSlot* s = impl_->Resolve(collider);
  if (!s || layer < 0 || layer >= kLayerCount) return false;
  // Storing the number is enough: the Bullet filter groups set in AddToWorld do not depend on
  // layers, so nothing is reinserted.
  s->layer = layer;
  return true;
}

int PhysicsWorld::GetLayer(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  // -1 cannot be confused with a real layer, which is 0..31.
  return s ? s->layer : -1;
}

bool PhysicsWorld::SetTrigger(ColliderHandle collider, bool isTrigger) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  if (!s) return false;
  if (s->isTrigger == isTrigger) return true;
  int slot = static_cast<int>(collider.index);
  s->isTrigger = isTrigger;
  // Keys record which side is the trigger, so pairs found under the old role no longer hold.
  w.DropPairs(slot);
  // A solid that becomes a trigger stops holding bodies up. The opposite change takes no support
  // away.
  if (isTrigger) WakeAround(w, slot);
  // Group and mask are fixed when an object is added, so the new role takes effect by removing and
  // adding it.
  w.Reinsert(slot);
  return true;
}

bool PhysicsWorld::IsTrigger(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s && s->isTrigger;
}

bool PhysicsWorld::SetUserData(ColliderHandle collider, std::uint64_t userData) {
  ColliderSlot* s = impl_->Resolve(collider);
  if (!s) return false;
  s->userData = userData;
  return true;
}

std::uint64_t PhysicsWorld::GetUserData(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s ? s->userData : 0;
}

Bounds PhysicsWorld::GetBounds(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  if (!s) return {};
  // Midpoint and half size: a minimum of 1 and a maximum of 3 on an axis give 2 and 1.
  return {(s->world.boundsMin + s->world.boundsMax) * 0.5f, (s->world.boundsMax - s->world.boundsMin) * 0.5f};
}

// ---- PhysicsWorld: rigid bodies ---------------------------------------------------------------

BodyHandle PhysicsWorld::CreateBody(ColliderHandle collider, const BodyDef& def) {
  Impl& w = *impl_;
  ColliderSlot* s = w.Resolve(collider);
  // A collider carries at most one body; asking for a second gives the null handle and leaves the
  // first as it was.
  if (!s || s->body >= 0 || !ValidBodyDef(def)) return {};
  int slot;
  if (!w.freeBodies.empty()) {
    slot = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    slot = static_cast<int>(w.bodies.size());
    w.bodies.emplace_back();
  }
  detail::BodySlot& b = w.bodies[slot];
  b.alive = true;
  b.collider = static_cast<int>(collider.index);
  b.def = def;
  // Set before Reinsert, which reads `body` to choose the kind of Bullet object and the definition
  // to configure it.
  s->body = slot;
  w.Reinsert(b.collider);
  // The rigid body exists only from Reinsert on, and ConfigureBody does not apply velocities, so
  // they are set here.
  s->rigid->setLinearVelocity(ToBt(def.velocity));
  s->rigid->setAngularVelocity(ToBt(def.angularVelocity));
  return w.BodyHandleOf(slot);
}

// The collider survives: with `body` back at -1, Reinsert replaces its rigid body by a static
// object at the same pose.
bool PhysicsWorld::DestroyBody(BodyHandle body) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b) return false;
  int c = b->collider;
  b->alive = false;
  if (++b->generation == 0) b->generation = 1;
  w.freeBodies.push_back(static_cast<int>(body.index));
  w.colliders[c].body = -1;
  w.Reinsert(c);
  return true;
}

bool PhysicsWorld::IsValid(BodyHandle body) const { return impl_->Resolve(body) != nullptr; }

BodyHandle PhysicsWorld::GetBody(ColliderHandle collider) const {
  const ColliderSlot* s = impl_->Resolve(collider);
  return s ? impl_->BodyHandleOf(s->body) : BodyHandle{};
}

ColliderHandle PhysicsWorld::GetCollider(BodyHandle body) const {
  const detail::BodySlot* b = impl_->Resolve(body);
  return b ? impl_->HandleOf(b->collider) : ColliderHandle{};
}

bool PhysicsWorld::SetKinematic(BodyHandle body, bool isKinematic) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b) return false;
  if (b->def.isKinematic == isKinematic) return true;
  b->def.isKinematic = isKinematic;
  // Bullet files kinematic and dynamic bodies in different lists and filter groups.
  w.Reinsert(b->collider);
  return true;
}

bool PhysicsWorld::IsKinematic(BodyHandle body) const {
  const detail::BodySlot* b = impl_->Resolve(body);
  return b && b->def.isKinematic;
}

bool PhysicsWorld::SetMass(BodyHandle body, float mass) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b || !Finite(mass) || mass <= 0) return false;
  b->def.mass = mass;
  // Goes through ConfigureBody because inertia changes with mass, and because a kinematic body
  // must keep mass 0 in Bullet while the new value waits in the definition.
  w.ConfigureBody(b->collider);
  return true;
}

float PhysicsWorld::GetMass(BodyHandle body) const {
  const detail::BodySlot* b = impl_->Resolve(body);
  return b ? b->def.mass : 0.0f;
}

bool PhysicsWorld::SetDrag(BodyHandle body, float drag, float angularDrag) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b || !Finite(drag) || drag < 0 || !Finite(angularDrag) || angularDrag < 0) return false;
  b->def.drag = drag;
  b->def.angularDrag = angularDrag;
  // Damping depends on neither mass nor shape, so it is written directly, without waking the body.
  w.colliders[b->collider].rigid->setDamping(DampingOf(drag), DampingOf(angularDrag));
  return true;
}

bool PhysicsWorld::SetUseGravity(BodyHandle body, bool useGravity) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b) return false;
  b->def.useGravity = useGravity;
  // ConfigureBody also wakes a dynamic body, so one that was asleep reacts to the change.
  w.ConfigureBody(b->collider);
  return true;
}

bool PhysicsWorld::SetFreezeRotation(BodyHandle body, bool freeze) {
  Impl& w = *impl_;
  detail::BodySlot* b = w.Resolve(body);
  if (!b) return false;
  b->def.freezeRotation = freeze;
  btRigidBody& rb = *w.colliders[b->collider].rigid;
  rb.setAngularFactor(freeze ? 0.0f : 1.0f);
  // The angular factor scales later pushes but does not stop a spin already under way.
  if (freeze) rb.setAngularVelocity(btVector3(0, 0, 0));
  return true;
}

Vector3 PhysicsWorld::GetVelocity(BodyHandle body) const {
  btRigidBody* rb = impl_->RigidOf(body);
  return rb ? FromBt(rb->getLinearVelocity()) : Vector3{};
}

bool PhysicsWorld::SetVelocity(BodyHandle body, Vector3 velocity) {
  btRigidBody* rb = impl_->RigidOf(body);
  if (!rb || !Finite(velocity)) return false;
  rb->setLinearVelocity(ToBt(velocity));
  // Bullet does not move sleeping bodies, so without this the new velocity would have no effect
  // until something else woke the body.
  rb->activate(true);
  return true;
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyHandle body) const {
  btRigidBody* rb = impl_->RigidOf(body);
  return rb ? FromBt(rb->getAngularVelocity()) : Vector3{};
}

bool PhysicsWorld::SetAngularVelocity(BodyHandle body, Vector3 angularVelocity) {
  btRigidBody* rb = impl_->RigidOf(body);
  if (!rb || !Finite(angularVelocity)) return false;
  rb->setAngularVelocity(ToBt(angularVelocity));
  rb->activate(true);
  return true;
}

namespace {

// One path for both pushes: `arm` is the lever from the centre of mass (zero at the centre).
bool Push(PhysicsWorld::Impl& w, BodyHandle body, Vector3 force, const Vector3* point, ForceMode mode) {
  detail::BodySlot* b = w.Resolve(body);
  if (!b || b->def.isKinematic || !Finite(force) || (point && !Finite(*point))) return false;
  ColliderSlot& s = w.colliders[b->collider];
  // Bullet clears accumulated forces for bodies in its world. On a disabled body they would pile
  // up and act all at once when it is enabled.
  if (!s.inWorld) return false;
  btRigidBody& rb = *s.rigid;
  btVector3 f = ToBt(force);
  // The centre of mass is the shape's centre, where SyncPose puts Bullet's origin. With the centre
  // at (0, 1, 0) and the point at (0, 2, 0) the arm is (0, 1, 0), so a push along +x turns the
  // body about -z.
  btVector3 arm = point ? ToBt(*point - s.world.center) : btVector3(0, 0, 0);
  float mass = b->def.mass;
  // Bullet divides by mass, so the two modes that ignore mass multiply by it first: an
  // acceleration of 3 on a 2 kg body is applied as 6 N and gives 3 again.
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(f * mass, arm);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      rb.applyImpulse(f * mass, arm);
      break;
  }
  rb.activate(true);
  return true;
}

}  // namespace

bool PhysicsWorld::AddForce(BodyHandle body, Vector3 force, ForceMode mode) {
  return Push(*impl_, body, force, nullptr, mode);
}

bool PhysicsWorld::AddForceAtPosition(BodyHandle body, Vector3 force, Vector3 point, ForceMode mode) {
  return Push(*impl_, body, force, &point, mode);
}

Vector3 PhysicsWorld::GetGravity() const { return impl_->def.gravity; }

void PhysicsWorld::SetGravity(Vector3 gravity) {
  // A broken vector is ignored and the previous gravity stays.
  if (!Finite(gravity)) return;
  Impl& w = *impl_;
  w.def.gravity = gravity;
  w.world->setGravity(ToBt(gravity));
  // Bullet passes the new gravity on to awake bodies only; sleeping ones would wake with the old.
  for (const detail::BodySlot& b : w.bodies) {
    // Kinematic bodies are skipped because ConfigureBody reads `def.gravity` when they turn
    // dynamic. Bodies with gravity switched off keep their zero.
    if (!b.alive || b.def.isKinematic || !b.def.useGravity) continue;
    w.colliders[b.collider].rigid->setGravity(ToBt(gravity));
    w.colliders[b.collider].rigid->activate(true);
  }
}

}  // namespace redoubt::physics
