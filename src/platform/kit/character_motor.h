#pragma once
// The character motor: the component that turns a character's inputs into movement, turning,
// cover, weapons, grenades and actions, and reports its state to the animator, the renderer and
// the game.
//
// Body. There is no skeleton: the character is a vertical capsule (radius `Radius`, height
// `Height`, taken from a `CapsuleCollider` on the object when there is one) moved kinematically by
// the motor's own sweep: it slides along static geometry and covers (layers Geometry and Cover,
// trigger volumes ignored, and every enabled `Cover` box), steps up and down `StepHeight`, falls
// with `Gravity` when there is no ground, and never passes through a wall however long the frame.
// Other characters do not block it (the game's actors step aside for each other). A kinematic
// `Rigidbody` and the capsule collider on the Character layer follow the transform, so guns and
// overlaps find the character; the motor turns the object about the vertical axis only.
//
// Frames. Inputs (`Input*`, the body and aim targets) are per frame: given during Update, they act
// in the motor's step of the same frame, which runs in LateUpdate, and are cleared after it. Timed
// actions (equip, reload, roll, jump, climb and vault, the grenade throw, melee swings) run on
// scaled time in that step, so a run is deterministic. `Step(dt)` is the same step for callers that
// drive the motor by hand (tests, benchmarks).
//
// Speeds. Movement runs at `Magnitude` x `Speed` m/s (walk 0.5, run 1, sprint 2); crouching and
// cover limit the gait to a walk; zooming and slowed-down movement forbid sprinting.
//
// Cover. Each frame the motor looks for the cover it touches (its capsule within `CoverContact`
// metres of the cover's user-side face, in front of it) and enters it unless the character moves
// away from it or has just left it and not yet stepped away; `InputImmediateCoverSearch` looks now
// within `CoverReach` and `InputTakeCover` enters what it finds (forced). In cover the motor keeps
// the capsule against the face, moves only along it (a movement away from the cover leaves it), stops
// at the ends unless a neighbour continues the cover, crouches behind a low cover while not aiming,
// and sends "OnEnterCover" (the cover) and "OnLeaveCover" to its object.
//
// Animator parameters set each frame (only those the animator's controller has):
//   floats  "Speed" (horizontal speed / Speed: 0 still, 0.5 walk, 1 run, 2 sprint),
//           "MovementX", "MovementZ" (that velocity in the body's frame, same unit),
//           "Turn" (degrees per second of body turn, signed, right positive), "Bloom";
//   bools   "IsGrounded", "IsCrouching", "IsInCover", "IsInTallCover", "IsAiming", "IsZooming",
//           "IsScoping", "IsRolling", "IsJumping", "IsClimbing", "IsVaulting", "IsReloading",
//           "IsThrowing", "HasGrenade", "IsBlocking", "IsChangingWeapon", "IsDead",
//           "IsPerformingCustomAction";
//   ints    "EquipState" (`EquipState` number), "WeaponType" (the equipped gun's type, -1 none),
//           "CoverDirection" (-1 facing left along the cover, 1 right);
//   triggers "Melee" (each swing), "Throw" (each throw), "Jump", "Roll", "Climb", "Vault".
// Custom actions play the animator state of the action's name on the first layer that has it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/cover.h"
#include "platform/kit/grenade.h"
#include "platform/kit/grenade_path.h"
#include "platform/kit/weapon.h"

namespace redoubt {
class Animator;
class Collider;
}  // namespace redoubt

namespace redoubt::kit {

namespace detail {
struct MotorObstacles;
}
class Zone;

/// Where the weapon in hand is between the holster and the hands.
enum class EquipState : std::int32_t {
  unequipped = 0,   ///< nothing in the hands
  equipping = 1,    ///< drawing the weapon description (`EquipDuration`)
  equipped = 2,     ///< the equipped weapon is ready
  unequipping = 3,  ///< holstering (`UnequipDuration`)
};

/// How the motor throws grenades.
struct GrenadeSettings {
  float MaxVelocity = 15.0f;  ///< m/s, the fastest throw
  float Step = 0.05f;         ///< seconds between predicted path points
  float Gravity = 9.81f;      ///< m/s^2, downward
};

/// Grenades a thrower makes ahead of its throws: as many as can fly at once (a fuse of 2-3 s, a
/// throw every 0.9 s); a fourth in flight would be made then.
inline constexpr int kPooledGrenades = 3;

/// The movement action the body is in; at most one at a time.
enum class MotorAction : std::int32_t { None = 0, Roll = 1, Jump = 2, Climb = 3, Vault = 4 };

class CharacterMotor : public Component, public CharacterLife {
 public:
  CharacterMotor();
  ~CharacterMotor() override;

