#include "enemy/particle_homing.h"

#include <algorithm>

#include "enemy/character_health.h"
#include "platform/kit/character_health.h"

namespace redoubt {
namespace {
// Room made ahead for a blast's colliders and the healths it deals to. The colliders are shared by
// every missile (a blast reads them all before it deals any damage, and one blast at a time runs:
// missiles strike in their own Update), so the largest crowd any blast meets sizes them once for
// the whole run, not once for each missile.
constexpr size_t kBlastColliders = 256;
constexpr size_t kBlastHealths = 64;

std::vector<Collider*>& BlastOverlaps() {
  static std::vector<Collider*> overlaps;
  return overlaps;
}
}  // namespace

void particleHoming::OnEnable() {
  CancelInvoke("Deactivate");
  Invoke("Deactivate", deactivationTime);
  if (!ps) ps = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
}

// A delayed call survives deactivation: one left from the last flight must not end the next early.
void particleHoming::OnDisable() { CancelInvoke("Deactivate"); }

void particleHoming::Start() {
  if (!ps) ps = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
  MakeRoom();
}

void particleHoming::MakeRoom() {
  if (struck_.capacity() >= kBlastHealths) return;
  collisionEvents.reserve(8);
  matching_.reserve(8);
  explosions_.reserve(8);
  spareExplosions_.reserve(8);
  struck_.reserve(kBlastHealths);
  if (BlastOverlaps().capacity() < kBlastColliders) BlastOverlaps().reserve(kBlastColliders);
}

void particleHoming::MakeExplosions() {
  MakeRoom();
  GameObject* original = explosionEffect.get();
  if (!original || !explosions_.empty() || !spareExplosions_.empty()) return;
  const Vector3 at = transform()->position();
  for (int i = 0; i < kExplosions; ++i)
    if (GameObject* spare = InstantiateInactive(original, at, Quaternion::identity()))
      spareExplosions_.push_back(Ref<GameObject>(spare));
}

void particleHoming::SetSpeed() {
  if (!ps) ps = Ref<ParticleSystem>(GetComponent<ParticleSystem>());
  if (ps) ps->startSpeed = speed;
}

void particleHoming::Deactivate() { gameObject()->SetActive(false); }

void particleHoming::Update() {
  // Our particle systems carry no particles of their own: the missile flies its one particle here,
  // straight along its forward direction, and reports a collision where the step meets a collider.
  float v = ps ? ps->startSpeed : speed;
  float step = v * Time::deltaTime();
  if (step <= 0.0f) return;
  Transform* t = transform();
  Vector3 from = t->position();
  Vector3 dir = t->forward();
  RaycastHit hit;
  if (Physics::Raycast(from, dir, &hit, step, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
      hit.collider) {
    t->SetPosition(hit.point);
    collisionEvents.push_back({hit.point, hit.normal, Ref<Collider>(hit.collider), Ref<GameObject>(hit.collider->gameObject())});
    OnParticleCollision(hit.collider->gameObject());
    collisionEvents.clear();
    // The particle dies where it strikes.
    gameObject()->SetActive(false);
    return;
  }
  t->SetPosition(from + dir * step);
}

void particleHoming::OnParticleCollision(GameObject* other) {
  if (!other) return;
  Debug::Log(other->name());
  matching_.clear();
  for (auto& e : collisionEvents)
    if (e.other.get() == other) matching_.push_back(e);
  for (auto& e : matching_) {
    if (!explosionEffect) break;
    Explode(e);
  }
}

void particleHoming::Explode(const ParticleCollisionEvent& event) {
  if (GameObject* boom = TakeExplosion(event.intersection)) {
    boom->SetActive(true);
    if (auto* p = boom->GetComponent<ParticleSystem>()) p->Play(true);
    explosions_.push_back({Ref<GameObject>(boom), Time::time() + explosionLifetime});
    Invoke("PutAwayExplosions", explosionLifetime);
  }
  if (auto* source = GetComponent<AudioSource>(); source && explosionSound) source->PlayOneShot(explosionSound);

  // One blast, one damage per health: a character's capsule and its hit zones all lead to the same
  // health, which must not take the blast once per collider.
  std::vector<Collider*>& overlaps = BlastOverlaps();
  Physics::OverlapSphere(event.intersection, damageRadius, overlaps, layerToDamage);
  struck_.clear();
  for (Collider* collider : overlaps) {
    if (!collider) continue;
    Component* health = IsAi ? static_cast<Component*>(collider->GetComponentInParent<kit::CharacterHealth>())
                             : static_cast<Component*>(collider->GetComponentInParent<Character_Health>());
    if (!health || std::find(struck_.begin(), struck_.end(), health) != struck_.end()) continue;
    struck_.push_back(health);
  }
  overlaps.clear();
  for (Component* health : struck_) {
    if (IsAi)
      static_cast<kit::CharacterHealth*>(health)->Deal(damage, false);
    else
      static_cast<Character_Health*>(health)->Deal(damage, nullptr, RaycastHit{}, nullptr, false);
  }
}

// The explosion for a strike at `point`, taken in this order:
// - one put away by an earlier strike;
// - else one whose particles are all gone (it shows nothing any more, though its put-away time has
//   not come);
// - else, when the missile has none (one the impact pool did not make, at its first strike), new
//   ones: kExplosions at once, one taken and the others kept for later strikes;
// - else the oldest one still showing, restarted here (as the impact pools hand out their oldest
//   object whether or not it is still in use).
// A missile thus makes its explosions once: a pooled one with the pool, any other at its first
// strike. (In the 50-enemy benchmark level a missile had three explosions showing at once twice in
// nine minutes, never more.)
GameObject* particleHoming::TakeExplosion(Vector3 point) {
  GameObject* boom = nullptr;
  while (!boom && !spareExplosions_.empty()) {
    boom = spareExplosions_.back().get();  // none when destroyed with its scene meanwhile
    spareExplosions_.pop_back();
  }
  for (size_t i = 0; !boom && i < explosions_.size(); ++i) {
    GameObject* live = explosions_[i].instance.get();
    const ParticleSystem* particles = live ? live->GetComponent<ParticleSystem>() : nullptr;
    if (!particles || particles->IsAlive()) continue;
    explosions_.erase(explosions_.begin() + static_cast<std::ptrdiff_t>(i));
    boom = live;
  }
  if (!boom && explosions_.empty()) {
    MakeExplosions();
    if (!spareExplosions_.empty()) {
      boom = spareExplosions_.back().get();
      spareExplosions_.pop_back();
    }
  }
  while (!boom && !explosions_.empty()) {
    boom = explosions_.front().instance.get();
    explosions_.erase(explosions_.begin());
  }
  if (!boom) return Instantiate(explosionEffect.get(), point, Quaternion::identity());
  // Restarted like a put-away one: Explode activates and plays it.
  PutAway(boom);
  boom->transform()->SetPosition(point);
  boom->transform()->SetRotation(Quaternion::identity());
  return boom;
}

void particleHoming::PutAway(GameObject* boom) {
  if (auto* p = boom->GetComponent<ParticleSystem>()) p->Stop(true);
  boom->SetActive(false);
}

// Explosions whose lifetime is over go out of sight and wait for the next strike.
void particleHoming::PutAwayExplosions() {
  const float now = Time::time();
  for (size_t i = 0; i < explosions_.size();) {
    Live& live = explosions_[i];
    if (live.until > now && live.instance) {
      ++i;
      continue;
    }
    if (GameObject* boom = live.instance.get()) {
      PutAway(boom);
      spareExplosions_.push_back(live.instance);
    }
    explosions_.erase(explosions_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The explosions belong to this missile: they go with it, as they would at the end of their lifetime.
void particleHoming::OnDestroy() {
  for (Live& live : explosions_)
    if (live.instance) Object::Destroy(live.instance.get());
  for (Ref<GameObject>& spare : spareExplosions_)
    if (spare) Object::Destroy(spare.get());
  explosions_.clear();
  spareExplosions_.clear();
}

static const TypeRegistration<particleHoming> reg = Reflect<particleHoming>("particleHoming")
                                                        .Field("damage", &particleHoming::damage)
                                                        .Field("damageRadius", &particleHoming::damageRadius)
                                                        .Field("layerToDamage", &particleHoming::layerToDamage)
                                                        .Field("speed", &particleHoming::speed)
                                                        .Field("maxSpeed", &particleHoming::maxSpeed)
                                                        .Field("deactivationTime", &particleHoming::deactivationTime)
                                                        .Field("explosionEffect", &particleHoming::explosionEffect)
                                                        .Field("explosionSound", &particleHoming::explosionSound)
                                                        .Field("IsAi", &particleHoming::IsAi)
                                                        .Field("explosionLifetime", &particleHoming::explosionLifetime)
                                                        .Method("SetSpeed", &particleHoming::SetSpeed)
                                                        .Method("Deactivate", &particleHoming::Deactivate)
                                                        .Method("PutAwayExplosions", &particleHoming::PutAwayExplosions);

}  // namespace redoubt
