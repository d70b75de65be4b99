/*
 * Mirrors enabled collider and rigid body components into a physics world and turns that world's
 * answers back into components. A collider enters the world and the registry when enabled; a body
 * is made on it by whichever of the two components is enabled second. Each fixed step first pushes
 * transforms and changed settings in, then steps, then writes moved poses back and delivers
 * trigger entries. The link back is the packed object id kept as user data, looked up again on
 * every result. One shared state holds the world, the registry and the buffers the queries reuse.
 */
#include "platform/engine/physics/physics_components.h"

#include <algorithm>
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/engine/physics/physics_world.h"

namespace redoubt {
namespace {

struct PhysicsState {
  std::unique_ptr<physics::PhysicsWorld> world = std::make_unique<physics::PhysicsWorld>();
  std::vector<Ref<Collider>> live;  // colliders in the world, in the order they entered it
  // This vector and the three below are scratch: they keep their capacity between calls, so their
  // contents mean nothing once the call that filled them ends.
  std::vector<physics::RaycastHit> hits;
  std::vector<physics::ColliderHandle> overlaps;
  std::vector<physics::BodyMotion> moved;
  std::vector<physics::TriggerEntry> entries;
  bool liveHoles = false;
  bool queriesHitTriggers = true;
};

// Built on the first call, so code that runs during static initialisation can already use it.
PhysicsState& state() {
  static PhysicsState& s = *new PhysicsState;  // never destroyed, like the world it serves
  return s;
}

// The world is made with "use global" meaning "collide"; the components' own switch decides instead.
QueryTriggerInteraction Resolve(QueryTriggerInteraction q) {
  if (q != QueryTriggerInteraction::UseGlobal) return q;
  return state().queriesHitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
}

// Index 5 with generation 2 packs to 0x0000000200000005. The widening comes before the shift
// because shifting a 32-bit value by 32 is undefined.
uint64_t Pack(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
ObjectId Unpack(uint64_t v) { return {static_cast<uint32_t>(v & 0xffffffffu), static_cast<uint32_t>(v >> 32)}; }

// Gives null when the lookup finds nothing or something that is not a Collider, so callers must
// test the result.
Collider* ColliderOf(uint64_t userData) {
  return dynamic_cast<Collider*>(ObjectTable::Lookup(Unpack(userData)));
}

// When the collider can no longer be found, the point, normal and distance are still filled in and
// the three pointers stay null.
RaycastHit ToHit(const physics::RaycastHit& h) {
  RaycastHit out;
  out.point = h.point;
  out.normal = h.normal;
  out.distance = h.distance;
  out.collider = ColliderOf(h.userData);
  if (out.collider) {
    out.transform = out.collider->transform();
    out.rigidbody = out.collider->attachedRigidbody();
  }
  return out;
}

}  // namespace

// The colliders in the world, in the order they entered it (the order the pose sync runs in, which
// determinism relies on). A collider leaving empties its own slot, found from the slot it keeps;
// the holes close in one pass before the next sync. Removing every collider of a big scene is then
// linear, where scanning the list for each one was quadratic.
struct ColliderRegistry {
  static void Add(Collider* c) {
    auto& s = state();
    // The size before the append is the index the new entry gets.
    c->liveSlot_ = s.live.size();
    s.live.emplace_back(c);
  }
  static void Remove(Collider* c) {
    auto& s = state();
    // A kept slot can be out of date, for instance after the list was cleared, so it counts only
    // if it still holds this very collider.
    if (c->liveSlot_ < s.live.size() && s.live[c->liveSlot_].get() == c) {
      s.live[c->liveSlot_] = Ref<Collider>();
      s.liveHoles = true;
    }
  }
  // Closes holes without changing the order: from [A, empty, C], C moves to slot 1, its kept slot
  // is updated to match, and the list shrinks to two.
  static void Compact() {
    auto& s = state();
    if (!s.liveHoles) return;
    s.liveHoles = false;
    size_t kept = 0;
    for (size_t i = 0; i < s.live.size(); ++i) {
      Collider* c = s.live[i].get();
      if (!c || !c->isInWorld()) continue;
      c->liveSlot_ = kept;
      // An entry already in place is left alone, so no Ref is moved onto itself.
      if (kept != i) s.live[kept] = std::move(s.live[i]);
      ++kept;
    }
    s.live.resize(kept);
  }
};

namespace {

// Walks by index and reads the size again on each pass, since a handler may change the component
// list. The Ref is tested before each call because a handler may also destroy the other collider.
void DeliverTrigger(Collider* self, Collider* other) {
  GameObject* go = self->gameObject();
  Ref<Collider> otherRef(other);
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (c->isActiveAndEnabled() && otherRef) c->OnTriggerEnter(other);
  }
}

void FixedStep(float dt) {
  auto& s = state();
  // Transforms go in first, so the step works on the poses game code last wrote.
  Physics::SyncTransforms();
  if (!s.world->Step(dt)) return;
  // Dynamic bodies lead their transforms.
  int n = s.world->MovedBodyCount();
  // Sized before the call, because the world fills existing elements rather than appending.
  s.moved.resize(static_cast<size_t>(n));
  s.world->MovedBodies(s.moved);
  for (auto& m : s.moved)
    if (Collider* c = ColliderOf(m.userData)) c->transform()->SetPositionAndRotation(m.pose.position, m.pose.rotation);
  int e = s.world->TriggerEntryCount();
  s.entries.resize(static_cast<size_t>(e));
  s.world->TriggerEntries(s.entries);
  for (auto& entry : s.entries) {
    // The entries were copied out before any handler runs, and each pair is looked up only when
    // its turn comes. Both Refs are tested again before the second delivery, since the first may
    // have destroyed either collider.
    Ref<Collider> trigger(ColliderOf(entry.triggerUserData));
    Ref<Collider> other(ColliderOf(entry.otherUserData));
    if (trigger && other) DeliverTrigger(trigger, other);
    if (trigger && other) DeliverTrigger(other, trigger);
  }
}

struct Binding {
  Binding() {
    World::AddSystem(SystemPhase::FixedStep, FixedStep);
    // The second sync lets queries made after Update see the poses written during it.
    World::AddSystem(SystemPhase::AfterUpdate, [](float) { Physics::SyncTransforms(); });
    // Handles from the old world mean nothing in the new one, so the registry is emptied with it.
    // A gravity set earlier goes too, as it lives in the world.
    World::AddResetListener([] {
      auto& s = state();
      s.live.clear();
      s.liveHoles = false;
      s.world = std::make_unique<physics::PhysicsWorld>();
      s.queriesHitTriggers = true;
    });
  }
};
const Binding kBinding;

// Each shape lists the inherited center and isTrigger itself, as Collider has no registration of
// its own here.
const TypeRegistration<BoxCollider> kBox = Reflect<BoxCollider>("BoxCollider")
                                               .Field("center", &BoxCollider::center)
                                               .Field("isTrigger", &BoxCollider::isTrigger)
                                               .Field("size", &BoxCollider::size);
const TypeRegistration<SphereCollider> kSphere = Reflect<SphereCollider>("SphereCollider")
                                                     .Field("center", &SphereCollider::center)
                                                     .Field("isTrigger", &SphereCollider::isTrigger)
                                                     .Field("radius", &SphereCollider::radius);
const TypeRegistration<CapsuleCollider> kCapsule = Reflect<CapsuleCollider>("CapsuleCollider")
                                                       .Field("center", &CapsuleCollider::center)
                                                       .Field("isTrigger", &CapsuleCollider::isTrigger)
                                                       .Field("radius", &CapsuleCollider::radius)
                                                       .Field("height", &CapsuleCollider::height)
                                                       .Field("direction", &CapsuleCollider::direction);
const TypeRegistration<Rigidbody> kBody = Reflect<Rigidbody>("Rigidbody")
                                              .Field("mass", &Rigidbody::mass)
                                              .Field("drag", &Rigidbody::drag)
                                              .Field("angularDrag", &Rigidbody::angularDrag)
                                              .Field("useGravity", &Rigidbody::useGravity)
                                              .Field("isKinematic", &Rigidbody::isKinematic)
                                              .Field("freezeRotation", &Rigidbody::freezeRotation);
}  // namespace

// Collider -----------------------------------------------------------------------------------------------

void Collider::OnEnable() {
  auto& s = state();
  physics::ColliderDef def;
  def.shape = MakeShape();
  def.pose = {transform()->position(), transform()->rotation()};
  def.scale = transform()->lossyScale();
  def.layer = gameObject()->layer();
  def.isTrigger = isTrigger;
  // An id rather than a pointer, so a result that outlives the object fails its lookup instead of
  // dangling.
  def.userData = Pack(id());
  handle_ = s.world->CreateCollider(def);
  // Forces the first Sync to send pose and scale, whatever values are left over from an earlier
  // stay in the world.
  poseSent_ = false;
  sentLayer_ = def.layer;
  sentTrigger_ = def.isTrigger;
  // Generation zero marks a handle that refers to nothing. Leaving it so makes Sync, RefreshShape
  // and OnDisable do nothing for this collider.
  if (!handle_.generation) {
    EngineLog::Error("collider on " + gameObject()->path() + " has an unusable shape or pose and stays out of physics");
    return;
  }
  ColliderRegistry::Add(this);
  // Covers a body enabled before its collider: it found nothing to attach to and has waited
  // without a handle. The generation test keeps a body that is already attached from being made
  // twice.
  if (auto* rb = GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled() && !rb->body_.generation) rb->Attach(this);
}

void Collider::OnDisable() {
  if (!handle_.generation) return;
  if (World::IsResetting()) {
    // The reset drops the whole physics world and the registry in one go.
    handle_ = {};
    return;
  }
  state().world->DestroyCollider(handle_);
  handle_ = {};
  ColliderRegistry::Remove(this);
}

// After an earlier OnDisable the handle is already zero, so this second call returns at once.
void Collider::OnDestroy() { OnDisable(); }

Rigidbody* Collider::attachedRigidbody() const {
  // Every ray's hit asks: the body made on this collider answers without a look through the
  // object's components.
  if (Rigidbody* made = body_.get(); made && made->body_.generation && state().world->GetCollider(made->body_) == handle_)
    return made;
  // The handle comparison matters when an object has several colliders: the body sits on one of
  // them, and the others get null.
  auto* rb = GetComponent<Rigidbody>();
  return rb && rb->body_.generation && state().world->GetCollider(rb->body_) == handle_ ? rb : nullptr;
}

Bounds Collider::bounds() const { return handle_.generation ? state().world->GetBounds(handle_) : Bounds{}; }

Vector3 Collider::ClosestPointOnBounds(Vector3 point) const { return bounds().ClosestPoint(point); }

void Collider::RefreshShape() {
  // Sync does not compare shape fields, so a changed size, radius or center reaches the world only
  // through here. Outside the world nothing is needed, as OnEnable builds the shape afresh.
  if (handle_.generation) state().world->SetShape(handle_, MakeShape());
}

void Collider::Sync() {
  if (!handle_.generation) return;
  auto& w = *state().world;
  Transform* t = transform();
  // Most colliders stand still: the world hears of a pose or a scale only when it changed, so a
  // level's walls and covers cost no broadphase update a frame.
  // A transform nobody wrote to since the last sync, here or up its hierarchy, is not even read.
  const std::uint64_t stamp = t->worldChangeStamp();
  if (!poseSent_ || stamp != sentStamp_) {
    const Vector3 position = t->position(), scale = t->lossyScale();
    const Quaternion rotation = t->rotation();
    // A new stamp only says that something was written. Writing the same position again changes
    // the stamp but causes no world call, and a plain move does not resend the scale.
    if (!poseSent_ || position != sentPosition_ || rotation != sentRotation_) w.SetPose(handle_, {position, rotation});
    if (!poseSent_ || scale != sentScale_) w.SetScale(handle_, scale);
    sentPosition_ = position, sentRotation_ = rotation, sentScale_ = scale;
    sentStamp_ = stamp;
    poseSent_ = true;
  }
  // The world keeps what it was given: compare with that rather than asking it back.
  const int layer = gameObject()->layer();
  if (sentLayer_ != layer) {
    if (w.GetLayer(handle_) != layer) w.SetLayer(handle_, layer);
    sentLayer_ = layer;
  }
  if (sentTrigger_ != isTrigger) {
    if (w.IsTrigger(handle_) != isTrigger) w.SetTrigger(handle_, isTrigger);
    sentTrigger_ = isTrigger;
  }
  // The Ref stays set after the body is detached, so the body's own handle decides whether there
  // is anything to update.
  if (Rigidbody* rb = body_.get(); rb && rb->body_.generation) rb->ApplySettings();
}

// Rigidbody ----------------------------------------------------------------------------------------------

void Rigidbody::OnEnable() {
  // An object switched on enables its components in order: a collider listed before the body has
  // already attached it. A second attach would fail and lose the body it made.
  if (body_.generation) return;
  // If the collider is not in the world yet, its own OnEnable does the attaching later.
  if (auto* c = GetComponent<Collider>(); c && c->isInWorld()) Attach(c);
}

void Rigidbody::OnDisable() { Detach(); }

void Rigidbody::Attach(Collider* collider) {
  physics::BodyDef def;
  def.isKinematic = isKinematic;
  // The world gets usable values whatever the fields hold: a mass of 0 or -3 becomes 1, a drag of
  // -0.5 becomes 0.
  def.mass = mass > 0 ? mass : 1.0f;
  def.drag = std::max(0.0f, drag);
  def.angularDrag = std::max(0.0f, angularDrag);
  def.useGravity = useGravity;
  def.freezeRotation = freezeRotation;
  // Carries over a velocity set before the body existed. It is not cleared afterwards, so a body
  // made again starts with the last value given to SetVelocity.
  def.velocity = pendingVelocity_;
  body_ = state().world->CreateBody(collider->handle_, def);
  collider->body_ = Ref<Rigidbody>(this);
  // Stores the raw fields, not the clamped ones, so ApplySettings compares like with like and sees
  // no change where none was made.
  applied_ = Current();
}

void Rigidbody::ApplySettings() {
  Settings now = Current();
  if (now == applied_) return;
  auto& w = *state().world;
  if (now.isKinematic != applied_.isKinematic) w.SetKinematic(body_, now.isKinematic);
  // A mass that is not positive is not sent: going from 2 to 0 leaves the world at 2.
  if (now.mass != applied_.mass && now.mass > 0) w.SetMass(body_, now.mass);
  // Both drags travel in one call, so a change to either sends the pair.
  if (now.drag != applied_.drag || now.angularDrag != applied_.angularDrag)
    w.SetDrag(body_, std::max(0.0f, now.drag), std::max(0.0f, now.angularDrag));
  if (now.useGravity != applied_.useGravity) w.SetUseGravity(body_, now.useGravity);
  if (now.freezeRotation != applied_.freezeRotation) w.SetFreezeRotation(body_, now.freezeRotation);
  applied_ = now;
}

void Rigidbody::Detach() {
  if (body_.generation) state().world->DestroyBody(body_);
  // Clearing the handle is what lets a later OnEnable attach again.
  body_ = {};
}

Vector3 Rigidbody::velocity() const { return body_.generation ? state().world->GetVelocity(body_) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
  pendingVelocity_ = v;
  if (body_.generation) state().world->SetVelocity(body_, v);
}

Vector3 Rigidbody::angularVelocity() const { return body_.generation ? state().world->GetAngularVelocity(body_) : Vector3{}; }

// Unlike the linear velocity, nothing is remembered here: without a body the value is dropped and
// angularVelocity reads zero.
void Rigidbody::SetAngularVelocity(Vector3 v) {
  if (body_.generation) state().world->SetAngularVelocity(body_, v);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Takes effect at once instead of at the next sync. The applied settings are left as they were,
  // so ApplySettings may send the same flag once more.
  if (body_.generation) state().world->SetKinematic(body_, kinematic);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (body_.generation) state().world->AddForce(body_, force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (body_.generation) state().world->AddForceAtPosition(body_, force, position, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!body_.generation) return;
  Vector3 centre = transform()->position();
  // Lowering the origin tilts the push upwards. With the explosion at (0,0,0), a modifier of 1 and
  // the object at (3,3,0), d is (3,4,0) and the distance 5; a radius of 10 halves a force of 100,
  // which gives (30,40,0).
  Vector3 from = position - Vector3(0, upwardsModifier, 0);
  Vector3 d = centre - from;
  float distance = d.magnitude();
  // The distance is measured from the lowered origin. A radius of zero or less means no limit and
  // no falloff.
  if (radius > 0 && distance > radius) return;
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // An object right at the origin has no direction to be pushed in, so it goes straight up rather
  // than dividing by zero.
  Vector3 dir = distance > 1e-5f ? d / distance : Vector3::up();
  AddForce(dir * (force * falloff), mode);
}

// Physics ---------------------------------------------------------------------------------------------

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers) {
  physics::RaycastHit h;
  // On a miss the caller's hit is left untouched.
  if (!state().world->Raycast(origin, direction, &h, maxDistance, layerMask, Resolve(triggers))) return false;
  if (hit) *hit = ToHit(h);
  return true;
}

bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
  Vector3 d = end - start;
  float length = d.magnitude();
  // Too short to give a direction: the division below would blow up, so such a segment hits
  // nothing.
  if (length < 1e-6f) return false;
  return Raycast(start, d / length, hit, length, layerMask, triggers);
}

