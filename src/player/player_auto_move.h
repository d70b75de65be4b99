#pragma once
// PlayerAutoMove: one scripted advance of the player between positions.
//
// The player does not steer the soldier between covers: a level is a chain of advances. When the
// level scene calls `MoveToLocation` (typically from a wave's end event) the player leaves cover and
// walks this advance's path (ThirdPersonInput's path mode, from entry 1 on: entry 0 is where the
// player stands). On arrival the input calls `ReachLocation` on the advance holding `instance`,
// which releases the session's firing hold and runs this advance's arrival events. Camera angles
// and limits change per advance, at once (`SetCameraLimits`, also when the player walks into this
// object's trigger volume) or smoothly over `transitionDuration` (`SetCameraLimitsSmooth`).
//
// Which advance holds `instance`: with `useInstance` (the default) the last one created; an advance
// with it cleared takes the slot only when it is empty. A level scene that chains several advances
// clears `useInstance` on all but the one whose arrival it wants, or calls them in creation order.
// Delays are scaled seconds.

#include <vector>

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt {

class ThirdPersonInput;

class PlayerAutoMove : public Component {
 public:
  /// This advance takes the static `instance` slot when created.
  bool useInstance = true;
  /// The advance that receives the arrival call of the player's input.
  static inline Ref<PlayerAutoMove> instance;

  Ref<ThirdPersonInput> thirdpersoninput;
  Ref<kit::ThirdPersonCamera> thirdPersonCamera;
  /// The path of this advance (spots' transforms; entry 0 is not walked to).
  std::vector<Ref<Transform>> pathWaypoints;
  /// A spot for `move()`.
  Ref<Transform> targetpoint;
  /// Start by itself `startwait` seconds after the component starts.
  bool moveonstart = false;
  float startwait = 0.0f;
  bool useDelayMoveToLocation = false;
  float delay = 1.0f;
  SceneEvent OnMoveToLocation;
  /// Cover shifts when the advance starts.
  bool ShiftCoverToLeftM = false;
  bool ShiftCoverToRightM = false;
  bool useDelayReachLocation = false;
  float delayReachLocation = 1.0f;
  SceneEvent OnReachLocation;
  /// Cover shifts on arrival.
  bool ShiftCoverToLeftR = false;
  bool ShiftCoverToRightR = false;
  /// Camera angles and limits of this advance, degrees.
  float Horizontal = -180.0f;
  float MinHorizontal = -180.0f;
  float MaxHorizontal = 180.0f;
  float Vertical = -60.0f;
  float MinVertical = -60.0f;
  float MaxVertical = 60.0f;
  bool useDelayOnSetLimitsEvent = false;
  float waitToInvokeOnSetLimitsEvent = 1.0f;
  SceneEvent OnSetLimitsEvent;
  /// Seconds of the smooth limit change.
  float transitionDuration = 0.5f;
  /// The running smooth change, if any.
  RoutineHandle cameraLimitRoutine;

  /// Leave cover and walk this path; then OnMoveToLocation and the start shifts.
  void MoveToLocation();
  /// The player's path ended: firing allowed again; OnReachLocation and the arrival shifts.
  void ReachLocation();
  /// Path mode on toward `targetpoint`'s path (the input's MoveTo).
  void move();
  /// The input's MoveTo with `target`'s position, then OnMoveToLocation.
  void ChangeCover(Transform* target);
  /// Sets the camera's transform lock flag (now, or after `time` scaled seconds).
  void LockCamera();
  void LockAfterDelay(float time);
  /// Free-look and crosshair angles and the four limits at once, then OnSetLimitsEvent.
  void SetCameraLimits();
  /// The same blended in over `transitionDuration` (replacing a running change).
  void SetCameraLimitsSmooth();
  /// The session's special box in reach.
  void SetCurrentBriefCase(Animator* anim);
  /// Invokes `event` after `time` scaled seconds (nothing for none).
  void InvokeAfterDelay(SceneEvent* event, float time);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  Routine StartAfterWait();
  Routine LockLater(float time);
  Routine InvokeLater(SceneEvent* event, float time);
  Routine BlendLimits();
  void RunEvent(SceneEvent& event, bool delayed, float seconds);
};

}  // namespace redoubt
