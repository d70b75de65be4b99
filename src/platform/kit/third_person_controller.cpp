/*
 * Gathers a character's input and passes it to the motor in one ordered pass, `ManualUpdate`. Held
 * input, such as movement, targets, fire and zoom, lives in public fields that stay as they are
 * until the caller changes them. One-time actions are noted in `requests_` by the `Input...`
 * methods and consumed by the next pass, so repeating one before that pass has no added effect.
 * `Update` runs the pass itself unless `WaitForUpdateCall` leaves it to an outside caller.
 */
#include "platform/kit/third_person_controller.h"

#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"

namespace redoubt::kit {

// Equip and unequip cancel each other, so the later call before a pass decides.
void ThirdPersonController::InputUnequip() {
  requests_.unequip = true;
  requests_.equip = false;
}

void ThirdPersonController::InputEquip(const WeaponDescription& weapon) {
  requests_.equip = true;
  requests_.unequip = false;
  requests_.weapon = weapon;
}

// Holds a single cover: a later call replaces it, and null withdraws the request.
void ThirdPersonController::InputClimbOrVault(Cover* cover) { requests_.climb = cover; }
void ThirdPersonController::InputTakeCover() { requests_.takeCover = true; }

void ThirdPersonController::InputJump() {
  requests_.jump = true;
  // Clears the mark of an earlier angled jump; otherwise this jump would go out with that old
  // angle.
  requests_.jumpHasAngle = false;
}

void ThirdPersonController::InputJump(float angle) {
  requests_.jump = true;
  requests_.jumpHasAngle = true;
  requests_.jumpAngle = angle;
}

void ThirdPersonController::InputCrouch() { requests_.crouch = true; }
void ThirdPersonController::InputTakeGrenade() { requests_.takeGrenade = true; }
void ThirdPersonController::InputThrowGrenade() { requests_.throwGrenade = true; }
void ThirdPersonController::InputCancelGrenade() { requests_.cancelGrenade = true; }
void ThirdPersonController::InputReload() { requests_.reload = true; }

void ThirdPersonController::InputRoll(float angle) {
  requests_.roll = true;
  requests_.rollAngle = angle;
}

void ThirdPersonController::InputMelee() { requests_.melee = true; }
void ThirdPersonController::InputLeaveCover() { requests_.leaveCover = true; }

// Falls back to a lookup on every call while the cached reference is empty, for example before
// `Awake` has run.
CharacterMotor* ThirdPersonController::Motor() const {
  if (CharacterMotor* m = motor_.get()) return m;
  return GetComponent<CharacterMotor>();
}

bool ThirdPersonController::IsZooming() const {
  CharacterMotor* m = Motor();
  return ZoomInput && m && m->IsAlive();
}

// Scope input alone is not enough: zoom must be held too, and the motor must be alive.
bool ThirdPersonController::IsScoping() const { return ScopeInput && IsZooming(); }

void ThirdPersonController::ManualUpdate() {
  CharacterMotor* m = Motor();
  // Copied and cleared before anything is applied, so a request made while the motor handles this
  // pass waits for the next one. Clearing also precedes the motor test: requests made without a
  // motor are dropped, not saved up.
  Requests r = requests_;
  requests_ = Requests{};
  if (!m) return;

  m->InputMovement(Movement);
  // The targets are handed over before the fire, grenade and melee calls below, so the motor has
  // this pass's aim when they arrive.
  m->SetBodyTarget(BodyTarget);
  m->SetAimTarget(AimTarget);
  m->SetMeleeTarget(AimTarget);
  if (ZoomInput) m->InputZoom();
  if (IsScoping()) m->InputScope();
  if (FireInput) m->InputFire();
  if (BlockInput) m->InputBlock();

  if (r.unequip) m->InputUnequip();
  if (r.equip) {
    // The weapon has to be in place before `InputEquip`, which carries no weapon of its own.
    m->Weapon = r.weapon;
    m->InputEquip();
  }
  if (r.leaveCover) m->InputLeaveCover();
  if (r.takeCover) {
    m->InputImmediateCoverSearch();
    m->InputTakeCover();
  }
  if (Cover* c = r.climb.get()) m->InputClimbOrVault(c);
  if (r.roll) m->InputRoll(r.rollAngle);
  if (r.jump) {
    if (r.jumpHasAngle)
      m->InputJump(r.jumpAngle);
    else
      m->InputJump();
  }
  if (r.crouch) m->InputCrouch();
  // Cancel, take, throw is a fixed order: a cancel and a take noted together reach the motor as a
  // cancel followed by a fresh take.
  if (r.cancelGrenade) m->InputCancelGrenade();
  if (r.takeGrenade) m->InputTakeGrenade();
  // The hand is checked at this moment, and a throw without a grenade in it is discarded rather
  // than kept for a later pass.
  if (r.throwGrenade && m->HasGrenadeInHand()) m->InputThrowGrenade(AimTarget);
  if (r.reload) m->InputReload();
  if (r.melee) m->InputMelee(AimTarget);
}

void ThirdPersonController::Awake() {
  motor_ = GetComponent<CharacterMotor>();
  if (CharacterMotor* m = motor_.get()) {
    // Adopts the motor's own targets, so a first pass before any input hands them back instead of
    // turning the character toward default values.
    BodyTarget = m->BodyTarget();
    AimTarget = m->AimTarget();
  }
}

void ThirdPersonController::Update() {
  if (!WaitForUpdateCall) ManualUpdate();
}

// `InputJump` is overloaded, so the cast selects the version without an angle; the angled one is
// not registered.
static const TypeRegistration<ThirdPersonController> kThirdPersonControllerType =
    Reflect<ThirdPersonController>("ThirdPersonController")
        .Field("WaitForUpdateCall", &ThirdPersonController::WaitForUpdateCall)
        .Field("FireInput", &ThirdPersonController::FireInput)
        .Field("ZoomInput", &ThirdPersonController::ZoomInput)
        .Field("ScopeInput", &ThirdPersonController::ScopeInput)
        .Field("BlockInput", &ThirdPersonController::BlockInput)
        .Field("BodyTarget", &ThirdPersonController::BodyTarget)
        .Field("AimTarget", &ThirdPersonController::AimTarget)
        .Field("GrenadeHorizontalAngle", &ThirdPersonController::GrenadeHorizontalAngle)
        .Field("GrenadeVerticalAngle", &ThirdPersonController::GrenadeVerticalAngle)
        .Method("ManualUpdate", &ThirdPersonController::ManualUpdate)
        .Method("InputUnequip", &ThirdPersonController::InputUnequip)
        .Method("InputTakeCover", &ThirdPersonController::InputTakeCover)
        .Method("InputJump", static_cast<void (ThirdPersonController::*)()>(&ThirdPersonController::InputJump))
        .Method("InputCrouch", &ThirdPersonController::InputCrouch)
        .Method("InputTakeGrenade", &ThirdPersonController::InputTakeGrenade)
        .Method("InputThrowGrenade", &ThirdPersonController::InputThrowGrenade)
        .Method("InputCancelGrenade", &ThirdPersonController::InputCancelGrenade)
        .Method("InputReload", &ThirdPersonController::InputReload)
        .Method("InputRoll", &ThirdPersonController::InputRoll)
        .Method("InputMelee", &ThirdPersonController::InputMelee)
        .Method("InputLeaveCover", &ThirdPersonController::InputLeaveCover)
        .Method("IsZooming", &ThirdPersonController::IsZooming)
        .Method("IsScoping", &ThirdPersonController::IsScoping);

}  // namespace redoubt::kit
