// The motor's hands: drawing and holstering weapon descriptions, aiming, zooming, firing (with the
// friendly-fire test), reloading, melee swings and blocks, bloom, and grenades from the hand to the
// throw.

#include <cmath>

#include "platform/engine/animation/animator.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/grenade.h"
#include "platform/kit/gun.h"
#include "platform/kit/layers.h"
#include "platform/kit/melee.h"
#include "platform/kit/motor_collision.h"

namespace redoubt::kit {
namespace {

// Without an animator, a controller or a parameter of this name nothing happens. Swings and throws
// run on the motor's own timers, so they still work on a character that lacks the animation.
void Trigger(redoubt::Animator* a, const char* name) {
  if (a && a->hasController() && a->HasParameter(name)) a->SetTrigger(name);
}

// The root itself counts as below itself; a null object gives false.
bool IsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Climbs from the struck collider to the nearest registered actor, so a hit on a child part
// resolves to its character.
KitActor* ActorAbove(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (KitActor* a = ActorRegistry::Global().ActorOf(o)) return a;
  return nullptr;
}

}  // namespace

// Both stepWeapons and stepGrenade ask this. It gates the start of hand actions and not their
// timers: a draw, a swing or a throw already under way keeps counting while it is false.
bool CharacterMotor::canUseHands() const {
  return isAlive_ && customAction_.empty() && action_ != MotorAction::Roll && action_ != MotorAction::Climb &&
         action_ != MotorAction::Vault;
}

// Equip -------------------------------------------------------------------------------------------
// A change of weapon holsters what is in the hands first, then draws the new description; a request
// for what is already drawn (or being drawn) changes nothing, and a later request replaces a
// pending one.

void CharacterMotor::InputEquip() {
  if (!isAlive_) return;
  const WeaponDescription wanted = Weapon;
  switch (equipState_) {
    case EquipState::unequipped:
      if (wanted.IsEmpty()) return;
      equipped_ = wanted;
      equipState_ = EquipState::equipping;
      // The timer only delays the state change in stepWeapons. equipped_ and the parts' wielder
      // are set now, at the start of the draw.
      equipTimer_ = EquipDuration;
      finishEquip();
      return;
    case EquipState::equipping:
    case EquipState::equipped:
      if (IsSame(wanted, equipped_)) {
        hasPending_ = false;
        return;
      }
      break;
    case EquipState::unequipping:
      break;
  }
  pending_ = wanted;
  hasPending_ = true;
  // A request made during a holster only replaces pending_ and leaves equipTimer_ running. Asking
  // for B and then C while A is put away therefore draws C with no extra wait. An empty request
  // passes here too and ends with empty hands.
  if (equipState_ != EquipState::unequipping) {
    if (Gun* gun = equipped_.Gun.get()) gun->CancelReload();
    equipState_ = EquipState::unequipping;
    equipTimer_ = UnequipDuration;
  }
}

void CharacterMotor::InputUnequip() {
  // Dropping the pending request first matters during a change of weapon: the holster under way
  // then ends with empty hands and not with the next draw.
  hasPending_ = false;
  if (equipState_ == EquipState::equipped || equipState_ == EquipState::equipping) {
    if (Gun* gun = equipped_.Gun.get()) gun->CancelReload();
    equipState_ = EquipState::unequipping;
    equipTimer_ = UnequipDuration;
  }
}

// The parts learn their wielder as soon as they are drawn.
void CharacterMotor::finishEquip() {
  if (Gun* gun = equipped_.Gun.get()) {
    gun->Owner = gameObject();
    gun->IsPlayerWeapon = IsPlayer;
  }
  if (BaseMelee* m = equipped_.LeftMelee.get()) m->Character = gameObject();
  if (BaseMelee* m = equipped_.RightMelee.get()) m->Character = gameObject();
}

// The frame -----------------------------------------------------------------------------------------

void CharacterMotor::stepWeapons(float dt) {
  if (equipState_ == EquipState::equipping || equipState_ == EquipState::unequipping) {
    equipTimer_ -= dt;
    // A small tolerance keeps a duration of n frames at n frames despite float sums.
    if (equipTimer_ <= 1e-5f) {
      if (equipState_ == EquipState::equipping) {
        equipState_ = EquipState::equipped;
      } else {
        for (BaseMelee* m : {equipped_.LeftMelee.get(), equipped_.RightMelee.get()})
          if (m) m->IsBlocking = false;
        equipped_ = {};
        equipState_ = EquipState::unequipped;
        if (hasPending_) {
          hasPending_ = false;
          if (!pending_.IsEmpty()) {
            equipped_ = pending_;
            equipState_ = EquipState::equipping;
            equipTimer_ = EquipDuration;
            finishEquip();
          }
        }
      }
    }
  }

  bool hands = canUseHands();
  const WeaponDescription& active = ActiveWeapon();
  Gun* gun = active.Gun.get();
  isZooming_ = hands && in_.zoom;
  isScoping_ = isZooming_ && in_.scope && gun;
  isAiming_ = hands && (in_.aim || in_.fire || in_.zoom);
  isBlocking_ = hands && in_.block && active.HasMelee() && meleeTimer_ <= 0.0f;
  for (BaseMelee* m : {active.LeftMelee.get(), active.RightMelee.get()})
    if (m) m->IsBlocking = isBlocking_;

  bloom_ = std::fmax(0.0f, bloom_ - BloomDecay * dt);

  if (gun && hands) {
    if (in_.reload && gun->CanLoad() && !gun->IsReloading()) gun->StartReload();
    bool busy = hasGrenadeInHand_ || IsThrowing() || isBlocking_ || meleeTimer_ > 0.0f;
    if (in_.fire && !busy && !gun->IsReloading()) {
      if (gun->LoadedBulletCount <= 0) {
        // An empty magazine reloads by itself when there is something to load.
        if (gun->CanLoad()) gun->StartReload();
      } else if (gun->CanFire() &&
                 !(in_.avoidFriendly && friendlyInLine(gun->MuzzlePosition(), aimTarget_, in_.avoidSide))) {
        // The firing line is looked along only when a shot would leave this frame.
        if (gun->Fire(aimTarget_)) bloom_ = std::fmin(1.0f, bloom_ + BloomPerShot);
      }
    }
  }

  // Melee: the swing strikes once, MeleeHitTime into it.
  if (in_.melee && hands && meleeTimer_ <= 0.0f && active.HasMelee()) {
    meleeTimer_ = std::fmax(MeleeDuration, 1e-3f);
    meleeStruck_ = false;
    meleeSwing_ = in_.hasMeleeTarget ? meleeTarget_ : HeadPosition() + Forward();
    Trigger(animator_.get(), "Melee");
  }
  if (meleeTimer_ > 0.0f) {
    meleeTimer_ -= dt;
    if (!meleeStruck_ && MeleeDuration - meleeTimer_ >= MeleeHitTime - 1e-5f) {
      meleeStruck_ = true;
      BaseMelee* part = equipped_.RightMelee ? equipped_.RightMelee.get() : equipped_.LeftMelee.get();
      if (part && isAlive_) {
        Vector3 origin = transform()->position() + Vector3::up() * (CurrentHeight() * 0.75f);
        part->Strike(origin, meleeSwing_);
      }
    }
    if (meleeTimer_ < 0.0f) meleeTimer_ = 0.0f;
  }
}

// One cast along the firing line against characters: the first character met that is not this
// one decides.
bool CharacterMotor::friendlyInLine(Vector3 from, Vector3 to, std::int32_t side) {
  Vector3 d = to - from;
  float length = d.magnitude();
  if (length < 1e-4f) return false;
  const std::uint32_t mask = Layers::Character | Layers::Enemy;
  // The nearest hit is usually another character's body (the muzzle is outside this one's): it
  // answers alone, and only a ray that meets this body or a body without an actor first walks
  // every hit.
  RaycastHit nearest;
  if (!Physics::Raycast(from, d / length, &nearest, length, mask, QueryTriggerInteraction::Ignore)) return false;
  if (GameObject* struck = nearest.collider ? nearest.collider->gameObject() : nullptr;
      struck && !IsBelow(struck, gameObject()))
    if (KitActor* actor = ActorAbove(struck)) return actor->ActorSide() == side;
  auto& hits = obstacles_->hits;
  Physics::RaycastAll(from, d / length, hits, length, mask, QueryTriggerInteraction::Ignore);
  for (const RaycastHit& h : hits) {
    GameObject* struck = h.collider ? h.collider->gameObject() : nullptr;
    if (!struck || IsBelow(struck, gameObject())) continue;
    KitActor* actor = ActorAbove(struck);
    if (!actor) continue;
    return actor->ActorSide() == side;
  }
  return false;
}

// Grenades -----------------------------------------------------------------------------------------

void CharacterMotor::stepGrenade(float dt) {
  bool hands = canUseHands();
  // Cancelling works until the release countdown starts. Being tested before the take, a cancel
  // and a take in the same step leave the grenade in hand.
  if (in_.cancelGrenade && hasGrenadeInHand_ && releaseTimer_ <= 0.0f) hasGrenadeInHand_ = false;
  if (in_.takeGrenade && hands && throwTimer_ <= 0.0f) hasGrenadeInHand_ = true;
  // A throw needs no earlier take, as it puts the grenade in the hand itself.
  if (in_.throwGrenade && hands && throwTimer_ <= 0.0f) {
    hasGrenadeInHand_ = true;
    throwTarget_ = in_.throwTarget;
    releaseTimer_ = std::fmax(ThrowDelay, 1e-4f);
    // Never shorter than the release delay, so no second throw can start while the first grenade
    // is still in hand. A ThrowDelay of 0.5 with a ThrowDuration of 0.3 gives 0.5.
    throwTimer_ = std::fmax(ThrowDuration, releaseTimer_);
    Trigger(animator_.get(), "Throw");
  }
  if (throwTimer_ > 0.0f) throwTimer_ = std::fmax(0.0f, throwTimer_ - dt);
  if (releaseTimer_ > 0.0f) {
    // Counts in the step that starts the throw too, so a ThrowDelay of 0 releases at once.
    releaseTimer_ -= dt;
    if (releaseTimer_ <= 1e-5f) {
      releaseTimer_ = 0.0f;
      hasGrenadeInHand_ = false;
      releaseGrenade();
    }
  }
}

void CharacterMotor::releaseGrenade() {
  float angle = HorizontalAngle(throwTarget_ - transform()->position());
  Vector3 origin = ThrowOrigin(angle);
  GameObject* original = Grenade.get();
  if (!original) return;
  // The pool is made at the start; a template set later gets its own pool at its first throw.
  if (grenadePool_.Template() != original) grenadePool_.Fill(original, kPooledGrenades);
  kit::Grenade* grenade = grenadePool_.Take(origin, Quaternion::Euler(0.0f, angle, 0.0f));
  if (!grenade) return;
  GameObject* copy = grenade->gameObject();
  // The motor's settings rule the flight, so the thrown grenade flies the path predicted with them.
  grenade->Gravity = Grenades.Gravity;
  grenade->Throw(origin, throwTarget_, Grenades.MaxVelocity, gameObject());
  lastGrenade_ = copy;
}

// Describes the throw for prediction. Gravity comes from the motor's settings, as in
// releaseGrenade, so that the two agree; without a prefab the other values are the defaults.
GrenadeDescription CharacterMotor::PotentialGrenade() const {
  GrenadeDescription d;
  if (GameObject* original = Grenade.get())
    if (auto* g = original->GetComponent<kit::Grenade>()) d = g->Description();
  d.Gravity = Grenades.Gravity;
  return d;
}

// The point scales with the current height and lies 0.15 outside the body's radius. A height of 2
// and a radius of 0.4 put it 1.7 up and 0.55 ahead.
Vector3 CharacterMotor::ThrowOrigin(float angle) const {
  return transform()->position() + Vector3::up() * (CurrentHeight() * 0.85f) +
         HorizontalDirection(angle) * (Radius + 0.15f);
}

}  // namespace redoubt::kit
