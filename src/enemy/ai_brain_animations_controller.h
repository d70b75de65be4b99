#pragma once
// AIBrainAnimationsController: turns the state of a waypoint-AI enemy into animator parameters —
// posture and locomotion bools, the weight of the weapon's upper-body shooting layer, the aim weight
// of the spine solver, the left-hand grip, the reload and the death. It decides nothing: the brain,
// the fire controller and the locomotion controller call it.
//
// Animator layers by index: 1 rifle shooting, 2 pistol and sniper shooting, 3 patrol (faded by the
// patrol component), 4 death, 5 shotgun shooting. Parameters: the bools named by the fields below,
// the directional bools named after `locomotionStates`, "CoverAim", the trigger "Reload" and the
// death triggers "Died1" … "Died5" (content/animators/enemy_*.json).
//
// Lives on the enemy's root object, next to its Animator (the grip is set in the animator's IK pass).

#include <string>
#include <vector>

#include "enemy/ai_enums.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace redoubt {

class PlayerMovementController;
class AIBrain;
class WaypointWalker;
class AimIK;
class AimController;

class AIBrainAnimationsController : public Component {
 public:
  /// Layer indices of the enemy animator.
  static constexpr int RifleShootingLayer = 1;
  static constexpr int HandgunShootingLayer = 2;
  static constexpr int PatrolLayer = 3;
  static constexpr int DeathLayer = 4;
  static constexpr int ShotGunShootingLayer = 5;
  /// Death animation variants: "Died1" … "Died5".
  static constexpr int DeathVariants = 5;

  /// The enemy's animator (found when created when not set).
  Ref<Animator> brainAnimationsController;
  /// Locomotion controller and brain of the same object (found when created).
  Ref<PlayerMovementController> playerMoveController;
  Ref<AIBrain> AIBrainController;
  /// The patrol component (scene-set; the object's own when not set).
  Ref<WaypointWalker> wayPointWalker;
  /// The directional locomotion bools: MoveBackward, MoveForward, StrafeLeft, StrafeRight.
  std::vector<AnimationStates> locomotionStates;
  /// Left-hand grip on the weapon (the level sets it at spawn).
  bool UseIk = false;
  /// Play the reload animation (else only the idle aiming pose).
  bool playReloadAnimation = false;

  // Bool parameter names -------------------------------------------------------------------------
  std::string Idle = "Idle";
  std::string Crouching = "Crouching";
  std::string LowCover = "LowCover";
  std::string Sprint = "Sprint";
  std::string OnLocomotion = "OnLocomotion";
  std::string WalkForward = "WalkForward";
  std::string Firing = "Firing";
  std::string FiringIdle = "FiringIdle";

  /// Left-hand grip targets per weapon (a sniper has none).
  Ref<Transform> LeftHandIKPistol;
  Ref<Transform> LeftHandIKRifle;
  Ref<Transform> LeftHandIKShotGun;

  /// The running SmoothLayerTransition, if any.
  RoutineHandle smoothLayerTransitionRoutine;

  // Postures -------------------------------------------------------------------------------------
  /// "Sprint" (sprinting) or "WalkForward" (walking) on; "Idle", "Crouching", "LowCover" off. A
  /// "Sprint" set earlier stays on until a posture call clears it.
  void PlayerMove(bool isSprint);
  /// Standing ("Idle" on, "Crouching" off) or crouching (the reverse); "Sprint" and "LowCover" off.
  void PlayIsIdle(bool isStanding);
  void PlayCrouching();
  void PlayWalkForward();
  void StopCrouching();
  /// The cover pose: "LowCover" on; "Firing", "Sprint", "OnLocomotion", "Crouching", "Idle" off;
  /// shooting layers 1 and 2 at weight 0.
  void TakeCover();
  /// Each directional bool on exactly when it is `locomotionState`; a match also clears "LowCover";
  /// "OnLocomotion" tells whether one matched.
  void OpenLocomotionState(AnimationStates locomotionState);

  // Shooting -------------------------------------------------------------------------------------
  /// Fades the weapon's upper-body layer (1 rifle, 5 shotgun, 2 otherwise) to 1 (firing) or 0 over
  /// 0.25 s; "Firing" / "FiringIdle" follow. A new fade replaces a running one.
  void PlayFiring(bool isFiring);
  /// "Firing" and "FiringIdle" off, layers 1 and 2 at weight 0 at once (a running fade is stopped).
  void DisableShootingLayer();
  /// Layer 1 weight = `weight` clamped to 0..1.
  void SetWeightShootingLayer(float weight);
  /// Layer 1 weight = `weight` (0 or 1).
  void EnableShootingLayerWeight(float weight);
  /// Tweens the aim weight from the solver's current position weight to `targetWeight` (0..1) over
  /// `duration` seconds (scaled), writing each step to the aim controller (when there is one) and
  /// the solver. A target of exactly 0 clears "CoverAim" at once. A new call replaces a running one.
  void AdjustSpineIK(float targetWeight, float duration);
  /// A reload starts: with `playReloadAnimation` the grip goes off, the upper-body layer fades to 1
  /// and "Reload" is triggered; otherwise "FiringIdle" goes on. "Firing" goes off in both cases.
  void PlayReloadAnimaiton();
  /// Sets UseIk.
  void usik(bool val);

  // Death ----------------------------------------------------------------------------------------
  /// Removes the patrol component and the navigation agent, disables the aim controller and solver,
  /// death layer 4 to weight 1 and layers 1 and 2 to 0, triggers "Died" + a uniform 1..5, root motion on.
  void PlayerDied();

  /// Raises (`isImportant`) or lowers the layer's weight by frame time ÷ `shiftTime` each frame
  /// until it passes 1 (or 0), then clears `smoothLayerTransitionRoutine`. A `shiftTime` at or
  /// below 0 sets the end weight at once.
  Routine SmoothLayerTransition(int layer, bool isImportant, float shiftTime);

  /// The weapon's upper-body layer index (from the locomotion controller's weapon; rifle without one).
  int UpperBodyLayer() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  void SetBool(const std::string& name, bool value);
  void FadeUpperBody(float target);
  TweenHandle upperBodyFade_;
  TweenHandle spineFade_;
  Ref<AimIK> aimSolver_;
  Ref<AimController> aimController_;
  ListenerId reloadListener_ = 0;
  Ref<AIBrain> subscribedBrain_;
};

}  // namespace redoubt