  // Scene-set: body ----------------------------------------------------------------------------
  float Speed = 3.0f;          ///< m/s at magnitude 1 (run); walk is half, sprint twice
  float TurnSpeed = 720.0f;    ///< degrees per second at turn factor 1
  float Radius = 0.35f;        ///< capsule radius, metres (the capsule collider's when present)
  float Height = 1.8f;         ///< standing capsule height, metres (the capsule collider's when present)
  float CrouchHeight = 1.1f;   ///< capsule height while crouching, metres
  float StepHeight = 0.35f;    ///< highest step walked up or down without falling, metres
  float Gravity = 9.81f;       ///< m/s^2 while falling or jumping

  // Scene-set: cover ---------------------------------------------------------------------------
  bool AutoTakeCover = true;   ///< enter a touched cover by itself
  float CoverContact = 0.3f;   ///< metres between capsule and face at which a cover counts as touched
  float CoverReach = 1.0f;     ///< metres between capsule and face searched by the immediate search
  float CoverSpeed = 0.6f;     ///< factor on the gait while moving along a cover
  float PeekDistance = 0.5f;   ///< metres the body leans out past the end of a tall cover to aim
  float PeekReach = 0.6f;      ///< metres from an end within which aiming past it leans out

  // Scene-set: actions -------------------------------------------------------------------------
  float RollDuration = 0.6f;    ///< seconds
  float RollSpeed = 5.0f;       ///< m/s along the roll heading
  float JumpSpeed = 4.5f;       ///< m/s upward at take-off
  float VaultDuration = 0.6f;   ///< seconds over a low cover
  float ClimbDuration = 1.2f;   ///< seconds onto a tall cover
  float MaxClimbHeight = 2.2f;  ///< metres: taller covers cannot be climbed
  float ClimbSearchDistance = 1.5f;  ///< metres ahead searched for a cover to climb or vault
  float EquipDuration = 0.4f;   ///< seconds to draw a weapon
  float UnequipDuration = 0.3f; ///< seconds to holster one
  float MeleeDuration = 0.6f;   ///< seconds of a melee swing
  float MeleeHitTime = 0.25f;   ///< seconds into the swing when it strikes
  float ThrowDelay = 0.4f;      ///< seconds from the throw input to the grenade leaving the hand
  float ThrowDuration = 0.9f;   ///< seconds the throw animation lasts (`IsThrowing`)

  // Scene-set: grenades ------------------------------------------------------------------------
  /// Template of the thrown grenade (an object with the kit's grenade component), or none: the
  /// throw is then only an animation.
  Ref<GameObject> Grenade;
  GrenadeSettings Grenades;

  // Scene-set: weapons -------------------------------------------------------------------------
  /// The weapon description to equip on the next `InputEquip`. Settable at any time.
  WeaponDescription Weapon;
  /// The camera supplies the firing ray (the player's motor). A third-person camera that follows
  /// the motor sets it.
  bool FireFromCamera = false;
  /// The human player's motor: its guns raise `Gun::PlayerFired`.
  bool IsPlayer = false;
  /// The weapon description is in hand (equipped) from the first frame, without drawing it.
  bool StartEquipped = false;
  float BloomPerShot = 0.25f;   ///< bloom added by a shot (bloom stays in 0..1)
  float BloomDecay = 2.0f;      ///< bloom lost per second
  float ZoomErrorMultiplier = 0.5f;   ///< factor on the gun error while zooming
  float MovementErrorAtRun = 2.0f;    ///< degrees of error while running (scales with speed)

