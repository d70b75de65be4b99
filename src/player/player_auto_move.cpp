/*
 * Carries out an advance by driving two other objects: the player's input, which gets the path,
 * the moves and the cover shifts, and the camera, which gets the angles, limits and lock. Moving,
 * arriving and setting limits each run a scene event through RunEvent, either at once or from a
 * routine after a delay. The static `instance` is shared by all advances, while
 * `cameraLimitRoutine` belongs to one advance and keeps its smooth limit changes from overlapping.
 */
#include "player/player_auto_move.h"

#include "player/detail/camera_limit_blend.h"
#include "player/session_link.h"
#include "player/third_person_input.h"

namespace redoubt {

void PlayerAutoMove::Awake() {
  if (!instance || useInstance) instance = this;
}

void PlayerAutoMove::OnDestroy() {
  // Clears the slot only if this advance holds it; otherwise destroying an old advance would take
  // the slot from a newer one.
  if (instance.get() == this) instance = nullptr;
}

void PlayerAutoMove::Start() { StartCoroutine(StartAfterWait()); }

Routine PlayerAutoMove::StartAfterWait() {
  co_await WaitForSeconds{startwait};
  // Tested after the wait, so `moveonstart` can still be changed during `startwait` seconds.
  if (!moveonstart) co_return;
  MoveToLocation();
  // Only the automatic start unlocks the camera; a direct call of MoveToLocation leaves the lock
  // as it is.
  if (kit::ThirdPersonCamera* cam = thirdPersonCamera.get()) cam->IsTransformLocked = false;
}

// An undelayed event runs inside this call, before the caller's next step; a delayed one runs
// after the caller has gone on.
void PlayerAutoMove::RunEvent(SceneEvent& event, bool delayed, float seconds) {
  if (delayed)
    InvokeAfterDelay(&event, seconds);
  else
    event.Invoke();
}

void PlayerAutoMove::MoveToLocation() {
  ThirdPersonInput* input = thirdpersoninput.get();
  if (!input) return;
  input->leaveCover();
  // Index and path are replaced before SetNextWaypoint, so the walk does not continue from the
  // state of an earlier advance.
  input->currentIndex = 0;
  input->pathWaypoints = pathWaypoints;
  input->SetNextWaypoint();
  RunEvent(OnMoveToLocation, useDelayMoveToLocation, delay);
  // The shifts below do not wait for the delay: with `delay` at 1 they are requested now and the
  // event follows a second later.
  if (ShiftCoverToLeftM) input->ShiftCoverToLeft();
  if (ShiftCoverToRightM) input->ShiftCoverToRight();
}

void PlayerAutoMove::ReachLocation() {
  // The hold is released before the event, so an undelayed listener already finds it gone. Unlike
  // MoveToLocation, this and the event also happen without an input.
  PlayerSession::ReleaseFiringHold();
  RunEvent(OnReachLocation, useDelayReachLocation, delayReachLocation);
  if (ThirdPersonInput* input = thirdpersoninput.get()) {
    if (ShiftCoverToLeftR) input->ShiftCoverToLeft();
    if (ShiftCoverToRightR) input->ShiftCoverToRight();
  }
}

void PlayerAutoMove::move() {
  ThirdPersonInput* input = thirdpersoninput.get();
  // Runs no event, unlike ChangeCover.
  if (input && targetpoint) input->MoveTo(targetpoint->position());
}

void PlayerAutoMove::ChangeCover(Transform* target) {
  ThirdPersonInput* input = thirdpersoninput.get();
  if (!input || !target) return;
  input->MoveTo(target->position());
  RunEvent(OnMoveToLocation, useDelayMoveToLocation, delay);
}

void PlayerAutoMove::LockCamera() {
  if (kit::ThirdPersonCamera* cam = thirdPersonCamera.get()) cam->IsTransformLocked = true;
}

void PlayerAutoMove::LockAfterDelay(float time) { StartCoroutine(LockLater(time)); }

Routine PlayerAutoMove::LockLater(float time) {
  co_await WaitForSeconds{time};
  LockCamera();
}

void PlayerAutoMove::SetCurrentBriefCase(Animator* anim) { PlayerSession::SetCurrentBriefcase(anim); }

void PlayerAutoMove::InvokeAfterDelay(SceneEvent* event, float time) {
  // Each call starts its own routine, so a second call adds another invocation and does not
  // replace the pending one.
  if (event) StartCoroutine(InvokeLater(event, time));
}

Routine PlayerAutoMove::InvokeLater(SceneEvent* event, float time) {
  co_await WaitForSeconds{time};
  // The event is a member of this component, which outlives its routines.
  event->Invoke();
}

void PlayerAutoMove::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("Player")) SetCameraLimits();
}

void PlayerAutoMove::SetCameraLimits() {
  if (kit::ThirdPersonCamera* cam = thirdPersonCamera.get()) {
    // `true` writes the crosshair angles too, so they match the free-look angles. Without a camera
    // only the event below runs.
    detail::CameraLimits{Horizontal, MinHorizontal, MaxHorizontal, Vertical, MinVertical, MaxVertical}.ApplyTo(*cam, true);
  }
  RunEvent(OnSetLimitsEvent, useDelayOnSetLimitsEvent, waitToInvokeOnSetLimitsEvent);
}

