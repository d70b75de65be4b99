#pragma once
// ThirdPersonInput: the player's hands. On the player character, it turns touches, the camera track
// pad, the named buttons and axes and the keys into requests to the character kit — the motor and
// its third-person controller, which carries one frame of requests and executes them when told.
//
// On a phone the player touches the screen to aim and, after a short delay, fire for as long as the
// finger stays down; drags on the track pad (`CameraTrackpad`) to look around; and otherwise lets
// the camera's aim assistance steer the crosshair onto the enemy it has picked. Between covers the
// character walks a path of spots handed over by the scripted advance (`PlayerAutoMove`): path mode,
// `moveToTarget`. The keyboard and game-pad bindings stay active ("Fire", "Zoom", "Scope", "Block",
// "Melee", "Run", "Reload", "Grenade", "Cancel", "Crouch", "TakeCover", "Climb", "Jump",
// "RollForward", "RollLeft", "RollBackward", "RollRight", axes "Horizontal" and "Vertical", number
// keys 1…0 and the mouse wheel); on a phone they read as released and zero.
//
// Firing is refused while the session is failed, complete or paused (`isPause` also holds firing
// between waves), while player input is disabled (`InputStatus` false), and while a finger or the
// pointer is over a blocking UI element (`InputBlocker`).
//
// Frame (Update): nothing while `Disabler` is active; otherwise the sub-steps in this order —
// UpdateCamera, UpdateTarget, UpdateCustomActions, UpdateMovement, UpdateWeapons, UpdateReload,
// UpdateRolling, UpdateAttack, UpdateGrenade, UpdateCrouching, UpdateClimbing, UpdateCover,
// UpdateJumping — then the controller's ManualUpdate. Each sub-step is virtual, for game variants.
//
// Fire delay: touch-down starts zooming at once and firing `fireDelay` seconds later (scaled time):
// 0.25 s behind a tall cover, 0.65 s behind a low one, and the tall-cover 0.25 s outside any cover.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/inventory.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/third_person_controller.h"

namespace redoubt {

class CameraTrackpad;

/// The movement record handed to the motor (the kit's: direction, magnitude, minimum duration,
/// slowed-down flag).
using CharacterMovement = kit::CharacterMovement;

class ThirdPersonInput : public Component {
 public:
  /// One custom action: when `Key` goes down, `Message` (when set) is sent to the character's
  /// components and "OnCustomAction" with `Name` (when set).
  struct CustomAction {
    KeyCode Key = KeyCode::None;
    std::string Name;
    std::string Message;
  };

  /// Fire delays, seconds: behind a tall cover, behind a low one, outside any cover.
  static constexpr float kTallCoverFireDelay = 0.25f;
  static constexpr float kLowCoverFireDelay = 0.65f;
  static constexpr float kNoCoverFireDelay = kTallCoverFireDelay;

  // Fields, in declaration order -----------------------------------------------------------------
  /// The current walking path (the spots' transforms; a scene may name the spot or its object).
  std::vector<Ref<Transform>> pathWaypoints;
  /// The spot being walked to, or none; `currentIndex` is its index in the path.
  Ref<Transform> currentTarget;
  int32_t currentIndex = 0;
  /// When not aiming, the body faces the direction of movement.
  bool DirectionalMovement = true;
  /// With a weapon in hand, "Run" doubles the speed (sprint).
  bool FastMovement = true;
  /// Movement is slowed (walk) while the zoom input is on.
  bool WalkWhenZooming = true;
  /// The camera to steer; when none, the third-person camera of the current main camera.
  Ref<kit::ThirdPersonCamera> CameraOverride;
  /// Scene-set; not used by any operation.
  Ref<GameObject> Cam;
  /// Degrees of camera turn per unit of track-pad look delta, per axis.
  float HorizontalRotateSpeed = 2.0f;
  float VerticalRotateSpeed = 1.0f;
  /// Turn-speed factor while zoomed or scoped.
  float ZoomRotateMultiplier = 1.0f;
  /// Look and aim assistance on; when false the camera is only placed.
  bool RotateWhenUnlocked = false;
  /// Seconds within which the second tap of a roll button must come.
  float DoubleTapDelay = 0.3f;
  std::vector<CustomAction> CustomActions;
  /// While this object is active the whole frame step is skipped.
  Ref<GameObject> Disabler;
  /// Source of the look delta.
  Ref<CameraTrackpad> cameraTrackpad;
  /// The character is walking its path.
  bool moveToTarget = false;
  /// When present, its own position and rotation updates are switched off at creation.
  Ref<NavMeshAgent> agent;
  /// Horizontal metres at which a path spot counts as reached.
  float stopDistance = 0.2f;
  /// Open double-tap windows of the four roll directions, seconds.
  float timeW = 0, timeA = 0, timeS = 0, timeD = 0;
  /// Smoothed 0 … 1 factors that keep the character from walking into obstacles.
  float leftMoveIntensity = 1, rightMoveIntensity = 1, backMoveIntensity = 1, frontMoveIntensity = 1;
  /// Seconds between touch-down and the start of firing.
  float fireDelay = 0.5f;
  /// The touch-aim state.
  bool isZooming = false;
  /// Not used by any operation.
  bool enableRotation = true;
  Quaternion targetRotation;
  float rotationSpeed = 10.0f;
  Vector3 Mlocal;
  float lerpSpeed = 2.0f;
  /// Side of the aim-assist offset: −1 left, +1 right (0 until set: no offset).
  float aimmultiplier = 0.0f;
  /// Sideways offset added to the aim-assist direction.
  float AutoAimOffset = 0.06f;