  // Inputs (per frame unless said) -------------------------------------------------------------
  /// Moves along `movement.Direction` at its magnitude this frame (kept up for MinDuration).
  void InputMovement(const CharacterMovement& movement);
  /// Turns the body toward `position` at `turnSpeed` x TurnSpeed.
  void SetBodyTarget(Vector3 position, float turnSpeed = 1.0f);
  /// Aims the weapon at `position`.
  void SetAimTarget(Vector3 position);
  /// Aims melee swings at `position`.
  void SetMeleeTarget(Vector3 position);
  void InputAim();
  /// Zooms (aims down the sights); `InputScope` looks through a scope as well.
  void InputZoom();
  void InputScope();
  /// Fires the equipped gun at the aim target (aims as well).
  void InputFire();
  /// Fires unless the line from the muzzle to the aim target meets an actor of `side` first.
  void InputFireAvoidFriendly(std::int32_t side);
  /// A melee swing with the equipped melee part, at `position` or at the melee target.
  void InputMelee(Vector3 position);
  void InputMelee();
  void InputBlock();
  void InputCrouch();
  /// Rolls toward the horizontal angle `angle` (degrees). Leaves cover.
  void InputRoll(float angle);
  /// Jumps straight up, or toward the horizontal angle `angle` at run speed.
  void InputJump();
  void InputJump(float angle);
  /// Vaults a low cover or climbs a tall one (up to MaxClimbHeight), crossing it away from the side
  /// the character stands on. A cover it cannot cross is ignored.
  void InputClimbOrVault(Cover* cover);
  /// Starts a reload when the equipped gun can load.
  void InputReload();
  /// Equips `Weapon` (holstering a different weapon in hand first). Not per frame: it runs to its end.
  void InputEquip();
  /// Holsters the weapon in hand.
  void InputUnequip();
  /// Takes a grenade in hand.
  void InputTakeGrenade();
  /// Throws at `target` (taking a grenade first when none is in hand); it leaves the hand after ThrowDelay.
  void InputThrowGrenade(Vector3 target);
  /// Puts a grenade in hand back (a throw already started goes on).
  void InputCancelGrenade();
  /// Looks for a cover within CoverReach now; the result is `PotentialCover`.
  void InputImmediateCoverSearch();
  /// Enters the potential cover (searching now when there is none), even one not yet touched.
  void InputTakeCover();
  void InputLeaveCover();
  /// In a tall cover, moves to its left (right) end and faces out of it.
  void InputStandLeft();
  void InputStandRight();
  /// Teleports the body to `position` without velocity.
  void SetPosition(Vector3 position);

  // Messages by name ---------------------------------------------------------------------------
  /// "OnCustomAction": starts the custom action `name`; "OnFinishCustomAction" ends it.
  void OnCustomAction(std::string_view name);
  void OnFinishCustomAction();

  // Life -----------------------------------------------------------------------------------------
  /// Marks the motor dead, stops every action and sends "OnDead" to the object (and to the
  /// registered listeners on other objects). A dead motor ignores its inputs.
  void Die() override;
  /// Alive again: sends "OnResurrect" to the object and to every listener on another object, in
  /// registration order.
  void Resurrect();
  bool IsAlive() const override { return isAlive_; }
  /// A component told of deaths and returns to life by the messages "OnDead" and "OnResurrect".
  /// Ordered; a second registration is ignored.
  void RegisterHealthListener(Component* listener);
  void UnregisterHealthListener(Component* listener);

  // State ----------------------------------------------------------------------------------------
  bool IsInCover() const { return static_cast<bool>(cover_); }
  Cover* CurrentCover() const { return cover_.get(); }
  bool IsInTallCover() const;
  bool IsInLowCover() const;
  /// -1 when the character faces along the cover to its left, 1 to its right.
  int CoverDirection() const { return coverDirection_; }
  /// -1 / 1 while leaning out past the left / right end of a tall cover to aim, else 0.
  int PeekSide() const { return peekSide_; }
  /// The cover the last search found (entered by `InputTakeCover`), or none.
  Cover* PotentialCover() const { return potentialCover_.get(); }
  bool IsCrouching() const { return isCrouching_; }
  bool IsGrounded() const { return isGrounded_; }
  MotorAction Action() const { return action_; }
  bool IsRolling() const { return action_ == MotorAction::Roll; }
  bool IsJumping() const { return action_ == MotorAction::Jump; }
  bool IsClimbing() const { return action_ == MotorAction::Climb; }
  bool IsVaulting() const { return action_ == MotorAction::Vault; }
  bool IsAiming() const { return isAiming_; }
  bool IsZooming() const { return isZooming_; }
  bool IsScoping() const { return isScoping_; }
  bool IsFiringFromCamera() const { return FireFromCamera; }
  bool IsBlocking() const { return isBlocking_; }
  bool IsMeleeing() const { return meleeTimer_ > 0.0f; }
  bool IsReloading() const;
  bool IsThrowing() const { return throwTimer_ > 0.0f; }
  bool HasGrenadeInHand() const { return hasGrenadeInHand_; }
  bool IsPerformingCustomAction() const { return !customAction_.empty(); }
  const std::string& CustomAction() const { return customAction_; }

