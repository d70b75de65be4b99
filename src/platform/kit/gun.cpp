/*
 * Turns a fire request into spent ammunition, rays cast through the physics world, damage and
 * messages. A shot is gated by the magazine, the reload and a cooldown; it then casts its rays one
 * by one, and each ray deals its own damage before the next is cast. Step, driven once per frame
 * by Update, runs the cooldown and the reload down. Aim rays and extra error are set for the
 * current frame only, so callers supply them before firing and LateUpdate drops them.
 */
#include "platform/kit/gun.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/io/audio.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/kit/effect_pool.h"
#include "platform/engine/world.h"

namespace redoubt::kit {
namespace {

// A direction turned at random by at most `degrees` from `direction` (uniform over the disc of
// the cone's end, so that shots bunch no more at the centre than a real spread does).
Vector3 Spread(Vector3 direction, float degrees) {
  // Written as a negated comparison so that NaN also leaves the direction unturned.
  if (!(degrees > 0.0f)) return direction;
  // Near the vertical the cross product with up shrinks towards zero and cannot be normalized
  // reliably, so a fixed side axis is used there.
  Vector3 side = std::fabs(direction.y) < 0.99f ? Vector3::Cross(Vector3::up(), direction).normalized()
                                                : Vector3::right();
  Vector3 up = Vector3::Cross(direction, side);
  Vector2 disc = Random::insideUnitCircle();
  // The disc lies one unit along the unit direction, so its radius is the tangent of the cone's
  // half angle: 45 degrees gives 1, and a point on the rim then tilts the shot by exactly 45. The
  // cap at 89 keeps the tangent finite and positive.
  float t = std::tan(std::min(degrees, 89.0f) * Mathf::Deg2Rad);
  return (direction + side * (disc.x * t) + up * (disc.y * t)).normalized();
}

// True for the root itself as well as its descendants. A null root matches nothing, so a gun
// without a shooter excludes no hit.
bool IsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

HitType HitTypeOf(WeaponType gunType) {
  switch (gunType) {
    case WeaponType::Pistol: return HitType::Pistol;
    case WeaponType::Shotgun: return HitType::Shotgun;
    case WeaponType::Sniper: return HitType::Sniper;
    // Weapon types without a case of their own count as rifle hits.
    default: return HitType::Rifle;
  }
}

void Gun::AddErrorThisFrame(float degrees) {
  // Calls within a frame add up; zero, negative and NaN amounts are ignored, so a caller cannot
  // tighten the spread.
  if (degrees > 0.0f) additionalError_ += degrees;
}

// The last call before a shot wins, and the ray serves every shot until LateUpdate clears it.
void Gun::SetupRayThisFrame(Vector3 origin, Vector3 target) {
  hasRay_ = true;
  rayOrigin_ = origin;
  rayTarget_ = target;
}

Vector3 Gun::MuzzlePosition() const { return transform()->TransformPoint(MuzzleOffset); }

// Without an Owner the topmost ancestor is the shooter, which for a gun with no parent is the
// gun's own object.
GameObject* Gun::shooter() const {
  if (GameObject* owner = Owner.get()) return owner;
  GameObject* root = gameObject();
  while (root && root->parent()) root = root->parent();
  return root;
}

bool Gun::CanFire() const { return LoadedBulletCount > 0 && !reloading_ && cooldown_ <= 0.0f; }

bool Gun::Fire() {
  if (hasRay_) return Fire(rayTarget_);
  return Fire(MuzzlePosition() + transform()->forward() * std::max(Range, 0.0f));
}

// A ray set up this frame overrides the target argument. Returns false, with nothing spent, when
// the gun cannot fire.
bool Gun::Fire(Vector3 target) {
  // Cleared before the check, so a refused shot leaves an empty record and not the previous
  // shot's.
  lastShot_ = ShotRecord{};
  if (!CanFire()) return false;
  Vector3 muzzle = MuzzlePosition();
  Vector3 origin = hasRay_ ? rayOrigin_ : muzzle;
  Vector3 aim = (hasRay_ ? rayTarget_ : target) - origin;
  // A target on top of the origin gives no usable direction to normalize; the gun's forward axis
  // stands in.
  if (!(aim.sqrMagnitude() > 1e-8f)) aim = transform()->forward();
  Vector3 direction = aim.normalized();

  // Ammunition and cooldown are settled before any ray is cast, since damage can run listeners
  // that call back into this gun. One round is spent however many rays the shot has.
  --LoadedBulletCount;
  TotalBulletCount = std::max(TotalBulletCount - 1, 0);
  // Shots per second become seconds between shots: a rate of 10 gives 0.1. A rate of 0 or less
  // means no wait.
  cooldown_ = FireRate > 0.0f ? 1.0f / FireRate : 0.0f;
  ++shotsFired_;
  lastShot_.fired = true;

  SpawnEffect(kFireEffectSlot, muzzle, Quaternion::LookRotation(direction));
  // Read once, so all rays of the shot scatter within the same cone.
  float error = CurrentError();
  int rays = std::max(BulletsPerShot, 1);
  GameObject* owner = shooter();
  // Only the first ray fills in the record's hit details; later ones just add their damage.
  for (int i = 0; i < rays; ++i) fireRay(origin, Spread(direction, error), i == 0);

  Alerts::Broadcast(muzzle, kGunFireAlertRange, AlertType::GunFire, owner, ActorRegistry::Global().ActorOf(owner),
                    false);
  if (FireSound)
    if (auto* sound = GetComponent<AudioSource>()) sound->PlayOneShot(FireSound);
  if (IsPlayerWeapon) PlayerFired().Raise();
  return true;
}

void Gun::fireRay(Vector3 origin, Vector3 direction, bool first) {
  GameObject* owner = shooter();
  float range = std::max(Range, 0.0f);
  // The nearest hit is usually not the shooter (the muzzle is outside its body), and the nearest-
  // first walk stops there; only a ray that starts in the shooter's body walks every hit.
  RaycastHit nearest;
  const RaycastHit* found = nullptr;
  if (Physics::Raycast(origin, direction, &nearest, range, HitMask, QueryTriggerInteraction::Ignore) &&
      nearest.collider && !IsBelow(nearest.collider->gameObject(), owner)) {
    found = &nearest;
  } else if (nearest.collider) {
    // The walk fills the member list hits_, which the next walk overwrites, so found points into
    // it only briefly.
    Physics::RaycastAll(origin, direction, hits_, range, HitMask, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits_) {
      if (!h.collider || IsBelow(h.collider->gameObject(), owner)) continue;
      found = &h;
      break;
    }
  }
  if (!found) {
    // A miss records the far end of the ray, giving the shot an end point either way.
    if (first) lastShot_.point = origin + direction * std::max(Range, 0.0f);
    return;
  }
  // A copy: dealing damage may end in a death whose listeners fire guns, this one included.
  const RaycastHit struck = *found;
  GameObject* object = struck.collider->gameObject();
  BodyPartHealth* zone = object->GetComponent<BodyPartHealth>();
  GameObject* character = zone ? zone->CharacterObject() : object;
  // The character's own body collider (the motor's capsule round its zones) takes the shot whole.
  CharacterHealth* body = zone ? nullptr : object->GetComponent<CharacterHealth>();
  // A zone reports the damage it dealt, which may differ from Damage; without one the full Damage
  // goes into the hit.
  float damage = zone ? zone->Deal(Damage, gameObject(), struck) : Damage;
  if (body) body->Deal(Damage, false);
  Hit hit(struck.point, struck.normal, damage, owner, character, HitTypeOf(Type), ReactionDelay,
          zone && zone->IsHead);

  SpawnEffect(kBulletEffectSlot, struck.point, Quaternion::LookRotation(struck.normal));
  // Messages last: a receiver may react by destroying or moving things.
  if (first) {
    lastShot_.hit = true;
    lastShot_.zone = zone != nullptr;
    lastShot_.head = hit.isHead;
    lastShot_.point = hit.Position;
    lastShot_.target = character;
  }
  // Summed over the rays, counting only those that struck a zone or a body: three rays dealing 10
  // each and one into a wall give 30.
  lastShot_.damage += zone || body ? damage : 0.0f;
  // Runs and tests read the hits from the trace; the record is only built while one is written.
  if (Trace::IsOpen())
    Trace::Write("hit", {{"gun", gameObject()->name()},
                         {"struck", object->name()},
                         {"target", character ? character->name() : std::string()},
                         {"damage", hit.Damage},
                         {"head", hit.isHead},
                         {"point", hit.Position}});
  object->SendMessage("OnHit", hit);
  // The comparison keeps a character struck on its own object from getting the message twice.
  if (character && character != object) character->SendMessage("OnHit", hit);
  if (owner) owner->SendMessage("OnSuccessfulHit", hit);
}

// TotalBulletCount includes the rounds in the magazine, so a reload needs more in total than are
// loaded. With 3 loaded of 3 in total there is nothing left to add.
bool Gun::CanLoad() const { return TotalBulletCount > LoadedBulletCount && LoadedBulletCount < MagazineSize; }

bool Gun::StartReload() {
  if (reloading_ || !CanLoad()) return false;
  reloading_ = true;
  reloadElapsed_ = 0.0f;
  GameObject* owner = shooter();
  Alerts::Broadcast(MuzzlePosition(), kGunHandlingAlertRange, AlertType::GunHandling, owner,
                    ActorRegistry::Global().ActorOf(owner), false);
  // A zero-length step completes an instant reload here, without waiting for the next Update.
  if (ReloadDuration <= 0.0f) Step(0.0f);
  return true;
}

float Gun::ReloadProgress() const {
  if (!reloading_) return 0.0f;
  return ReloadDuration > 0.0f ? std::clamp(reloadElapsed_ / ReloadDuration, 0.0f, 1.0f) : 1.0f;
}

void Gun::Load() {
  int capacity = std::max(MagazineSize, 1);
  // The total is left alone because it already counts loaded rounds: 10 in total, 3 loaded and a
  // magazine of 8 become 8 loaded, still 10 in total.
  LoadedBulletCount = std::clamp(std::min(TotalBulletCount, capacity), 0, capacity);
}

void Gun::Step(float dt) {
  // Rejects negative and NaN steps but lets zero through, which StartReload relies on.
  if (!(dt >= 0.0f)) return;
  // Stops at zero, so idle time is not saved up towards faster shots later.
  cooldown_ = std::max(cooldown_ - dt, 0.0f);
  if (reloading_) {
    reloadElapsed_ += dt;
    if (reloadElapsed_ >= ReloadDuration) {
      reloading_ = false;
      reloadElapsed_ = 0.0f;
      Load();
    }
  }
}

Event<>& Gun::PlayerFired() {
  // Process-wide: the listeners of a world's objects go with the world at its reset; those the
  // process registered before the first reset (forwarders set up at start) stay.
  static Event<> event;
  static const int reset = World::AddResetListener([] {
    // Set once, at the first reset this listener sees, and kept for later ones: if the last id was
    // 2 then, each reset removes the listeners added after 2.
    static const ListenerId process = event.lastId();
    event.RemoveAddedAfter(process);
  });
  (void)reset;
  return event;
}

void Gun::Update() { Step(Time::deltaTime()); }

void Gun::LateUpdate() {
  additionalError_ = 0.0f;
  hasRay_ = false;
}

static const ReflectEnum<HitType> kHitTypeEnum("HitType", {{"Pistol", HitType::Pistol},
                                                           {"Rifle", HitType::Rifle},
                                                           {"Shotgun", HitType::Shotgun},
                                                           {"Sniper", HitType::Sniper},
                                                           {"Fist", HitType::Fist},
                                                           {"Machete", HitType::Machete},
                                                           {"PistolMelee", HitType::PistolMelee},
                                                           {"RifleMelee", HitType::RifleMelee},
                                                           {"ShotgunMelee", HitType::ShotgunMelee},
                                                           {"SniperMelee", HitType::SniperMelee},
                                                           {"Explosion", HitType::Explosion}});

// Fire is overloaded, so its address needs a cast to select one; the version without a target is
// registered under its own name, FireAhead.
static const TypeRegistration<Gun> kGunType = Reflect<Gun>("Gun")
                                                  .Field("Type", &Gun::Type)
                                                  .Field("Damage", &Gun::Damage)
                                                  .Field("FireRate", &Gun::FireRate)
                                                  .Field("BulletsPerShot", &Gun::BulletsPerShot)
                                                  .Field("MagazineSize", &Gun::MagazineSize)
                                                  .Field("LoadedBulletCount", &Gun::LoadedBulletCount)
                                                  .Field("TotalBulletCount", &Gun::TotalBulletCount)
                                                  .Field("ReloadDuration", &Gun::ReloadDuration)
                                                  .Field("Error", &Gun::Error)
                                                  .Field("Zoom", &Gun::Zoom)
                                                  .Field("Range", &Gun::Range)
                                                  .Field("ReactionDelay", &Gun::ReactionDelay)
                                                  .Field("MuzzleOffset", &Gun::MuzzleOffset)
                                                  .Field("HitMask", &Gun::HitMask)
                                                  .Field("UseCustomCrosshair", &Gun::UseCustomCrosshair)
                                                  .Field("CustomCrosshair", &Gun::CustomCrosshair)
                                                  .Field("Owner", &Gun::Owner)
                                                  .Field("IsPlayerWeapon", &Gun::IsPlayerWeapon)
                                                  .Field("FireSound", &Gun::FireSound)
                                                  .Method("Fire", static_cast<bool (Gun::*)(Vector3)>(&Gun::Fire))
                                                  .Method("FireAhead", static_cast<bool (Gun::*)()>(&Gun::Fire))
                                                  .Method("StartReload", &Gun::StartReload)
                                                  .Method("Load", &Gun::Load)
                                                  .Method("CanLoad", &Gun::CanLoad)
                                                  .Method("CanFire", &Gun::CanFire)
                                                  .Method("IsReloading", &Gun::IsReloading)
                                                  .Method("ShotsFired", &Gun::ShotsFired)
                                                  .Method("AddErrorThisFrame", &Gun::AddErrorThisFrame);

}  // namespace redoubt::kit