  // Operations -------------------------------------------------------------------------------------
  /// Request to leave cover (this frame).
  void leaveCover();
  /// Moves on to the next path spot; past the end: no target and StopMoving().
  void SetNextWaypoint();
  /// Cover shifts: stand at the left / right end of a tall cover.
  void ShiftCoverToLeft();
  void ShiftCoverToRight();
  /// Path mode on for the current path (`position` is not used).
  void MoveTo(Vector3 position);
  /// Flips path mode.
  void StopMove() { moveToTarget = !moveToTarget; }
  void ShiftAimToLeft() { aimmultiplier = -1.0f; }
  void ShiftAimToRight() { aimmultiplier = 1.0f; }
  void setAimOffset(float val) { AutoAimOffset = val; }
  /// 0 or less: unequip; n: equip inventory weapon n (1-based), unequip beyond the inventory.
  void inputWeapon(int32_t index);
  /// Zooms now and fires `fireDelay` seconds later while still zooming.
  void StartZoomAndDelayedFire();
  /// Ends aim and fire at once (and any pending delayed fire).
  void StopZoomAndFire();
  /// Zero movement, path mode off, and the scripted advance told of the arrival.
  void StopMoving();
  /// A roll toward the local direction as seen from the camera (nothing for a blocked direction).
  void roll(Vector3 local);
  /// The local direction (x right, z forward as seen from the camera) in the world, with the
  /// obstacle intensities applied outside cover.
  Vector3 getMovementDirection(Vector3 local);

  /// The camera in use (the override, else the main camera's), or null.
  kit::ThirdPersonCamera* Camera();
  /// Horizontal angle from the character to the controller's aim target, degrees.
  float aimAngle() const;
  /// 1-based inventory position of the equipped weapon, 0 for none.
  int currentWeapon() const;

  /// Aim assistance may steer: no look input, a target, no drag (or a forced shift), no path walk.
  bool NoInput();
  /// The aim-assist target is an `AimTarget` whose movement controller may be followed.
  bool HasTargetAndfollowwhileMoving();

  kit::CharacterMotor* motor() const { return motor_.get(); }
  kit::ThirdPersonController* controller() const { return controller_.get(); }

  void Awake() override;
  void Update() override;

  // The per-frame sub-steps, in order.
  virtual void UpdateCamera();
  virtual void UpdateTarget();
  virtual void UpdateCustomActions();
  virtual void UpdateMovement();
  virtual void UpdateWeapons();
  virtual void UpdateReload();
  virtual void UpdateRolling();
  virtual void UpdateAttack();
  virtual void UpdateGrenade();
  virtual void UpdateCrouching();
  virtual void UpdateClimbing();
  virtual void UpdateCover();
  virtual void UpdateJumping();

 private:
  Routine DelayedFire(float delay);
  Vector3 AxisVector() const;
  void RollButton(const char* button, float& window, float angleOffset, Vector3 local);

  Ref<kit::CharacterMotor> motor_;
  Ref<kit::ThirdPersonController> controller_;
  Ref<kit::CharacterInventory> inventory_;
  Ref<GameObject> lastMainCamera_;
  Ref<kit::ThirdPersonCamera> mainCamera_;
  RoutineHandle delayedFire_;
};

}  // namespace redoubt
