/*
 * Runs one enemy as a state machine stepped by Update: a trip to a spot, a posture or cover stay
 * there, then a randomly drawn next state. Start finds the components, takes the first spot and
 * subscribes to the brain and, if asked, to the player's shots; OnDestroy undoes those
 * subscriptions. State changes go through DelayedStateShift, which may take a new spot through
 * RegisterNewSpot and so set the next destination. IsWaypoinReached is the hinge of a trip: it
 * writes isMoving, which the standing states, the locomotion choice and the reload reaction all
 * read. In low cover, short tweens settle the enemy onto its spot while a timer runs down the
 * stay.
 */
#include "enemy/player_movement_controller.h"

#include <cmath>

#include "enemy/ai_brain.h"
#include "enemy/ai_brain_animations_controller.h"
#include "enemy/ai_waypoints_manager.h"
#include "enemy/character_health.h"
#include "enemy/player_actions.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/tween/engine_binding.h"

namespace redoubt {

namespace {
constexpr float kCoverRotateSeconds = 0.5f;
constexpr float kCoverMoveSeconds = 0.2f;
constexpr float kFollowAfterArrivalSeconds = 1.0f;
constexpr float kStandaloneEndSeconds = 0.5f;
// Applies only to a randomly drawn Move that follows a Move request; the overload that is given a
// state passes a wait of 0.
constexpr float kShiftAfterMoveSeconds = 1.0f;
// Farthest an enemy in cover is pulled onto its spot, metres (horizontally). The pull settles an
// enemy that arrived within its stopping distance; one told to take cover anywhere else (stopped
// on its way by its alert, say) would slide straight across the level, through covers and walls:
// it walks to its spot instead.
constexpr float kCoverPullReach = 1.0f;

// Height is left out, so a spot whose origin sits above or below the enemy's still counts as near.
// An offset of 3 m in x and 4 m in z gives 5, whatever the y values are.
float HorizontalDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// Start ----------------------------------------------------------------------------------------------

void PlayerMovementController::Start() {
  if (!AIBrainsController) AIBrainsController = GetComponent<AIBrain>();
  if (!AIBrainsAnimationsController) AIBrainsAnimationsController = GetComponent<AIBrainAnimationsController>();

  // Switches models both ways, so it does not matter which ones were active before. Entries
  // without a model are skipped.
  for (const WeaponsConfigsNpcs& config : NpcWeaponConfigs)
    if (GameObject* model = config.Model.get()) model->SetActive(config.weaponType == WeaponType_Player);

  if (!linerenderPath) linerenderPath = GetComponent<LineRenderer>();
  if (LineRenderer* line = linerenderPath.get()) {
    line->startWidth = 0.1f;
    line->endWidth = 0.1f;
    line->SetPositionCount(0);
  }

  // currentMoveState defaults to Move, so the first Update that is not held back by patrol mode
  // starts the trip to toMovePoint.
  if (TargetSpot* spot = initialPoint.get()) {
    toMovePoint = spot->transform()->position();
    RegisterNewSpot(spot);
  } else {
    // No spot given: the enemy's trip ends where it stands.
    toMovePoint = transform()->position();
  }

  canLookSteeringTarget = true;
  if (!navmeshAgent) navmeshAgent = GetComponent<NavMeshAgent>();

  // Both listeners are added together and the brain is remembered in subscribedBrain_. OnDestroy
  // then removes them from that same brain, even if AIBrainsController has been pointed elsewhere
  // since.
  if (AIBrain* brain = AIBrainsController.get()) {
    Ref<PlayerMovementController> self(this);
    reloadListener_ = brain->OnReloadEndEvents.Add([self] {
      if (self) self->SetUpNewMoveState();
    });
    diedListener_ = brain->OnPlayerDied.Add([self] {
      if (self) self->OnPlayerDeath();
    });
    subscribedBrain_ = brain;
  }

  ResetCoverValues();
  // The weapon type's name doubles as the name of a bool parameter, so the animator needs one
  // spelt like it.
  if (Animator* a = BodyAnimator()) a->SetBool(NameOf(WeaponType_Player), true);

  // IsStandalone makes Update return at once, which leaves the movement to the walker.
  if (DefaultStandalone) {
    IsStandalone = true;
    if (WaypointWalker* walker = WanderComponent.get()) walker->SetEnabled(true);
  }
  // Without this flag nothing here listens for shots, and a patrolling enemy goes on until
  // DisableStandalone is called on it directly.
  if (attackPlayerOnFire) {
    Ref<PlayerMovementController> self(this);
    firedListener_ = PlayerActions::OnPlayerFired.Add([self] {
      if (self) self->ActivePlayerOnPlayerFire();
    });
  }
}

void PlayerMovementController::OnDestroy() {
  // The fired event is static: it outlives every enemy.
  if (firedListener_) PlayerActions::OnPlayerFired.Remove(firedListener_);
  firedListener_ = 0;
  // The two ids are valid only for this brain; if none was found in Start, there is nothing to
  // remove.
  if (AIBrain* brain = subscribedBrain_.get()) {
    brain->OnReloadEndEvents.Remove(reloadListener_);
    brain->OnPlayerDied.Remove(diedListener_);
  }
  alignRotation_.Kill();
  alignPosition_.Kill();
}

// Prefers the animator named by the animations controller and falls back to one on this object.
// The result can be null, so callers test it.
Animator* PlayerMovementController::BodyAnimator() const {
  if (const AIBrainAnimationsController* anim = AIBrainsAnimationsController.get())
    if (Animator* a = anim->brainAnimationsController.get()) return a;
  return GetComponent<Animator>();
}

// Move and StayIdle do not call this, so during them the brain keeps the value left by the state
// before.
void PlayerMovementController::EngageBrain(bool engaged) {
  if (AIBrain* brain = AIBrainsController.get()) brain->getEngaged = engaged;
}

// Every frame ----------------------------------------------------------------------------------------

void PlayerMovementController::Update() {
  // Runs the current state first, then the speed, the locomotion animation and the cover pull. The
  // later steps read what the state has just written, such as isMoving and a changed
  // currentMoveState.
  if (!isPlayerActive || IsStandalone) return;
  AIBrainAnimationsController* anim = AIBrainsAnimationsController.get();
  NavMeshAgent* agent = navmeshAgent.get();

  switch (currentMoveState) {
    case playerMoveState::Move: {
      if (anim) anim->PlayerMove(isSprinting);
      if (agent) {
        agent->SetDestination(toMovePoint);
        // The agent reports its new destination only once the path is planned (after its step);
        // until then it answers the old one, which the enemy has already reached. The destination
        // just asked for is the one to test against.
        const Vector3 destination = toMovePoint;
        // The new state's own case runs from the next Update on, because the switch has already
        // chosen Move for this one.
        if (IsWaypoinReached(agent, destination)) currentMoveState = onReachState;
        // Set after the arrival test on purpose-free ground of order: the test only schedules the
        // clearing for 1 s later, so on the arrival frame this still leaves the flag true until
        // that wait ends.
        canfollow = true;
        // Passing false matters as much as true: the previous arrival left the agent stopped, and
        // this lets it walk again on a new trip.
        agent->SetIsStopped(IsWaypoinReached(agent, destination));
      } else {
        // Without an agent the enemy cannot walk: it counts as arrived where it stands.
        isMoving = false;
        currentMoveState = onReachState;
      }
      // Repeated through the trip so that cover is entered with its flags clear and a fresh stay
      // length.
      ResetCoverValues();
      canReload = true;
      break;
    }
    case playerMoveState::Idle: {
      // Returns rather than breaks, so the speed, locomotion and cover steps after the switch are
      // skipped too.
      if (isMoving) return;
      const TargetSpot* spot = initialPoint.get();
      // The spot's facing is applied only on the change into Idle, which is why this test comes
      // before the state is written. Later frames leave the rotation alone, so the enemy can be
      // turned while it stands.
      if (currentLocomotionState != AnimationStates::Idle && spot && spot->IsUseMyRotation)
        transform()->SetRotation(spot->transform()->rotation());
      currentLocomotionState = AnimationStates::Idle;
      if (anim) anim->PlayIsIdle(true);
      EngageBrain(true);
      canReload = true;
      ResetCoverValues();
      break;
    }
    case playerMoveState::Crouched:
      if (isMoving) return;
      currentLocomotionState = AnimationStates::Crouching;
      if (anim) anim->PlayIsIdle(false);
      EngageBrain(true);
      canReload = true;
      ResetCoverValues();
      break;
    // Leaves getEngaged, canReload and the cover values as the previous state set them, unlike
    // Idle and Crouched.
    case playerMoveState::StayIdle:
      if (isMoving) return;
      currentLocomotionState = AnimationStates::Idle;
      if (anim) anim->PlayIsIdle(true);
      break;
    case playerMoveState::LowCover: {
      if (const TargetSpot* own = currentSpot.get();
          own && HorizontalDistance(own->transform()->position(), transform()->position()) > kCoverPullReach) {
        // The cover is at its spot: a trip there first, which ends as every arrival does.
        toMovePoint = own->transform()->position();
        // The trip ends at the agent's stopping distance, so that distance must not exceed
        // kCoverPullReach. With 1.5 m, an enemy arriving 1.4 m away would be sent from LowCover
        // back to Move again and again.
        currentMoveState = playerMoveState::Move;
        break;
      }
      if (const TargetSpot* spot = initialPoint.get()) {
        if (Animator* a = BodyAnimator()) {
          // Left and right count only for high cover: IsHighCover false gives TakeCoverLow
          // whatever IsLeftCover says, while true with IsLeftCover true gives TakeCoverLeft.
          const char* side = !spot->IsHighCover ? "TakeCoverLow" : (spot->IsLeftCover ? "TakeCoverLeft" : "TakeCoverRight");
          a->SetBool(side, true);
        }
      }
      canReload = false;
      EngageBrain(false);
      currentLocomotionState = AnimationStates::Cover;
      if (anim) anim->TakeCover();
      // The first frame in cover only marks the entry; time is counted from the next one. With a
      // stay of 2 s and frames of 0.5 s, frames 2 to 5 add up to 2.0 and the stay ends on the
      // fifth.
      if (!hasCalculatingCoverConstrains) {
        hasCalculatingCoverConstrains = true;
        isInCover = true;
      } else if (!isCoverStayTimEnded) {
        currentCoverStayTime += Time::deltaTime();
        if (currentCoverStayTime >= coverStayTime) {
          isCoverStayTimEnded = true;
          currentCoverStayTime = 0.0f;
          if (possibleStatesOnExitCover.empty()) {
            // Nowhere to go from here: stay in cover for another stay.
            ResetCoverValues();
          } else {
            // The upper bound is exclusive, so three entries give an index of 0, 1 or 2. LowCover
            // stays current until the scheduled change takes effect.
            SetUpNewMoveState(possibleStatesOnExitCover[static_cast<size_t>(
                Random::Range(0, static_cast<int>(possibleStatesOnExitCover.size())))]);
          }
        }
      }
      break;
    }
  }

  // Written on each pass that gets this far, so a speed set on the agent from elsewhere does not
  // last; change sprintSpeed or walkSpeed instead.
  if (agent) agent->speed = isSprinting ? sprintSpeed : walkSpeed;
  if (isMoving) {
    const TargetSpot* spot = currentSpot.get();
    WherePointLies(spot ? spot->transform()->position() : toMovePoint);
  }
  // isSprinting stays true until DelayedStateShift applies a Move, so this call is skipped up to
  // then, although currentLocomotionState is still kept up to date.
  if (!isSprinting && anim) anim->OpenLocomotionState(currentLocomotionState);
  // Reads the state again because the switch may have changed it: an arrival with onReachState
  // LowCover starts the pull in the same frame, and a walk back to the spot prevents it.
  if (currentMoveState == playerMoveState::LowCover) {
    const Animator* a = BodyAnimator();
    if (!a || !a->GetBool("CoverAim")) AlighnPlayerNormalToCover();
  }
}

// Move-state changes ---------------------------------------------------------------------------------

void PlayerMovementController::SetUpNewMoveState(playerMoveState preferredMoveState) {
  // Does not look at isMoving, unlike the overload without arguments. previousState records the
  // request, even if death later keeps it from being applied.
  StartCoroutine(DelayedStateShift(preferredMoveState, 0.0f));
  previousState = preferredMoveState;
  ResetCoverValues();
}

void PlayerMovementController::SetUpNewMoveState() {
  // The empty check has to come before the draw, which would otherwise index into an empty list.
  if (isMoving || toShiftStates.empty()) return;
  const playerMoveState next =
      toShiftStates[static_cast<size_t>(Random::Range(0, static_cast<int>(toShiftStates.size())))];
  // previousState starts as Move, so a Move drawn first waits 1 s. After Idle, a drawn Move waits
  // 0 s, and another Move straight after it waits 1 s again.
  const float wait =
      next == playerMoveState::Move && previousState == playerMoveState::Move ? kShiftAfterMoveSeconds : 0.0f;
  StartCoroutine(DelayedStateShift(next, wait));
  previousState = next;
}

// Requests do not cancel one another: a Move waiting its 1 s still takes effect after an Idle that
// was requested and applied in the meantime.
Routine PlayerMovementController::DelayedStateShift(playerMoveState newState, float wait) {
  co_await WaitForSeconds{wait};
  // A change scheduled before the death must not move (or re-reserve for) a dead enemy.
  if (!isPlayerActive) co_return;
  currentMoveState = newState;
  if (newState == playerMoveState::Move) {
    // Without a manager there is no new spot to ask for; RegisterNewSpot gets null and the old
    // destination stands.
    AIWaypointsManager* manager = waypointManager.get();
    RegisterNewSpot(manager ? manager->GetAvailableSpot() : nullptr);
    isSprinting = false;
  }
}

void PlayerMovementController::RegisterNewSpot(TargetSpot* newSpot) {
  // With no free spot the enemy keeps (and stays reserved at) the one it has.
  if (!newSpot) return;
  toMovePoint = newSpot->transform()->position();
  AIWaypointsManager* manager = waypointManager.get();
  // The old spot is released before the new one is taken. Being given the spot it already holds
  // skips the release, so the reservation is not dropped in between.
  if (TargetSpot* old = currentSpot.get(); old && old != newSpot) {
    if (manager)
      manager->UnReserveSpot(old);
    else
      old->SetSpotReserved(false);
  }
  currentSpot = newSpot;
  if (manager)
    manager->ReserveSpot(newSpot);
  else
    newSpot->SetSpotReserved(true);
}

// Move, Idle and Crouched call this each time they run, so coverStayTime keeps changing outside
// cover; the last draw before entry is the one that counts. Bounds of 2 and 5 give 2, 3 or 4 s.
void PlayerMovementController::ResetCoverValues() {
  hasCalculatingCoverConstrains = false;
  isCoverRotationCompleted = false;
  isCoverStayTimEnded = false;
  isInCover = false;
  coverStayTime = static_cast<float>(Random::Range(minStayTime, maximumStayTime));
}

// Arrival and direction ------------------------------------------------------------------------------

bool PlayerMovementController::IsWaypoinReached(NavMeshAgent* agent, Vector3 destination) {
  // More than a test: it also draws the path, turns the enemy, writes isMoving and stops the agent
  // on arrival. Calling it from elsewhere therefore changes the state of the trip.
  if (!agent) return true;
  if (LineRenderer* line = linerenderPath.get(); line && agent->hasPath()) {
    agent->GetPathCorners(corners_);
    // Moves the start of the line to where the enemy is now, since the path's first corner can lie
    // behind it.
    if (!corners_.empty()) corners_[0] = transform()->position();
    line->SetPositions(corners_);
  }
  // The heading is set by LookAtSteeringTarget, and the agent's own turning would compete with it.
  agent->updateRotation = false;
  // Measured in full 3D, unlike the cover reach, so a height difference counts here. With a
  // stopping distance of 0.5, a gap of 0.4 is an arrival and 0.6 is not.
  const float d = Vector3::Distance(agent->transform()->position(), destination);
  const bool reached = d <= agent->stoppingDistance;
  if (!reached) {
    isMoving = true;
    LookAtSteeringTarget();
  } else {
    agent->SetIsStopped(true);
    isMoving = false;
    // Update can run this test twice in one frame; the handle keeps the second call from starting
    // another wait.
    if (!clearFollow_) clearFollow_ = StartCoroutine(ClearFollowLater());
  }
  return reached;
}

Routine PlayerMovementController::ClearFollowLater() {
  co_await WaitForSeconds{kFollowAfterArrivalSeconds};
  canfollow = false;
}

// Works in the enemy's local axes, so the result depends on its facing. A local point (3, 0.5, -1)
// has x as its larger horizontal axis and gives StrafeRight; (1, 4, 2) is mostly above and changes
// nothing. When x and z are equal in size, z decides.
void PlayerMovementController::WherePointLies(Vector3 point) {
  const Vector3 p = transform()->InverseTransformPoint(point);
  const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
  const bool alongX = ax > az;
  if (ay > (alongX ? ax : az)) return;  // above or below: the state stays
  if (alongX)
    currentLocomotionState = p.x > 0.0f ? AnimationStates::StrafeRight : AnimationStates::StrafeLeft;
  else
    currentLocomotionState = p.z > 0.0f ? AnimationStates::MoveForward : AnimationStates::MoveBackward;
}

void PlayerMovementController::LookAtSteeringTarget() {
  // With this flag off the enemy keeps its heading while it walks, and that is when the strafe and
  // backward animations come into play.
  if (!canLookSteeringTarget) return;
  const NavMeshAgent* agent = navmeshAgent.get();
  if (!agent) return;
  Vector3 d = agent->steeringTarget() - transform()->position();
  // Dropping the height keeps the enemy upright on slopes and stairs.
  d.y = 0.0f;
  // A direction of almost no length has no heading. The limit is on the squared length, so 1e-8
  // stands for 0.0001 m.
  if (d.sqrMagnitude() > 1e-8f) transform()->SetRotation(Quaternion::LookRotation(d));
}

// Patrol end -----------------------------------------------------------------------------------------

void PlayerMovementController::ActivePlayerOnPlayerFire() {
  // Without a spot to go to, the enemy keeps patrolling and keeps listening.
  if (!initialPoint) return;
  if (WaypointWalker* walker = WanderComponent.get()) walker->EnterIdleState();
  DisableStandalone();
  // When a shot leads here, the listener is removed from inside its own call, so the event has to
  // allow removal while it is being raised.
  if (firedListener_) PlayerActions::OnPlayerFired.Remove(firedListener_);
  firedListener_ = 0;
}

void PlayerMovementController::DisableStandalone() {
  if (GameObject* alert = PlayerAlert.get(); alert && !PlayerAlertShown) {
    alert->SetActive(true);
    PlayerAlertShown = true;
  }
  // The patrol ends now but IsStandalone is cleared only after the wait, so in between neither the
  // walker nor Update moves the enemy.
  if (WaypointWalker* walker = WanderComponent.get()) walker->SetEnabled(false);
  StartCoroutine(EndStandaloneLater());
}

Routine PlayerMovementController::EndStandaloneLater() {
  co_await WaitForSeconds{kStandaloneEndSeconds};
  IsStandalone = false;
}

void PlayerMovementController::ChangeStateToAttackPlayer() {
  if (!attackPlayerOnFire) return;
  currentMoveState = playerMoveState::Idle;
  // It attacks from where it is: a trip under way ends here. (Idle waits while the enemy moves, and
  // only a trip's arrival would tell it that it no longer does.)
  isMoving = false;
  if (NavMeshAgent* agent = navmeshAgent.get(); agent && agent->isOnNavMesh()) agent->Stop();
}

// Death, HUD, turning --------------------------------------------------------------------------------

void PlayerMovementController::OnPlayerDeath() {
  // Update and any DelayedStateShift still waiting check this flag, so neither acts on the enemy
  // after its death.
  isPlayerActive = false;
  isMoving = false;
  if (NavMeshAgent* agent = navmeshAgent.get(); agent && agent->isOnNavMesh()) agent->Stop();
  // The tweens run apart from Update, so clearing isPlayerActive would not stop them from sliding
  // the body.
  alignRotation_.Kill();
  alignPosition_.Kill();
  if (AIBrainAnimationsController* anim = AIBrainsAnimationsController.get()) anim->PlayerDied();
}

void PlayerMovementController::OnZoomedInOut(bool status) {
  const Character_Health* health = GetComponent<Character_Health>();
  // Once health is 0 a zoom change no longer touches the markers, so it cannot bring back what
  // DisableHud has hidden.
  if (!health || health->Health <= 0) return;
  if (GameObject* pivot = hudNavigationPivot.get()) pivot->SetActive(!status);
  if (GameObject* focus = playerFocusEffect.get()) focus->SetActive(status);
}

void PlayerMovementController::DisableHud() {
  if (GameObject* pivot = hudNavigationPivot.get()) pivot->SetActive(false);
  if (GameObject* focus = playerFocusEffect.get()) focus->SetActive(false);
}

void PlayerMovementController::AlighnPlayerNormalToCover() {
  const TargetSpot* spot = currentSpot.get();
  if (!spot) return;
  Transform* t = transform();
  if (HorizontalDistance(spot->transform()->position(), t->position()) > kCoverPullReach) return;
  // Called every frame while not aiming over the cover: each call restarts the pull from where the
  // enemy is now, instead of stacking tweens that fight over the transform.
  alignRotation_.Kill();
  alignPosition_.Kill();
  // Because the pull restarts on each call, the durations set how fast the remaining gap shrinks
  // rather than a fixed moment of arrival.
  alignRotation_ = Tweens::Rotate(t, spot->transform()->eulerAngles(), kCoverRotateSeconds);
  // The agent writes its own position to the transform after each step; the pull moves both.
  Ref<Transform> self(t);
  // The lambdas hold Refs, not this, and test them on each step because the tween is stepped
  // outside this class's methods.
  Ref<NavMeshAgent> agent = navmeshAgent;
  alignPosition_ = Tweens::To([self] { return self ? self->position() : Vector3(); },
                              [self, agent](Vector3 p) {
                                if (!self) return;
                                self->SetPosition(p);
                                if (agent) agent->SetNextPosition(p);
                              },
                              spot->transform()->position(), kCoverMoveSeconds);
  Tweens::LinkTo(alignPosition_, t);
}

void PlayerMovementController::SmoothRotate(Transform* target) {
  // The factor is a share of the remaining angle: at 0.02 s per frame it is 0.06, so each call
  // covers 6 % of what is left and the turn slows towards its end.
  if (!target) return;
  transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), target->rotation(), 3.0f * Time::deltaTime()));
}