  EquipState GetEquipState() const { return equipState_; }
  bool IsChangingWeapon() const { return equipState_ == EquipState::equipping || equipState_ == EquipState::unequipping; }
  /// The weapon in the hands (being drawn, ready or being holstered); empty when unequipped.
  const WeaponDescription& EquippedWeapon() const { return equipped_; }
  /// The equipped weapon while it is ready, else an empty description.
  const WeaponDescription& ActiveWeapon() const;

  /// Recoil bloom in 0..1 (grows with each shot, decays with BloomDecay).
  float Bloom() const { return bloom_; }
  /// Degrees of error from moving (0 standing still, MovementErrorAtRun at run speed).
  float MovementError() const { return movementError_; }

  /// The direction the body moves now (world, horizontal, length <= 1: speed / Speed capped at 1).
  Vector3 MovementDirection() const { return movementDirection_; }
  /// Horizontal velocity now, m/s.
  Vector3 Velocity() const { return velocity_; }
  /// This frame's movement input (after MinDuration).
  const CharacterMovement& Movement() const { return movement_; }
  /// The body's facing (unit, horizontal).
  Vector3 Forward() const;
  /// Unit direction from the head to the aim target while aiming, the body's facing otherwise.
  Vector3 HeadForward() const;
  /// The body target in use (the last one set, or a point ahead of the body).
  Vector3 BodyTarget() const { return bodyTarget_; }
  Vector3 AimTarget() const { return aimTarget_; }
  /// The current capsule height (standing or crouching), metres.
  float CurrentHeight() const;
  /// Eye height above the feet, metres.
  Vector3 HeadPosition() const;

  /// Whether a circle of the capsule's radius, `height` metres above the feet, can move `distance`
  /// metres along `direction` without meeting static geometry or a cover (actors do not count).
  bool IsFreeToMove(Vector3 direction, float distance = 0.5f, float height = 0.5f);
  /// A cover within ClimbSearchDistance ahead along `direction` (or the horizontal angle) that the
  /// character can vault (low) or climb (tall up to MaxClimbHeight), the nearest; null when none.
  Cover* FindClimbableCover(Vector3 direction) const;
  Cover* FindClimbableCover(float angle) const;

  /// The grenade a throw would use: the template's flight description, or the defaults.
  GrenadeDescription PotentialGrenade() const;
  /// Where a grenade thrown toward the horizontal angle `angle` leaves the hand.
  Vector3 ThrowOrigin(float angle) const;
  /// The grenade object thrown last (none before the first throw).
  GameObject* LastThrownGrenade() const { return lastGrenade_.get(); }

  /// The character's animator (on the motor's object), or null.
  redoubt::Animator* Animator() const { return animator_.get(); }
  /// The motor that owns `animator` (enabled motors only), or null.
  static CharacterMotor* Of(const redoubt::Animator* animator);