void PlayerAutoMove::SetCameraLimitsSmooth() {
  // Two blends would write the same camera in turn. The new one starts from wherever the stopped
  // one left the values.
  StopCoroutine(cameraLimitRoutine);
  cameraLimitRoutine = {};
  // Without a camera there is no blend and no event, unlike SetCameraLimits.
  if (!thirdPersonCamera) return;
  cameraLimitRoutine = StartCoroutine(BlendLimits());
}

Routine PlayerAutoMove::BlendLimits() {
  kit::ThirdPersonCamera* cam = thirdPersonCamera.get();
  const detail::CameraLimits from = detail::CameraLimits::Of(*cam);
  const detail::CameraLimits to{Horizontal, MinHorizontal, MaxHorizontal, Vertical, MinVertical, MaxVertical};
  float elapsed = 0.0f;
  // A duration of 0 or less skips the loop, and the targets are set at once.
  while (elapsed < transitionDuration) {
    // With a duration of 0.5, an elapsed time of 0.125 gives a factor of about 0.156, so a limit
    // going from 180 to 90 stands near 166.
    detail::CameraLimits::Blend(from, to, detail::LimitBlendFactor(elapsed, transitionDuration)).ApplyTo(*cam, true);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
    // The camera may be destroyed between frames, so the pointer is fetched again after each wait;
    // without one the blend ends and no event runs.
    cam = thirdPersonCamera.get();
    if (!cam) co_return;
  }
  // Exact targets at the end, the crosshair pair included, so no blend residue is left behind.
  to.ApplyTo(*cam, true);
  // Cleared before the event, because a listener may start a new smooth change, and clearing
  // afterwards would wipe the handle of that one.
  cameraLimitRoutine = {};
  RunEvent(OnSetLimitsEvent, useDelayOnSetLimitsEvent, waitToInvokeOnSetLimitsEvent);
}

// The names are separate strings, so renaming a member does not change the name it is registered
// under.
static const TypeRegistration<PlayerAutoMove> kPlayerAutoMoveType =
    Reflect<PlayerAutoMove>("PlayerAutoMove")
        .Field("useInstance", &PlayerAutoMove::useInstance)
        .Field("thirdpersoninput", &PlayerAutoMove::thirdpersoninput)
        .Field("thirdPersonCamera", &PlayerAutoMove::thirdPersonCamera)
        .Field("pathWaypoints", &PlayerAutoMove::pathWaypoints)
        .Field("targetpoint", &PlayerAutoMove::targetpoint)
        .Field("moveonstart", &PlayerAutoMove::moveonstart)
        .Field("startwait", &PlayerAutoMove::startwait)
        .Field("useDelayMoveToLocation", &PlayerAutoMove::useDelayMoveToLocation)
        .Field("delay", &PlayerAutoMove::delay)
        .Field("OnMoveToLocation", &PlayerAutoMove::OnMoveToLocation)
        .Field("ShiftCoverToLeftM", &PlayerAutoMove::ShiftCoverToLeftM)
        .Field("ShiftCoverToRightM", &PlayerAutoMove::ShiftCoverToRightM)
        .Field("useDelayReachLocation", &PlayerAutoMove::useDelayReachLocation)
        .Field("delayReachLocation", &PlayerAutoMove::delayReachLocation)
        .Field("OnReachLocation", &PlayerAutoMove::OnReachLocation)
        .Field("ShiftCoverToLeftR", &PlayerAutoMove::ShiftCoverToLeftR)
        .Field("ShiftCoverToRightR", &PlayerAutoMove::ShiftCoverToRightR)
        .Field("Horizontal", &PlayerAutoMove::Horizontal)
        .Field("MinHorizontal", &PlayerAutoMove::MinHorizontal)
        .Field("MaxHorizontal", &PlayerAutoMove::MaxHorizontal)
        .Field("Vertical", &PlayerAutoMove::Vertical)
        .Field("MinVertical", &PlayerAutoMove::MinVertical)
        .Field("MaxVertical", &PlayerAutoMove::MaxVertical)
        .Field("useDelayOnSetLimitsEvent", &PlayerAutoMove::useDelayOnSetLimitsEvent)
        .Field("waitToInvokeOnSetLimitsEvent", &PlayerAutoMove::waitToInvokeOnSetLimitsEvent)
        .Field("OnSetLimitsEvent", &PlayerAutoMove::OnSetLimitsEvent)
        .Field("transitionDuration", &PlayerAutoMove::transitionDuration)
        .Method("MoveToLocation", &PlayerAutoMove::MoveToLocation)
        .Method("ReachLocation", &PlayerAutoMove::ReachLocation)
        .Method("move", &PlayerAutoMove::move)
        .Method("ChangeCover", &PlayerAutoMove::ChangeCover)
        .Method("LockCamera", &PlayerAutoMove::LockCamera)
        .Method("LockAfterDelay", &PlayerAutoMove::LockAfterDelay)
        .Method("SetCameraLimits", &PlayerAutoMove::SetCameraLimits)
        .Method("SetCameraLimitsSmooth", &PlayerAutoMove::SetCameraLimitsSmooth)
        .Method("SetCurrentBriefCase", &PlayerAutoMove::SetCurrentBriefCase);

}  // namespace redoubt