void PlayerMovementController::RotateTowards(Transform* from, Transform* to) {
  if (!from || !to) return;
  // The height difference stays in, so from also tilts up or down towards to, unlike the flat turn
  // of LookAtSteeringTarget.
  const Vector3 d = to->position() - from->position();
  if (d.sqrMagnitude() < 1e-8f) return;
  from->SetRotation(
      Quaternion::Lerp(from->rotation(), Quaternion::LookRotation(d), RotationSpeed * Time::deltaTime()));
}

void PlayerMovementController::DestroyMe() { Object::Destroy(gameObject(), 2.0f); }

void PlayerMovementController::DestroyObject() { Object::Destroy(gameObject()); }

// Static objects in one source file are initialised from top to bottom, so this struct is
// registered before the controller that holds a list of it.
static const TypeRegistration<WeaponsConfigsNpcs> kWeaponsConfigsNpcs =
    Reflect<WeaponsConfigsNpcs>("WeaponsConfigsNpcs")
        .Field("weaponType", &WeaponsConfigsNpcs::weaponType)
        .Field("Model", &WeaponsConfigsNpcs::Model);

// The names are plain strings that the compiler does not compare with the members, so a renamed
// member needs its string looked at too. SetUpNewMoveState appears twice under one name, and the
// casts choose the overload.
static const TypeRegistration<PlayerMovementController> kPlayerMovementController =
    Reflect<PlayerMovementController>("PlayerMovementController")
        .Field("WeaponType_Player", &PlayerMovementController::WeaponType_Player)
        .Field("NpcWeaponConfigs", &PlayerMovementController::NpcWeaponConfigs)
        .Field("initialPoint", &PlayerMovementController::initialPoint)
        .Field("onReachState", &PlayerMovementController::onReachState)
        .Field("toShiftStates", &PlayerMovementController::toShiftStates)
        .Field("possibleStatesOnExitCover", &PlayerMovementController::possibleStatesOnExitCover)
        .Field("currentMoveState", &PlayerMovementController::currentMoveState)
        .Field("previousState", &PlayerMovementController::previousState)
        .Field("sprintSpeed", &PlayerMovementController::sprintSpeed)
        .Field("walkSpeed", &PlayerMovementController::walkSpeed)
        .Field("isSprinting", &PlayerMovementController::isSprinting)
        .Field("minStayTime", &PlayerMovementController::minStayTime)
        .Field("maximumStayTime", &PlayerMovementController::maximumStayTime)
        .Field("coverStayTime", &PlayerMovementController::coverStayTime)
        .Field("currentCoverStayTime", &PlayerMovementController::currentCoverStayTime)
        .Field("currentSpot", &PlayerMovementController::currentSpot)
        .Field("toMovePoint", &PlayerMovementController::toMovePoint)
        .Field("currentLocomotionState", &PlayerMovementController::currentLocomotionState)
        .Field("isMoving", &PlayerMovementController::isMoving)
        .Field("isInCover", &PlayerMovementController::isInCover)
        .Field("hasCalculatingCoverConstrains", &PlayerMovementController::hasCalculatingCoverConstrains)
        .Field("isCoverStayTimEnded", &PlayerMovementController::isCoverStayTimEnded)
        .Field("isCoverRotationCompleted", &PlayerMovementController::isCoverRotationCompleted)
        .Field("canReload", &PlayerMovementController::canReload)
        .Field("canLookSteeringTarget", &PlayerMovementController::canLookSteeringTarget)
        .Field("canfollow", &PlayerMovementController::canfollow)
        .Field("isPlayerActive", &PlayerMovementController::isPlayerActive)
        .Field("attackPlayerOnFire", &PlayerMovementController::attackPlayerOnFire)
        .Field("DefaultStandalone", &PlayerMovementController::DefaultStandalone)
        .Field("IsStandalone", &PlayerMovementController::IsStandalone)
        .Field("WanderComponent", &PlayerMovementController::WanderComponent)
        .Field("PlayerAlert", &PlayerMovementController::PlayerAlert)
        .Field("PlayerAlertShown", &PlayerMovementController::PlayerAlertShown)
        .Field("hudNavigationPivot", &PlayerMovementController::hudNavigationPivot)
        .Field("playerFocusEffect", &PlayerMovementController::playerFocusEffect)
        .Field("waypointManager", &PlayerMovementController::waypointManager)
        .Field("navmeshAgent", &PlayerMovementController::navmeshAgent)
        .Field("AIBrainsController", &PlayerMovementController::AIBrainsController)
        .Field("AIBrainsAnimationsController", &PlayerMovementController::AIBrainsAnimationsController)
        .Field("linerenderPath", &PlayerMovementController::linerenderPath)
        .Field("playerTransform", &PlayerMovementController::playerTransform)
        .Field("RotationSpeed", &PlayerMovementController::RotationSpeed)
        .Method("SetUpNewMoveState", static_cast<void (PlayerMovementController::*)(playerMoveState)>(
                                         &PlayerMovementController::SetUpNewMoveState))
        .Method("SetUpNewMoveState",
                static_cast<void (PlayerMovementController::*)()>(&PlayerMovementController::SetUpNewMoveState))
        .Method("ResetCoverValues", &PlayerMovementController::ResetCoverValues)
        .Method("ActivePlayerOnPlayerFire", &PlayerMovementController::ActivePlayerOnPlayerFire)
        .Method("DisableStandalone", &PlayerMovementController::DisableStandalone)
        .Method("ChangeStateToAttackPlayer", &PlayerMovementController::ChangeStateToAttackPlayer)
        .Method("OnPlayerDeath", &PlayerMovementController::OnPlayerDeath)
        .Method("OnZoomedInOut", &PlayerMovementController::OnZoomedInOut)
        .Method("DisableHud", &PlayerMovementController::DisableHud)
        .Method("AlighnPlayerNormalToCover", &PlayerMovementController::AlighnPlayerNormalToCover)
        .Method("LookAtSteeringTarget", &PlayerMovementController::LookAtSteeringTarget)
        .Method("DestroyMe", &PlayerMovementController::DestroyMe)
        .Method("DestroyObject", &PlayerMovementController::DestroyObject);

}  // namespace redoubt