  // Loop -----------------------------------------------------------------------------------------
  /// One step of `dt` scaled seconds: acts on this frame's inputs, then clears them.
  void Step(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // Per-frame inputs, cleared after each step.
  struct Inputs {
    bool hasMovement = false;
    bool hasBodyTarget = false;
    float turnSpeed = 1.0f;
    bool hasAimTarget = false;
    bool aim = false, zoom = false, scope = false, fire = false, block = false, crouch = false;
    bool avoidFriendly = false;
    std::int32_t avoidSide = 0;
    bool melee = false;
    bool hasMeleeTarget = false;
    Vector3 meleeTarget;
    bool roll = false;
    float rollAngle = 0.0f;
    bool jump = false, jumpHasAngle = false;
    float jumpAngle = 0.0f;
    Ref<Cover> climb;
    bool reload = false;
    bool takeGrenade = false, throwGrenade = false, cancelGrenade = false;
    Vector3 throwTarget;
    bool takeCover = false, leaveCover = false;
    int stand = 0;
  };

  // motor_moves.cpp
  void stepLife(float dt);
  void stepMovement(float dt);
  void stepTurning(float dt);
  void stepAction(float dt, Vector3& displacement, bool& actionMoves);
  bool startAction(MotorAction action, float duration);
  void moveBody(Vector3 displacement, float dt, bool ignoreGround);
  void gather(Vector3 feet, float reach);
  void updateHeight();
  // motor_zones.cpp
  void stepZones();
  // motor_cover.cpp
  void stepCover(float dt, Vector3& desired);
  Cover* searchCover(float reach, bool touchingOnly) const;
  void enterCover(Cover* cover);
  void leaveCover();
  // motor_weapons.cpp
  void stepWeapons(float dt);
  void stepGrenade(float dt);
  void releaseGrenade();
  void finishEquip();
  bool canUseHands() const;
  bool friendlyInLine(Vector3 from, Vector3 to, std::int32_t side);
  // character_motor.cpp
  void stepAnimator(float dt);
  void tell(std::string_view message);

  Inputs in_;
  CharacterMovement movement_;
  float movementLeft_ = 0.0f;   // MinDuration still to run
  Vector3 bodyTarget_;
  Vector3 aimTarget_;
  Vector3 meleeTarget_;
  float turnFactor_ = 1.0f;
  float yaw_ = 0.0f;            // body facing, degrees
  float turnRate_ = 0.0f;       // degrees per second, last step

  bool isAlive_ = true;
  bool isGrounded_ = true;
  bool everGrounded_ = false;   // ground was found once: until then a missing floor does not drop the body
  bool settled_ = false;        // standing on ground found last step: a still body skips its queries
  bool isCrouching_ = false;
  bool isAiming_ = false, isZooming_ = false, isScoping_ = false, isBlocking_ = false;
  float verticalSpeed_ = 0.0f;
  Vector3 velocity_;
  Vector3 movementDirection_;
  float appliedHeight_ = 0.0f;  // capsule height last given to the collider and the game

  MotorAction action_ = MotorAction::None;
  float actionTime_ = 0.0f, actionDuration_ = 0.0f;
  Vector3 actionFrom_, actionTo_, actionVelocity_;
  float actionPeak_ = 0.0f;     // height of a vault's arc

  Ref<Cover> cover_;
  Ref<Cover> potentialCover_;
  Ref<Cover> leftCover_;        // the cover left last: not re-entered until stepped away from
  int coverDirection_ = 1;
  int standSide_ = 0;           // -1 / 1 while moving to a corner stance of a tall cover
  int peekSide_ = 0;            // -1 / 1 while leaning out past that end of a tall cover to aim

  EquipState equipState_ = EquipState::unequipped;
  WeaponDescription equipped_;
  WeaponDescription pending_;   // drawn once the current weapon is holstered
  bool hasPending_ = false;
  float equipTimer_ = 0.0f;
  float meleeTimer_ = 0.0f;
  bool meleeStruck_ = false;
  Vector3 meleeSwing_;          // where the swing in progress strikes
  bool wasReloading_ = false;
  float bloom_ = 0.0f;
  float movementError_ = 0.0f;

  bool hasGrenadeInHand_ = false;
  float throwTimer_ = 0.0f;     // seconds of throw animation left
  float releaseTimer_ = 0.0f;   // seconds until the grenade leaves the hand (while > 0)
  Vector3 throwTarget_;
  Ref<GameObject> lastGrenade_;
  GrenadePool grenadePool_;

  std::string customAction_;
  std::vector<Ref<Component>> listeners_;
  std::vector<Ref<Zone>> zones_;  // grass, light and dark zones the body is inside
  Ref<redoubt::Animator> animator_;
  Ref<Collider> capsule_;
  Vector3 capsuleCenter_;       // the capsule collider's standing centre
  std::unique_ptr<detail::MotorObstacles> obstacles_;  // scratch of the sweep, reused every step
};

}  // namespace redoubt::kit
