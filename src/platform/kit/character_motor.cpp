// The motor's frame, its inputs, its life and its animator parameters. Movement and actions are in
// motor_moves.cpp, cover in motor_cover.cpp, weapons and grenades in motor_weapons.cpp.

#include "platform/kit/character_motor.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/motor_collision.h"

namespace redoubt::kit {
namespace {

// Enabled motors by their animator's id, for the state behaviours that end custom actions; motors
// sharing an animator in the order they were enabled (the first answers). A world reset forgets
// them with the world.
std::unordered_map<ObjectId, std::vector<CharacterMotor*>>& AnimatorMotors() {
  // The map is allocated once and never deleted, so a motor disabled while the program exits still
  // finds it. The reset listener clears it in place, which keeps the returned reference valid.
  static auto* map = new std::unordered_map<ObjectId, std::vector<CharacterMotor*>>();
  // Initialising a static registers the listener once, on the first call, however many motors ask
  // for the map later.
  static const int listener = World::AddResetListener([] { map->clear(); });
  (void)listener;
  return *map;
}

// ActiveWeapon returns a reference, so the empty description needs an object that outlives the
// call.
const WeaponDescription kUnarmed{};

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// MotorObstacles, and the unique_ptr needs the complete type to create and delete it.
CharacterMotor::CharacterMotor() : obstacles_(std::make_unique<detail::MotorObstacles>()) {}
CharacterMotor::~CharacterMotor() = default;

// Inputs -------------------------------------------------------------------------------------------

void CharacterMotor::InputMovement(const CharacterMovement& movement) {
  // A new movement replaces the running one together with its remaining time, even when its own
  // MinDuration is shorter.
  movement_ = movement;
  movementLeft_ = movement.MinDuration;
  in_.hasMovement = true;
}

// The position stays in use until another is set, while the flag and the turn factor last one step
// and then return to false and 1.
void CharacterMotor::SetBodyTarget(Vector3 position, float turnSpeed) {
  bodyTarget_ = position;
  in_.hasBodyTarget = true;
  in_.turnSpeed = turnSpeed;
}

// Only the flag is cleared after the step. The target itself persists, so HeadForward can still
// use it in later frames.
void CharacterMotor::SetAimTarget(Vector3 position) {
  aimTarget_ = position;
  in_.hasAimTarget = true;
}

void CharacterMotor::SetMeleeTarget(Vector3 position) {
  meleeTarget_ = position;
  in_.hasMeleeTarget = true;
}

void CharacterMotor::InputAim() { in_.aim = true; }
void CharacterMotor::InputZoom() { in_.zoom = true; }
// A scope implies the zoom, so both flags are set and the caller need not call InputZoom too.
void CharacterMotor::InputScope() { in_.zoom = in_.scope = true; }
void CharacterMotor::InputFire() { in_.fire = true; }

// Sets the ordinary fire flag as well. A plain InputFire in the same frame does not lift the
// restriction, because it leaves avoidFriendly alone.
void CharacterMotor::InputFireAvoidFriendly(std::int32_t side) {
  in_.fire = true;
  in_.avoidFriendly = true;
  in_.avoidSide = side;
}

void CharacterMotor::InputMelee(Vector3 position) {
  SetMeleeTarget(position);
  in_.melee = true;
}
void CharacterMotor::InputMelee() { in_.melee = true; }
void CharacterMotor::InputBlock() { in_.block = true; }
void CharacterMotor::InputCrouch() { in_.crouch = true; }

void CharacterMotor::InputRoll(float angle) {
  in_.roll = true;
  in_.rollAngle = angle;
}

// Clearing the angle flag makes the last call of the frame win: a straight jump asked for after an
// angled one really is straight.
void CharacterMotor::InputJump() {
  in_.jump = true;
  in_.jumpHasAngle = false;
}

void CharacterMotor::InputJump(float angle) {
  in_.jump = true;
  in_.jumpHasAngle = true;
  in_.jumpAngle = angle;
}

// There is one slot for the cover, so a later call replaces an earlier one, and null withdraws the
// request.
void CharacterMotor::InputClimbOrVault(Cover* cover) { in_.climb = cover; }
void CharacterMotor::InputReload() { in_.reload = true; }
void CharacterMotor::InputTakeGrenade() { in_.takeGrenade = true; }

void CharacterMotor::InputThrowGrenade(Vector3 target) {
  in_.throwGrenade = true;
  in_.throwTarget = target;
}

void CharacterMotor::InputCancelGrenade() { in_.cancelGrenade = true; }

// Unlike the flag inputs this acts at once, so the caller can read PotentialCover right after it.
// A dead motor drops any earlier result instead of searching.
void CharacterMotor::InputImmediateCoverSearch() {
  potentialCover_ = isAlive_ ? searchCover(CoverReach, false) : nullptr;
}

void CharacterMotor::InputTakeCover() { in_.takeCover = true; }
void CharacterMotor::InputLeaveCover() { in_.leaveCover = true; }
// Left and right share one signed value, so the last call of the frame decides; 0 means no
// request.
void CharacterMotor::InputStandLeft() { in_.stand = -1; }
void CharacterMotor::InputStandRight() { in_.stand = 1; }

// Takes effect immediately rather than in the next step. Clearing settled_ makes the motor look
// for ground at the new place instead of trusting the old one, and zeroing the speeds keeps a fall
// in progress from carrying over.
void CharacterMotor::SetPosition(Vector3 position) {
  transform()->SetPosition(position);
  settled_ = false;
  verticalSpeed_ = 0.0f;
  velocity_ = {};
  if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity({});
}

// Custom actions -----------------------------------------------------------------------------------

void CharacterMotor::OnCustomAction(std::string_view name) {
  // An empty name must not get through, because an empty customAction_ is how the motor says that
  // no action is running.
  if (!isAlive_ || name.empty()) return;
  customAction_.assign(name);
  // The name is kept even when there is no animator to play it, so IsPerformingCustomAction stays
  // true until OnFinishCustomAction, another action or death changes it.
  if (redoubt::Animator* a = animator_.get(); a && a->hasController()) a->Play(name, -1, 0.0f);
}

void CharacterMotor::OnFinishCustomAction() { customAction_.clear(); }

// Life -----------------------------------------------------------------------------------------------

void CharacterMotor::Die() {
  // A second call does nothing, so one death sends one round of messages and one alert until
  // Resurrect.
  if (!isAlive_) return;
  // Cleared before any message goes out, so handlers that ask IsAlive already see a dead motor.
  isAlive_ = false;
  action_ = MotorAction::None;
  if (cover_) leaveCover();
  potentialCover_.reset();
  hasGrenadeInHand_ = false;
  // Drops a throw that has started but not yet released its grenade; Step no longer runs the
  // grenade step for a dead motor, so the timers could not run out by themselves.
  releaseTimer_ = throwTimer_ = 0.0f;
  meleeTimer_ = 0.0f;
  customAction_.clear();
  movement_ = {};
  movementLeft_ = 0.0f;
  // Reads equipped_ and not ActiveWeapon, which would be empty while the gun is being drawn or
  // holstered.
  if (Gun* gun = equipped_.Gun.get()) gun->CancelReload();
  tell("OnDead");
  // Whoever is near hears the death (the kit health leaves this to the motor when there is one).
  GameObject* self = gameObject();
  Alerts::Broadcast(transform()->position(), kDeathAlertRange, AlertType::Death, self,
                    ActorRegistry::Global().ActorOf(self), false);
}

void CharacterMotor::Resurrect() {
  if (isAlive_) return;
  isAlive_ = true;
  // The movement step also runs while dead, so vertical speed from that time is discarded before
  // the character is back in play. The weapon state is not touched: Die leaves it as it was.
  verticalSpeed_ = 0.0f;
  tell("OnResurrect");
}

void CharacterMotor::RegisterHealthListener(Component* listener) {
  if (!listener) return;
  for (const Ref<Component>& l : listeners_)
    if (l.get() == listener) return;
  listeners_.emplace_back(listener);
}

void CharacterMotor::UnregisterHealthListener(Component* listener) {
  std::erase_if(listeners_, [listener](const Ref<Component>& l) { return l.get() == listener; });
}

// Components on the motor's own object already get the message; listeners elsewhere are called
// by name, in registration order, so one component never hears the same death twice.
void CharacterMotor::tell(std::string_view message) {
  if (GameObject* go = gameObject()) go->SendMessage(message);
  // An index with the size read anew each round keeps the loop valid when a handler registers
  // another listener and the vector reallocates. The newcomer is then told as well.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    Component* l = listeners_[i].get();
    if (!l || l->gameObject() == gameObject()) continue;
    // A listener may implement just one of the two messages, so the method is looked up before it
    // is called.
    if (l->typeInfo() && l->typeInfo()->HasMethod(message)) CallMethod(l, message);
  }
}

// State ------------------------------------------------------------------------------------------------

bool CharacterMotor::IsInTallCover() const { return cover_ && cover_->IsTall(); }
bool CharacterMotor::IsInLowCover() const { return cover_ && !cover_->IsTall(); }

// Goes through ActiveWeapon, so the answer is false while the weapon is being drawn or holstered,
// whatever the gun itself reports.
bool CharacterMotor::IsReloading() const {
  Gun* gun = ActiveWeapon().Gun.get();
  return gun && gun->IsReloading();
}

const WeaponDescription& CharacterMotor::ActiveWeapon() const {
  return equipState_ == EquipState::equipped ? equipped_ : kUnarmed;
}

Vector3 CharacterMotor::Forward() const { return HorizontalDirection(yaw_); }

Vector3 CharacterMotor::HeadForward() const {
  if (isAiming_) {
    Vector3 d = (aimTarget_ - HeadPosition()).normalized();
    // A unit vector has squared length 1 and a zero one 0, so 0.5 tells them apart. The zero case
    // arises when the aim target lies on the head, and the body's facing is used instead.
    if (d.sqrMagnitude() > 0.5f) return d;
  }
  return Forward();
}

// The minimum keeps crouching from making a short character taller: with Height 1.0 and
// CrouchHeight 1.1 the result stays 1.0.
float CharacterMotor::CurrentHeight() const { return isCrouching_ ? std::fmin(CrouchHeight, Height) : Height; }

Vector3 CharacterMotor::HeadPosition() const {
  // At the default sizes the head is at 1.8 x 0.92 = 1.656 m standing and 1.1 x 0.92 = 1.012 m
  // crouching.
  return transform()->position() + Vector3::up() * (CurrentHeight() * 0.92f);
}

CharacterMotor* CharacterMotor::Of(const redoubt::Animator* animator) {
  if (!animator) return nullptr;
  auto it = AnimatorMotors().find(animator->id());
  // Calling front() needs a non-empty list, which holds because OnDisable removes an entry as soon
  // as its last motor leaves.
  return it == AnimatorMotors().end() ? nullptr : it->second.front();
}

// Lifecycle ----------------------------------------------------------------------------------------

void CharacterMotor::Awake() {
  // A capsule collider on the object overrides the scene-set Radius and Height. This comes first
  // because the aim target below is computed from Height.
  if (auto* capsule = GetComponent<CapsuleCollider>()) {
    capsule_ = capsule;
    capsuleCenter_ = capsule->center;
    Radius = capsule->radius;
    Height = capsule->height;
  }
  // The yaw must be set before Forward is used, since Forward is derived from it.
  yaw_ = HorizontalAngle(transform()->forward());
  // Default targets ahead of the body give turning and aiming a direction before any input
  // arrives. With a height of 1.8 the aim point is 10 m ahead and 1.44 m above the feet.
  bodyTarget_ = transform()->position() + Forward() * 10.0f;
  aimTarget_ = bodyTarget_ + Vector3::up() * Height * 0.8f;
  meleeTarget_ = aimTarget_;
}

void CharacterMotor::OnEnable() {
  // Looked up at each enabling, so an animator added or replaced while the motor was disabled is
  // picked up.
  animator_ = GetComponent<redoubt::Animator>();
  if (redoubt::Animator* a = animator_.get()) AnimatorMotors()[a->id()].push_back(this);
}

void CharacterMotor::OnDisable() {
  // Listed under the animator found at enabling (its id stays readable once it is destroyed).
  auto it = AnimatorMotors().find(animator_.id());
  // Nothing is listed when the motor had no animator or when a world reset has already cleared the
  // map.
  if (it == AnimatorMotors().end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) AnimatorMotors().erase(it);
}

void CharacterMotor::Start() {
  if (GameObject* grenade = Grenade.get()) grenadePool_.Fill(grenade, kPooledGrenades);
  // Recorded together with the message below, so the stored height matches what the game has been
  // told.
  appliedHeight_ = Height;
  SendMessage("OnStandingHeight", Height);
  // A character placed with its weapon in hand has it ready from the first frame.
  if (StartEquipped && (Weapon.Gun || Weapon.HasMelee()) && equipState_ == EquipState::unequipped) {
    // Goes straight to equipped, skipping the drawing state and EquipDuration. The check for
    // unequipped above leaves alone a weapon that was already being drawn before Start.
    equipped_ = Weapon;
    equipState_ = EquipState::equipped;
    finishEquip();
  }
}

void CharacterMotor::LateUpdate() { Step(Time::deltaTime()); }

// The frame -------------------------------------------------------------------------------------------

void CharacterMotor::Step(float dt) {
  // The comparison of dt with itself fails only for NaN, which the first test lets through. A NaN
  // would otherwise stay in movementLeft_ and every later subtraction.
  if (dt < 0.0f || !(dt == dt)) dt = 0.0f;
  // With MinDuration 0.5 and steps of 0.25 s, the first step leaves 0.25, the second leaves 0, and
  // the third clears the movement: two steps, or 0.5 s. With MinDuration 0 the movement lasts just
  // the step it was given for.
  if (!in_.hasMovement) {
    // A movement with a minimum duration goes on without being repeated.
    if (movementLeft_ > 0.0f)
      movementLeft_ -= dt;
    else
      movement_ = {};
  } else {
    // The frame that brings the input counts toward the duration too.
    movementLeft_ -= dt;
  }
  // Death stops weapons and grenades, but movement, zones and the animator go on, so "IsDead"
  // still reaches the controller.
  if (isAlive_) {
    stepWeapons(dt);
    stepGrenade(dt);
  }
  stepMovement(dt);
  stepZones();
  // Runs after the other steps so the parameters describe the state at the end of this frame.
  stepAnimator(dt);
  // Must come last, since the steps above read these flags. It also runs for a dead motor, so
  // inputs given while dead do not fire after Resurrect, and it wipes inputs that handlers set
  // during the step.
  in_ = Inputs{};
}

void CharacterMotor::stepAnimator(float dt) {
  redoubt::Animator* a = animator_.get();
  if (!a || !a->hasController()) return;
  auto setFloat = [a](std::string_view n, float v) {
    if (a->HasParameter(n)) a->SetFloat(n, v);
  };
  auto setBool = [a](std::string_view n, bool v) {
    if (a->HasParameter(n)) a->SetBool(n, v);
  };
  auto setInt = [a](std::string_view n, int v) {
    if (a->HasParameter(n)) a->SetInteger(n, v);
  };
  // Turning the world velocity back by the yaw gives it in the body's frame. Moving straight ahead
  // at 3 m/s with Speed 3 yields MovementZ 1 and MovementX 0, whichever way the body faces.
  Vector3 local = Quaternion::Euler(0, -yaw_, 0) * velocity_;
  // A Speed of zero gives a factor of 0 instead of a division by zero, so the three movement
  // floats read 0.
  float unit = Speed > 0.0f ? 1.0f / Speed : 0.0f;
  setFloat("Speed", velocity_.magnitude() * unit);
  setFloat("MovementX", local.x * unit);
  setFloat("MovementZ", local.z * unit);
  // turnRate_ holds the rate of the last step, so a step without time reports 0 rather than a
  // stale turn.
  setFloat("Turn", dt > 0.0f ? turnRate_ : 0.0f);
  setFloat("Bloom", bloom_);
  setBool("IsGrounded", isGrounded_);
  setBool("IsCrouching", isCrouching_);
  setBool("IsInCover", IsInCover());
  setBool("IsInTallCover", IsInTallCover());
  setBool("IsAiming", isAiming_);
  setBool("IsZooming", isZooming_);
  setBool("IsScoping", isScoping_);
  setBool("IsRolling", IsRolling());
  setBool("IsJumping", IsJumping());
  setBool("IsClimbing", IsClimbing());
  setBool("IsVaulting", IsVaulting());
  setBool("IsReloading", IsReloading());
  setBool("IsThrowing", IsThrowing());
  setBool("HasGrenade", hasGrenadeInHand_);
  setBool("IsBlocking", isBlocking_);
  setBool("IsChangingWeapon", IsChangingWeapon());
  setBool("IsDead", !isAlive_);
  setBool("IsPerformingCustomAction", IsPerformingCustomAction());
  setInt("EquipState", static_cast<int>(equipState_));
  // Uses equipped_ so the type is already known while the gun is drawn and still known while it is
  // holstered. A weapon without a gun, such as a melee-only one, gives -1.
  Gun* gun = equipped_.Gun.get();
  setInt("WeaponType", gun ? static_cast<int>(gun->Type) : -1);
  setInt("CoverDirection", coverDirection_);
}

// Registration -----------------------------------------------------------------------------------------

static const ReflectEnum<EquipState> kEquipStateEnum("EquipState", {{"unequipped", EquipState::unequipped},
                                                                    {"equipping", EquipState::equipping},
                                                                    {"equipped", EquipState::equipped},
                                                                    {"unequipping", EquipState::unequipping}});

static const TypeRegistration<GrenadeSettings> kGrenadeSettingsType =
    Reflect<GrenadeSettings>("GrenadeSettings")
        .Field("MaxVelocity", &GrenadeSettings::MaxVelocity)
        .Field("Step", &GrenadeSettings::Step)
        .Field("Gravity", &GrenadeSettings::Gravity);

// These strings are the names by which members are found at run time, so renaming one breaks
// whatever refers to it by name. "EquipState" maps to GetEquipState because the enum already has
// the plain name. An overloaded member such as InputJump would need a cast to pick one version.
static const TypeRegistration<CharacterMotor> kCharacterMotorType =
    Reflect<CharacterMotor>("CharacterMotor")
        .Field("Speed", &CharacterMotor::Speed)
        .Field("TurnSpeed", &CharacterMotor::TurnSpeed)
        .Field("Radius", &CharacterMotor::Radius)
        .Field("Height", &CharacterMotor::Height)
        .Field("CrouchHeight", &CharacterMotor::CrouchHeight)
        .Field("StepHeight", &CharacterMotor::StepHeight)
        .Field("Gravity", &CharacterMotor::Gravity)
        .Field("AutoTakeCover", &CharacterMotor::AutoTakeCover)
        .Field("CoverContact", &CharacterMotor::CoverContact)
        .Field("CoverReach", &CharacterMotor::CoverReach)
        .Field("CoverSpeed", &CharacterMotor::CoverSpeed)
        .Field("PeekDistance", &CharacterMotor::PeekDistance)
        .Field("PeekReach", &CharacterMotor::PeekReach)
        .Field("RollDuration", &CharacterMotor::RollDuration)
        .Field("RollSpeed", &CharacterMotor::RollSpeed)
        .Field("JumpSpeed", &CharacterMotor::JumpSpeed)
        .Field("VaultDuration", &CharacterMotor::VaultDuration)
        .Field("ClimbDuration", &CharacterMotor::ClimbDuration)
        .Field("MaxClimbHeight", &CharacterMotor::MaxClimbHeight)
        .Field("ClimbSearchDistance", &CharacterMotor::ClimbSearchDistance)
        .Field("EquipDuration", &CharacterMotor::EquipDuration)
        .Field("UnequipDuration", &CharacterMotor::UnequipDuration)
        .Field("MeleeDuration", &CharacterMotor::MeleeDuration)
        .Field("MeleeHitTime", &CharacterMotor::MeleeHitTime)
        .Field("ThrowDelay", &CharacterMotor::ThrowDelay)
        .Field("ThrowDuration", &CharacterMotor::ThrowDuration)
        .Field("Grenade", &CharacterMotor::Grenade)
        .Field("Grenades", &CharacterMotor::Grenades)
        .Field("Weapon", &CharacterMotor::Weapon)
        .Field("FireFromCamera", &CharacterMotor::FireFromCamera)
        .Field("IsPlayer", &CharacterMotor::IsPlayer)
        .Field("StartEquipped", &CharacterMotor::StartEquipped)
        .Field("BloomPerShot", &CharacterMotor::BloomPerShot)
        .Field("BloomDecay", &CharacterMotor::BloomDecay)
        .Field("ZoomErrorMultiplier", &CharacterMotor::ZoomErrorMultiplier)
        .Field("MovementErrorAtRun", &CharacterMotor::MovementErrorAtRun)
        .Method("InputAim", &CharacterMotor::InputAim)
        .Method("InputZoom", &CharacterMotor::InputZoom)
        .Method("InputScope", &CharacterMotor::InputScope)
        .Method("InputFire", &CharacterMotor::InputFire)
        .Method("InputBlock", &CharacterMotor::InputBlock)
        .Method("InputCrouch", &CharacterMotor::InputCrouch)
        .Method("InputRoll", &CharacterMotor::InputRoll)
        .Method("InputReload", &CharacterMotor::InputReload)
        .Method("InputEquip", &CharacterMotor::InputEquip)
        .Method("InputUnequip", &CharacterMotor::InputUnequip)
        .Method("InputTakeGrenade", &CharacterMotor::InputTakeGrenade)
        .Method("InputThrowGrenade", &CharacterMotor::InputThrowGrenade)
        .Method("InputCancelGrenade", &CharacterMotor::InputCancelGrenade)
        .Method("InputImmediateCoverSearch", &CharacterMotor::InputImmediateCoverSearch)
        .Method("InputTakeCover", &CharacterMotor::InputTakeCover)
        .Method("InputLeaveCover", &CharacterMotor::InputLeaveCover)
        .Method("InputStandLeft", &CharacterMotor::InputStandLeft)
        .Method("InputStandRight", &CharacterMotor::InputStandRight)
        .Method("SetPosition", &CharacterMotor::SetPosition)
        .Method("SetAimTarget", &CharacterMotor::SetAimTarget)
        .Method("SetMeleeTarget", &CharacterMotor::SetMeleeTarget)
        .Method("OnCustomAction", &CharacterMotor::OnCustomAction)
        .Method("OnFinishCustomAction", &CharacterMotor::OnFinishCustomAction)
        .Method("Die", &CharacterMotor::Die)
        .Method("Resurrect", &CharacterMotor::Resurrect)
        .Method("IsAlive", &CharacterMotor::IsAlive)
        .Method("IsInCover", &CharacterMotor::IsInCover)
        .Method("IsInTallCover", &CharacterMotor::IsInTallCover)
        .Method("IsInLowCover", &CharacterMotor::IsInLowCover)
        .Method("IsCrouching", &CharacterMotor::IsCrouching)
        .Method("IsRolling", &CharacterMotor::IsRolling)
        .Method("IsReloading", &CharacterMotor::IsReloading)
        .Method("IsThrowing", &CharacterMotor::IsThrowing)
        .Method("IsAiming", &CharacterMotor::IsAiming)
        .Method("IsChangingWeapon", &CharacterMotor::IsChangingWeapon)
        .Method("EquipState", &CharacterMotor::GetEquipState)
        .Method("Bloom", &CharacterMotor::Bloom)
        .Method("MovementDirection", &CharacterMotor::MovementDirection);

}  // namespace redoubt::kit
