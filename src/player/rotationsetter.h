#pragma once
// Rotationsetter: camera angles and limits on a trigger volume. A collider tagged "Player" entering
// the volume runs `OnTriggerEvent` (which the scene usually binds to one of the setters below).

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt {

class ThirdPersonInput;

class Rotationsetter : public Component {
 public:
  Ref<ThirdPersonInput> thirdpersoninput;
  Ref<kit::ThirdPersonCamera> thirdPersonCamera;
  /// Free-look angles and limits to set, degrees.
  float Horizontal = -180.0f;
  float MinHorizontal = -180.0f;
  float MaxHorizontal = 180.0f;
  float Vertical = -60.0f;
  float MinVertical = -60.0f;
  float MaxVertical = 60.0f;
  /// Not used by any operation.
  float wait = 1.0f;
  SceneEvent OnSetLimitsEvent;
  SceneEvent OnTriggerEvent;
  /// Seconds of the smooth change.
  float transitionDuration = 0.5f;
  RoutineHandle cameraLimitRoutine;

  /// Free-look angles and the four limits at once (the crosshair pair is left alone), then
  /// OnSetLimitsEvent.
  void SetCameraLimits();
  /// The same blended in over `transitionDuration` with a smoothstep; no event.
  void SetCameraLimitsSmooth();

  void OnTriggerEnter(Collider* other) override;

 private:
  Routine BlendLimits();
};

}  // namespace redoubt