int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers) {
  auto& s = state();
  out.clear();
  if (s.hits.size() < 64) s.hits.resize(64);
  for (;;) {
    physics::BufferFill fill = s.world->RaycastAll(origin, direction, s.hits, maxDistance, layerMask, Resolve(triggers));
    // The total counts all hits, even those that did not fit. With 64 slots and 100 hits, the
    // first pass reports 100, the buffer grows to 100 and the second pass copies them all.
    if (fill.total <= static_cast<int>(s.hits.size())) {
      for (int i = 0; i < fill.count; ++i) out.push_back(ToHit(s.hits[i]));
      return fill.count;
    }
    s.hits.resize(static_cast<size_t>(fill.total));
  }
}

int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                  QueryTriggerInteraction triggers) {
  auto& s = state();
  out.clear();
  if (s.overlaps.size() < 64) s.overlaps.resize(64);
  for (;;) {
    physics::BufferFill fill = s.world->OverlapSphere(center, radius, s.overlaps, layerMask, Resolve(triggers));
    if (fill.total <= static_cast<int>(s.overlaps.size())) {
      for (int i = 0; i < fill.count; ++i)
        if (Collider* c = ColliderOf(s.world->GetUserData(s.overlaps[i]))) out.push_back(c);
      // Colliders that could not be looked up were left out, so the result is the size of the list
      // and not the fill count.
      return static_cast<int>(out.size());
    }
    s.overlaps.resize(static_cast<size_t>(fill.total));
  }
}

bool queriesHitTriggers() { return state().queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { state().queriesHitTriggers = hit; }
Vector3 gravity() { return state().world->GetGravity(); }
void SetGravity(Vector3 g) { state().world->SetGravity(g); }

void SyncTransforms() {
  auto& s = state();
  // Holes are closed before the walk. The null test below is still needed, because Compact skips
  // its pass when no slot was emptied by Remove.
  ColliderRegistry::Compact();
  for (size_t i = 0; i < s.live.size(); ++i)
    if (Collider* c = s.live[i].get()) c->Sync();
}

// The reference holds only until the next world reset, which replaces the object behind it.
physics::PhysicsWorld& World() { return *state().world; }

}  // namespace Physics
}  // namespace redoubt
