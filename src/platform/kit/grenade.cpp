#include "platform/kit/grenade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ordered_registry.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/kit/effect_pool.h"
#include "platform/kit/hit.h"
#include "platform/kit/physics_static_world.h"

namespace redoubt::kit {
namespace {

// Grenades in flight, in the order they were thrown. They leave in OnDisable (before any
// destruction) and at their explosion; a world reset forgets them as well.
OrderedRegistry<Grenade>& Live() {
  static OrderedRegistry<Grenade> grenades;
  // Room for a fight's worth in the air at once, holes of the frame's explosions included.
  static const int listener = (grenades.Reserve(32), World::AddResetListener([] { grenades.Clear(); }));
  (void)listener;
  return grenades;
}

// One entry per damaged character: the health it is reached through and the nearest collider.
struct Victim {
  const void* health = nullptr;  // the HealthTarget or CharacterHealth, for de-duplication
  Collider* collider = nullptr;
  BodyPartHealth* zone = nullptr;
  CharacterHealth* kitHealth = nullptr;
  float distance = 0.0f;
};

struct ExplosionScratch {
  std::vector<Collider*> overlaps;
  std::vector<Victim> victims;
  std::vector<GameObject*> damaged;
};

ExplosionScratch& Scratch() {
  static ExplosionScratch scratch;
  return scratch;
}

}  // namespace

GrenadeDescription Grenade::Description() const {
  return {Gravity, activated_ ? std::max(Timer, 0.0f) : Duration, Bounciness};
}

Vector3 Grenade::Position() const { return activated_ ? flight_.position : transform()->position(); }

bool Grenade::Throw(Vector3 origin, Vector3 target, float maxVelocity, GameObject* thrower) {
  if (activated_ || exploded_) return false;
  transform()->SetPosition(origin);
  return Activate(GrenadeLaunchVelocity(origin, target, maxVelocity, Gravity), thrower);
}

bool Grenade::Activate(Vector3 velocity, GameObject* thrower) {
  if (activated_ || exploded_) return false;
  activated_ = true;
  Timer = std::max(Duration, 0.0f);
  thrower_ = Ref<GameObject>(thrower);
  flight_ = GrenadeFlight{transform()->position(), velocity, false};
  Live().Add(this);
  return true;
}

void Grenade::Step(float dt, const StaticWorld* world) {
  if (!activated_ || exploded_ || !(dt > 0.0f)) return;
  float flown = std::min(dt, std::max(Timer, 0.0f));
  GrenadeDescription description = Description();
  // A bounce ends a flight step early; the rest of the frame continues from the bounce. The cap
  // keeps a grenade wedged between surfaces from spinning the loop.
  for (int i = 0; i < 16 && flown > 1e-6f && !flight_.resting; ++i) flown -= AdvanceGrenade(flight_, flown, description, world);
  transform()->SetPosition(flight_.position);
  Timer -= dt;
  // A remainder of a few microseconds is rounding left by the sum of the frame times, not fuse.
  if (Timer <= 1e-5f) Explode();
}

void Grenade::Update() { Step(Time::deltaTime(), &PhysicsStaticWorld::Instance()); }

void Grenade::OnDisable() { unlist(); }

void Grenade::unlist() { Live().Remove(this); }

std::span<Grenade* const> Grenade::All() { return Live().Items(); }

std::span<GameObject* const> Grenade::LastVictims() { return Scratch().damaged; }

void Grenade::Explode() {
  if (exploded_) return;
  exploded_ = true;
  Timer = 0.0f;
  unlist();
  Vector3 center = Position();
  float radius = std::max(ExplosionRadius, 0.0f);
  GameObject* thrower = thrower_.get();
  ExplosionScratch& s = Scratch();
  s.victims.clear();
  s.damaged.clear();

  Physics::OverlapSphere(center, radius, s.overlaps, DamageMask, QueryTriggerInteraction::Ignore);
  for (Collider* c : s.overlaps) {
    if (!c || !c->gameObject()) continue;
    BodyPartHealth* zone = c->GetComponent<BodyPartHealth>();
    HealthTarget* target = zone ? zone->Target() : nullptr;
    CharacterHealth* kit = target ? nullptr : c->GetComponentInParent<CharacterHealth>();
    const void* health = target ? static_cast<const void*>(target) : static_cast<const void*>(kit);
    if (!health) continue;
    float d = (c->ClosestPointOnBounds(center) - center).magnitude();
    // A character's colliders share one entry: it is damaged once, through its nearest zone.
    auto same = std::find_if(s.victims.begin(), s.victims.end(), [&](const Victim& v) { return v.health == health; });
    Victim candidate{health, c, zone, kit, d};
    if (same == s.victims.end())
      s.victims.push_back(candidate);
    else if ((zone && !same->zone) || ((zone != nullptr) == (same->zone != nullptr) && d < same->distance))
      *same = candidate;
  }

  // Damage can end in deaths whose listeners throw and explode grenades: the list is taken out of
  // the shared scratch while it is walked (and handed back, storage and all, after).
  std::vector<Victim> victims;
  victims.swap(s.victims);
  for (const Victim& v : victims) {
    float share = radius > 0.0f ? 1.0f - (1.0f - kExplosionEdgeFalloff) * Mathf::Clamp01(v.distance / radius) : 1.0f;
    float damage = std::max(Damage, 0.0f) * share;
    RaycastHit ray;
    ray.point = v.collider->ClosestPointOnBounds(center);
    Vector3 out = ray.point - center;
    ray.normal = out.sqrMagnitude() > 1e-8f ? -out.normalized() : Vector3::up();
    ray.distance = v.distance;
    ray.collider = v.collider;
    ray.rigidbody = v.collider->attachedRigidbody();
    ray.transform = v.collider->transform();
    GameObject* character = nullptr;
    float dealt = 0.0f;
    if (v.zone) {
      character = v.zone->CharacterObject();
      dealt = v.zone->Deal(damage, thrower, ray);
    } else if (v.kitHealth) {
      character = v.kitHealth->gameObject();
      dealt = v.kitHealth->Deal(damage, false) > 0.0f ? damage : 0.0f;
    }
    if (character) s.damaged.push_back(character);
    // As a gun's hits: runs and tests read what an explosion did from the trace.
    if (Trace::IsOpen() && character)
      Trace::Write("hit", {{"grenade", gameObject() ? gameObject()->name() : std::string()},
                           {"thrower", thrower ? thrower->name() : std::string()},
                           {"struck", v.collider->gameObject()->name()},
                           {"target", character->name()},
                           {"damage", dealt},
                           {"head", false},
                           {"point", ray.point}});
    Hit hit(ray.point, ray.normal, dealt, thrower, character, HitType::Explosion, 0.0f, false);
    if (character) character->SendMessage("OnHit", hit);
    if (thrower) thrower->SendMessage("OnSuccessfulHit", hit);
  }

  victims.clear();
  if (s.victims.capacity() < victims.capacity()) s.victims.swap(victims);
  if (Trace::IsOpen())
    Trace::Write("explosion", {{"grenade", gameObject() ? gameObject()->name() : std::string()},
                               {"thrower", thrower ? thrower->name() : std::string()},
                               {"position", center},
                               {"damaged", static_cast<int>(s.damaged.size())}});
  if (ExplosionEffectSlot >= 0) SpawnEffect(ExplosionEffectSlot, center, Quaternion::identity());
  Alerts::Broadcast(center, kExplosionAlertRange, AlertType::Explosion, thrower,
                    thrower ? ActorRegistry::Global().ActorOf(thrower) : nullptr, false);
  if (GameObject* self = gameObject()) {
    if (pooled_)
      self->SetActive(false);
    else
      Object::Destroy(self);
  }
}

// Pool -------------------------------------------------------------------------------------------

GrenadePool::~GrenadePool() { release(); }

void GrenadePool::release() {
  for (const Ref<Grenade>& ref : grenades_) {
    Grenade* g = ref.get();
    if (!g) continue;
    g->pooled_ = false;
    if (!g->activated_ || g->exploded_)
      if (GameObject* go = g->gameObject()) Object::Destroy(go);
  }
  grenades_.clear();
}

void GrenadePool::Fill(const GameObject* original, int count) {
  release();
  original_ = Ref<GameObject>(const_cast<GameObject*>(original));
  if (!original || !original->GetComponent<Grenade>()) return;
  grenades_.reserve(static_cast<std::size_t>(std::max(count, 0)) + 2);
  for (int i = 0; i < count; ++i) make();
}

Grenade* GrenadePool::make() {
  GameObject* original = original_.get();
  GameObject* copy = original ? InstantiateInactive(original, original->transform()->position(), original->transform()->rotation()) : nullptr;
  Grenade* g = copy ? copy->GetComponent<Grenade>() : nullptr;
  if (!g) {
    if (copy) Object::Destroy(copy);
    return nullptr;
  }
  g->pooled_ = true;
  grenades_.push_back(Ref<Grenade>(g));
  return g;
}

Grenade* GrenadePool::Take(Vector3 position, Quaternion rotation) {
  Grenade* taken = nullptr;
  for (const Ref<Grenade>& ref : grenades_) {
    Grenade* g = ref.get();
    if (g && g->pooled_ && (!g->activated_ || g->exploded_) && !g->gameObject()->activeSelf()) {
      taken = g;
      break;
    }
  }
  if (!taken) {
    // Dropped (destroyed) grenades leave their places to new ones.
    std::erase_if(grenades_, [](const Ref<Grenade>& ref) { return ref.get() == nullptr; });
    taken = make();
  }
  if (!taken) return nullptr;
  // As a fresh copy of the template: the fields a throw may change come back from the original.
  const Grenade* model = original_.get() ? original_.get()->GetComponent<Grenade>() : nullptr;
  if (model) {
    taken->ExplosionRadius = model->ExplosionRadius;
    taken->Damage = model->Damage;
    taken->Duration = model->Duration;
    taken->Bounciness = model->Bounciness;
    taken->Gravity = model->Gravity;
    taken->DamageMask = model->DamageMask;
    taken->ExplosionEffectSlot = model->ExplosionEffectSlot;
    taken->Timer = model->Timer;
  }
  taken->activated_ = false;
  taken->exploded_ = false;
  taken->thrower_ = {};
  taken->flight_ = GrenadeFlight{};
  taken->transform()->SetPositionAndRotation(position, rotation);
  taken->gameObject()->SetActive(true);
  return taken;
}

static const TypeRegistration<Grenade> kGrenadeType = Reflect<Grenade>("Grenade")
                                                          .Field("ExplosionRadius", &Grenade::ExplosionRadius)
                                                          .Field("Damage", &Grenade::Damage)
                                                          .Field("Duration", &Grenade::Duration)
                                                          .Field("Bounciness", &Grenade::Bounciness)
                                                          .Field("Gravity", &Grenade::Gravity)
                                                          .Field("DamageMask", &Grenade::DamageMask)
                                                          .Field("ExplosionEffectSlot", &Grenade::ExplosionEffectSlot)
                                                          .Field("Timer", &Grenade::Timer)
                                                          .Method("Explode", &Grenade::Explode)
                                                          .Method("IsActivated", &Grenade::IsActivated);

}  // namespace redoubt::kit
