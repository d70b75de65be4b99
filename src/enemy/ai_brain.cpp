/*
 * Runs an enemy's weapon decisions as a per-frame switch on currentState, closed by one rule that
 * derives the next state from getEngaged. Shooting is handed to the fire controller, which works
 * through its bursts by itself and reports back through UpdateCurrentStateOnExitAttack. Reload
 * progress lives in isReloading and currentReloadTime, and other components follow along through
 * the events. Start and the delayed GetFireBrain supply the references; Update copes while one is
 * still null.
 */
#include "enemy/ai_brain.h"

#include "enemy/ai_brain_animations_controller.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/player_movement_controller.h"

namespace redoubt {

void AIBrain::Start() {
  currentState = initialState;
  if (!AIBrainsAnimationsController) AIBrainsAnimationsController = GetComponent<AIBrainAnimationsController>();
  if (!playerMotor) playerMotor = GetComponent<PlayerMovementController>();
  // The weapon may be equipped under the enemy during its first frame; look a second later.
  Invoke("GetFireBrain", 1.0f);
}

void AIBrain::GetFireBrain() { shootingController = GetComponentInChildren<AIFireBrain>(); }

void AIBrain::OnPlayerDeath() {
  // A second death report (a ragdoll hit, a scene event) must not replay the death.
  if (!isPlayerActive) return;
  isPlayerActive = false;
  OnPlayerDied.Raise();
}

void AIBrain::UpdateCurrentStateOnExitAttack() {
  // The size is an excluded upper bound: three entries give index 0, 1 or 2. An empty list has no
  // valid index.
  currentState = onFreExitStates.empty()
                     ? AIStates::FiringIdle
                     : onFreExitStates[static_cast<size_t>(Random::Range(0, static_cast<int>(onFreExitStates.size())))];
  // Left set, it would turn a picked FiringIdle back into Firing at the end of the next Update.
  getEngaged = false;
}

void AIBrain::Update() {
  if (!isPlayerActive) {
    if (AIBrainAnimationsController* anim = AIBrainsAnimationsController.get()) anim->DisableShootingLayer();
    return;
  }
  PlayerMovementController* motor = playerMotor.get();
  switch (currentState) {
    case AIStates::Firing: {
      isReloading = false;
      AIFireBrain* fire = shootingController.get();
      // isFiringNow stays set while a sequence runs, so a long stay in Firing starts one sequence,
      // not one per frame.
      if (fire && !fire->isFiringNow) {
        fire->StartFiring();
        // The enemy stops turning along its path once it fires; nothing turns it back on.
        if (motor) motor->canLookSteeringTarget = false;
      }
      currentReloadTime = 0.0f;
      OnEngagedEvents.Raise();
      break;
    }
    case AIStates::FiringIdle:
      currentReloadTime = 0.0f;
      isReloading = false;
      break;
    case AIStates::Reloading: {
      // Without a locomotion controller there is no place that allows a reload.
      if (!motor || motor->isInCover) {
        isReloading = false;
      } else if (motor->canReload) {
        // The starting frame only resets the clock. With a reloadTime of 1 s and frames of 0.25 s,
        // the next four frames count up to 1.0 and the one after them ends the reload.
        if (!isReloading) {
          isReloading = true;
          getEngaged = false;
          currentReloadTime = 0.0f;
          OnReloadEndEvents.Raise();
        } else {
          const AIFireBrain* fire = shootingController.get();
          const float reloadTime = fire ? fire->reloadTime : DefaultReloadTime;
          if (currentReloadTime < reloadTime) {
            currentReloadTime += Time::deltaTime();
          } else {
            isReloading = false;
            getEngaged = true;
          }
        }
      }
      break;
    }
    case AIStates::Died:
    default:
      break;
  }
  // A running reload holds its state. A Reloading state that could not start, in cover or with
  // canReload clear, is left again in the same frame.
  if (!isReloading) currentState = getEngaged ? AIStates::Firing : AIStates::FiringIdle;
}

static const TypeRegistration<AIBrain> kAIBrain =
    Reflect<AIBrain>("AIBrain")
        .Field("initialState", &AIBrain::initialState)
        .Field("currentState", &AIBrain::currentState)
        .Field("currentReloadTime", &AIBrain::currentReloadTime)
        .Field("isReloading", &AIBrain::isReloading)
        .Field("getEngaged", &AIBrain::getEngaged)
        .Field("isPlayerActive", &AIBrain::isPlayerActive)
        .Field("isInCover", &AIBrain::isInCover)
        .Field("onFreExitStates", &AIBrain::onFreExitStates)
        .Field("potentialTarget", &AIBrain::potentialTarget)
        .Field("shootingController", &AIBrain::shootingController)
        .Field("AIBrainsAnimationsController", &AIBrain::AIBrainsAnimationsController)
        .Field("playerMotor", &AIBrain::playerMotor)
        .Method("OnPlayerDeath", &AIBrain::OnPlayerDeath)
        .Method("OnTakeCover", &AIBrain::OnTakeCover)
        .Method("OnExitCover", &AIBrain::OnExitCover)
        .Method("UpdateCurrentStateOnExitAttack", &AIBrain::UpdateCurrentStateOnExitAttack)
        .Method("GetFireBrain", &AIBrain::GetFireBrain);

}  // namespace redoubt
