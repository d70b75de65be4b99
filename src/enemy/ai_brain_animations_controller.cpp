/*
 * Pushes the posture, shooting, reload and death of one enemy onto its Animator. Awake gathers the
 * references and Start ties the reload pose to the brain's event; after that the methods act when
 * called. The two tweens are the state they share: upperBodyFade_ drives a shooting layer and
 * spineFade_ the aim weight. TakeCover, DisableShootingLayer and PlayerDied stop the layer fade
 * before they write weights, since its next step would overwrite them. Without an animator the
 * calls that need one do nothing.
 */
#include "enemy/ai_brain_animations_controller.h"

#include "enemy/ai_brain.h"
#include "enemy/player_movement_controller.h"
#include "enemy/waypoint_walker.h"
#include "platform/aim_ik.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/tween/engine_binding.h"

namespace redoubt {

namespace {
constexpr float kUpperBodyFadeSeconds = 0.25f;
// Death trigger names, built once: a death needs no text of its own.
const std::string kDeathTriggers[AIBrainAnimationsController::DeathVariants] = {"Died1", "Died2", "Died3", "Died4",
                                                                                "Died5"};
}  // namespace

void AIBrainAnimationsController::Awake() {
  // A reference that is already set is kept; only an empty one is looked up on this object.
  if (!brainAnimationsController) brainAnimationsController = GetComponent<Animator>();
  if (!playerMoveController) playerMoveController = GetComponent<PlayerMovementController>();
  if (!AIBrainController) AIBrainController = GetComponent<AIBrain>();
  if (!wayPointWalker) wayPointWalker = GetComponent<WaypointWalker>();
  // Assigned without a check, unlike the references above, so a list set earlier is replaced.
  // OpenLocomotionState switches exactly the bools named here.
  locomotionStates = {AnimationStates::MoveBackward, AnimationStates::MoveForward, AnimationStates::StrafeLeft,
                      AnimationStates::StrafeRight};
  aimController_ = GetComponentInChildren<AimController>(true);
  aimSolver_ = GetComponentInChildren<AimIK>(true);
}

void AIBrainAnimationsController::Start() {
  if (AIBrain* brain = AIBrainController.get()) {
    // The callback holds a Ref and tests it when the event is raised, rather than relying on a raw
    // pointer to this component.
    Ref<AIBrainAnimationsController> self(this);
    reloadListener_ = brain->OnReloadEndEvents.Add([self] {
      if (self) self->PlayReloadAnimaiton();
    });
    // Kept apart from AIBrainController, a public field that may point elsewhere by the time
    // OnDestroy removes the listener.
    subscribedBrain_ = brain;
  }
}

void AIBrainAnimationsController::OnDestroy() {
  if (AIBrain* brain = subscribedBrain_.get()) brain->OnReloadEndEvents.Remove(reloadListener_);
  upperBodyFade_.Kill();
  spineFade_.Kill();
}

// The null check sits here so that the posture methods can set their bools without one.
void AIBrainAnimationsController::SetBool(const std::string& name, bool value) {
  if (Animator* a = brainAnimationsController.get()) a->SetBool(name, value);
}

void AIBrainAnimationsController::PlayerMove(bool isSprint) {
  SetBool(isSprint ? Sprint : WalkForward, true);
  SetBool(Idle, false);
  SetBool(Crouching, false);
  SetBool(LowCover, false);
}

void AIBrainAnimationsController::PlayIsIdle(bool isStanding) {
  SetBool(Sprint, false);
  SetBool(Idle, isStanding);
  SetBool(Crouching, !isStanding);
  SetBool(LowCover, false);
}

// Goes further than PlayIsIdle(false), which also crouches but leaves "WalkForward" and
// "OnLocomotion" as they were.
void AIBrainAnimationsController::PlayCrouching() {
  SetBool(Sprint, false);
  SetBool(WalkForward, false);
  SetBool(Idle, false);
  SetBool(OnLocomotion, false);
  SetBool(Crouching, true);
  SetBool(LowCover, false);
}

// Unlike PlayerMove(false), this clears "Sprint" but does not touch "Idle", "Crouching" or
// "LowCover".
void AIBrainAnimationsController::PlayWalkForward() {
  SetBool(Sprint, false);
  SetBool(WalkForward, true);
}

void AIBrainAnimationsController::StopCrouching() { SetBool(Crouching, false); }

void AIBrainAnimationsController::TakeCover() {
  SetBool(Firing, false);
  SetBool(Sprint, false);
  SetBool(LowCover, true);
  // A fade still running would lift the layers back up behind the cover pose.
  upperBodyFade_.Kill();
  if (Animator* a = brainAnimationsController.get()) {
    a->SetLayerWeight(RifleShootingLayer, 0.0f);
    a->SetLayerWeight(HandgunShootingLayer, 0.0f);
  }
  SetBool(OnLocomotion, false);
  SetBool(Crouching, false);
  SetBool(Idle, false);
}

// Passing MoveForward turns that bool on, the other three directional bools off, "LowCover" off
// and "OnLocomotion" on. Passing a state outside the list, such as Idle, turns the directional
// bools and "OnLocomotion" off and leaves "LowCover" alone.
void AIBrainAnimationsController::OpenLocomotionState(AnimationStates locomotionState) {
  bool matched = false;
  for (AnimationStates s : locomotionStates) {
    const bool on = s == locomotionState;
    SetBool(NameOf(s), on);
    matched = matched || on;
  }
  if (matched) SetBool(LowCover, false);
  SetBool(OnLocomotion, matched);
}

int AIBrainAnimationsController::UpperBodyLayer() const {
  const PlayerMovementController* pmc = playerMoveController.get();
  const WeaponType weapon = pmc ? pmc->WeaponType_Player : WeaponType::Rifle;
  switch (weapon) {
    case WeaponType::Rifle: return RifleShootingLayer;
    case WeaponType::ShotGun: return ShotGunShootingLayer;
    // Pistol and Sniper share the handgun layer.
    default: return HandgunShootingLayer;
  }
}

void AIBrainAnimationsController::FadeUpperBody(float target) {
  Animator* a = brainAnimationsController.get();
  if (!a) return;
  // Two fades on one layer would fight until the older one ends; the newer request wins.
  upperBodyFade_.Kill();
  Ref<Animator> animator(a);
  // Chosen once and captured by value, so a fade finishes on the layer it began with even if the
  // weapon changes meanwhile.
  const int layer = UpperBodyLayer();
  // The start value is the layer's present weight, so a reversed fade does not jump: stopped at
  // 0.6 on the way up, the next one goes from 0.6 down to 0 over the full 0.25 s.
  upperBodyFade_ = Tweens::To([animator, layer] { return animator ? animator->GetLayerWeight(layer) : 0.0f; },
                              [animator, layer](float w) {
                                if (animator) animator->SetLayerWeight(layer, w);
                              },
                              target, kUpperBodyFadeSeconds);
  Tweens::LinkTo(upperBodyFade_, a);
}

// The two bools are written as opposites, so a call leaves exactly one of them on.
// PlayFiring(false) is therefore the lowered, waiting pose and not a full reset;
// DisableShootingLayer turns both off.
void AIBrainAnimationsController::PlayFiring(bool isFiring) {
  FadeUpperBody(isFiring ? 1.0f : 0.0f);
  SetBool(Firing, isFiring);
  SetBool(FiringIdle, !isFiring);
}

// AIBrain::Update calls this each frame once the enemy is dead, so it has to stay harmless when
// repeated. The fade is stopped before the weights are written because its next step would raise
// the layer again.
void AIBrainAnimationsController::DisableShootingLayer() {
  SetBool(Firing, false);
  SetBool(FiringIdle, false);
  upperBodyFade_.Kill();
  if (Animator* a = brainAnimationsController.get()) {
    a->SetLayerWeight(RifleShootingLayer, 0.0f);
    a->SetLayerWeight(HandgunShootingLayer, 0.0f);
  }
}

void AIBrainAnimationsController::SetWeightShootingLayer(float weight) {
  // A weight of 1.4 is written as 1 and -0.2 as 0; EnableShootingLayerWeight passes its value on
  // unclamped.
  if (Animator* a = brainAnimationsController.get()) a->SetLayerWeight(RifleShootingLayer, Mathf::Clamp01(weight));
}

void AIBrainAnimationsController::EnableShootingLayerWeight(float weight) {
  if (Animator* a = brainAnimationsController.get()) a->SetLayerWeight(RifleShootingLayer, weight);
}

void AIBrainAnimationsController::AdjustSpineIK(float targetWeight, float duration) {
  // Placed before the solver check so that the bool is cleared on an enemy without an AimIK too.
  // The exact comparison works because BurstSequences passes a literal 0 when it lowers the aim.
  if (targetWeight == 0.0f) SetBool("CoverAim", false);
  AimIK* solver = aimSolver_.get();
  if (!solver) return;
  spineFade_.Kill();
  Ref<AimIK> s(solver);
  Ref<AimController> c = aimController_;
  // The solver supplies the starting weight, so a replaced fade goes on from where it was stopped.
  spineFade_ = Tweens::To([s] { return s ? s->solver.GetIKPositionWeight() : 0.0f; },
                          [s, c](float w) {
                            // Controller and solver receive the same clamped value in one step,
                            // which keeps their weights equal.
                            const float v = Mathf::Clamp01(w);
                            if (c) c->weight = v;
                            if (s) s->solver.SetIKPositionWeight(v);
                          },
                          targetWeight, duration);
  Tweens::LinkTo(spineFade_, solver);
}

void AIBrainAnimationsController::PlayReloadAnimaiton() {
  if (playReloadAnimation) {
    // Otherwise OnAnimatorIK would go on pulling the left hand to the weapon during the reload.
    // The grip stays off until UseIk is set again, for example through usik.
    UseIk = false;
    FadeUpperBody(1.0f);
    if (Animator* a = brainAnimationsController.get()) a->SetTrigger("Reload");
  } else {
    SetBool(FiringIdle, true);
  }
  SetBool(Firing, false);
}

void AIBrainAnimationsController::usik(bool val) { UseIk = val; }

void AIBrainAnimationsController::PlayerDied() {
  WaypointWalker* walker = wayPointWalker ? wayPointWalker.get() : GetComponent<WaypointWalker>();
  if (walker) Object::Destroy(walker);
  if (auto* agent = GetComponent<NavMeshAgent>()) Object::Destroy(agent);
  if (AimController* c = aimController_.get()) c->SetEnabled(false);
  if (AimIK* s = aimSolver_.get()) s->SetEnabled(false);
  // Both fades stop before the weights below are written; a leftover step could lift a shooting
  // layer again over the death pose.
  spineFade_.Kill();
  upperBodyFade_.Kill();
  if (Animator* a = brainAnimationsController.get()) {
    a->SetLayerWeight(DeathLayer, 1.0f);
    a->SetLayerWeight(RifleShootingLayer, 0.0f);
    a->SetLayerWeight(HandgunShootingLayer, 0.0f);
    // The draw runs from 1 to 5 and is shifted to an array index: a draw of 3 reads entry 2,
    // "Died3".
    a->SetTrigger(kDeathTriggers[Random::Range(1, DeathVariants + 1) - 1]);
    a->applyRootMotion = true;
  }
}

Routine AIBrainAnimationsController::SmoothLayerTransition(int layer, bool isImportant, float shiftTime) {
  Animator* a = brainAnimationsController.get();
  if (!a) co_return;
  Ref<Animator> animator(a);
  // Written as a negated comparison because NaN fails every ordering test and so lands in this
  // branch as well.
  if (!(shiftTime > 0.0f)) {
    // A zero, negative or NaN time would never pass the end; take it at once instead.
    animator->SetLayerWeight(layer, isImportant ? 1.0f : 0.0f);
    smoothLayerTransitionRoutine = {};
    co_return;
  }
  // Read once and then tracked here, so a weight written by someone else during the transition is
  // overwritten in the next frame.
  float w = animator->GetLayerWeight(layer);
  // The animator is tested again after each wait, since it can be destroyed between two frames.
  while (animator && (isImportant ? w <= 1.0f : w >= 0.0f)) {
    // With a shiftTime of 0.5 s, a frame of 0.1 s moves the weight by 0.2, up or down.
    w += (isImportant ? 1.0f : -1.0f) * Time::deltaTime() / shiftTime;
    animator->SetLayerWeight(layer, w);
    co_await NextFrame();
  }
  smoothLayerTransitionRoutine = {};
}

// Holds the left hand on the weapon by setting the animator's IK goal. The layer index is ignored,
// so a call for any layer sets the same goal.
void AIBrainAnimationsController::OnAnimatorIK(int /*layerIndex*/) {
  if (!UseIk) return;
  const PlayerMovementController* pmc = playerMoveController.get();
  const WeaponType weapon = pmc ? pmc->WeaponType_Player : WeaponType::Rifle;
  const WaypointWalker* walker = wayPointWalker.get();
  // A pistol gets no grip while the patrol component is enabled; a rifle or shotgun keeps it on
  // patrol too.
  if (walker && walker->enabled() && weapon == WeaponType::Pistol) return;
  Transform* target = nullptr;
  switch (weapon) {
    case WeaponType::Pistol: target = LeftHandIKPistol.get(); break;
    case WeaponType::Rifle: target = LeftHandIKRifle.get(); break;
    case WeaponType::ShotGun: target = LeftHandIKShotGun.get(); break;
    case WeaponType::Sniper: break;
  }
  Animator* a = brainAnimationsController.get();
  // A sniper leaves the target null and ends here, as does a weapon whose grip target was not set.
  if (!target || !a) return;
  a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
  a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
  // Read afresh on each call so that the hand follows the target as the weapon moves.
  a->SetIKPosition(AvatarIKGoal::LeftHand, target->position());
  a->SetIKRotation(AvatarIKGoal::LeftHand, target->rotation());
}

// Methods listed here can be reached by name. AdjustSpineIK, SmoothLayerTransition and
// UpperBodyLayer are not listed and are for C++ callers.
static const TypeRegistration<AIBrainAnimationsController> kAIBrainAnimationsController =
    Reflect<AIBrainAnimationsController>("AIBrainAnimationsController")
        .Field("brainAnimationsController", &AIBrainAnimationsController::brainAnimationsController)
        .Field("playerMoveController", &AIBrainAnimationsController::playerMoveController)
        .Field("AIBrainController", &AIBrainAnimationsController::AIBrainController)
        .Field("wayPointWalker", &AIBrainAnimationsController::wayPointWalker)
        .Field("locomotionStates", &AIBrainAnimationsController::locomotionStates)
        .Field("UseIk", &AIBrainAnimationsController::UseIk)
        .Field("playReloadAnimation", &AIBrainAnimationsController::playReloadAnimation)
        .Field("Idle", &AIBrainAnimationsController::Idle)
        .Field("Crouching", &AIBrainAnimationsController::Crouching)
        .Field("LowCover", &AIBrainAnimationsController::LowCover)
        .Field("Sprint", &AIBrainAnimationsController::Sprint)
        .Field("OnLocomotion", &AIBrainAnimationsController::OnLocomotion)
        .Field("WalkForward", &AIBrainAnimationsController::WalkForward)
        .Field("Firing", &AIBrainAnimationsController::Firing)
        .Field("FiringIdle", &AIBrainAnimationsController::FiringIdle)
        .Field("LeftHandIKPistol", &AIBrainAnimationsController::LeftHandIKPistol)
        .Field("LeftHandIKRifle", &AIBrainAnimationsController::LeftHandIKRifle)
        .Field("LeftHandIKShotGun", &AIBrainAnimationsController::LeftHandIKShotGun)
        .Method("PlayerMove", &AIBrainAnimationsController::PlayerMove)
        .Method("PlayIsIdle", &AIBrainAnimationsController::PlayIsIdle)
        .Method("PlayCrouching", &AIBrainAnimationsController::PlayCrouching)
        .Method("PlayWalkForward", &AIBrainAnimationsController::PlayWalkForward)
        .Method("StopCrouching", &AIBrainAnimationsController::StopCrouching)
        .Method("TakeCover", &AIBrainAnimationsController::TakeCover)
        .Method("OpenLocomotionState", &AIBrainAnimationsController::OpenLocomotionState)
        .Method("PlayFiring", &AIBrainAnimationsController::PlayFiring)
        .Method("DisableShootingLayer", &AIBrainAnimationsController::DisableShootingLayer)
        .Method("SetWeightShootingLayer", &AIBrainAnimationsController::SetWeightShootingLayer)
        .Method("EnableShootingLayerWeight", &AIBrainAnimationsController::EnableShootingLayerWeight)
        .Method("PlayReloadAnimaiton", &AIBrainAnimationsController::PlayReloadAnimaiton)
        .Method("usik", &AIBrainAnimationsController::usik)
        .Method("PlayerDied", &AIBrainAnimationsController::PlayerDied);

}  // namespace redoubt
