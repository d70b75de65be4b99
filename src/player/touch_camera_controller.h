#pragma once
// TouchCameraController: a free camera — one finger pans the camera (or a target object) across the
// view plane, two fingers pinch to move the camera along its view, at speeds that grow with the
// distance.
//
// Reference point: the world origin when `moveCameraInsteadOfObject`, else the target object's
// position; distance = camera position to reference point, metres.

#include "platform/engine.h"

namespace redoubt {

class TouchCameraController : public Component {
 public:
  /// Scene-set: the object panned when the camera is not.
  Ref<Transform> targetObject;
  /// The camera's transform; the object tagged "MainCamera" when not set.
  Ref<Transform> cam;
  bool moveCameraInsteadOfObject = false;
  /// Metres per pixel-second at scale 1 for panning; metres per pixel-second of pinch for zooming.
  float panSpeed = 0.1f;
  float zoomSpeed = 0.5f;
  /// Distance limits, metres. One-sided: beyond `maxZoom` the camera may still move closer, closer
  /// than `minZoom` it may still move back.
  float minZoom = 10.0f;
  float maxZoom = 150.0f;
  bool scaleSpeedByZoom = true;
  /// Distance (metres) at which the speeds are as given.
  float zoomReferenceDistance = 50.0f;
  Vector2 lastPanPosition;
  bool isPanning = false;

  /// One finger pans, two pinch; other counts do nothing.
  void HandleTouch();
  /// Moves by (−right × delta.x − up × delta.y) × panSpeed × GetZoomSpeedScale() × frame time.
  void Pan(Vector2 screenDelta);
  /// Along the camera's forward by amount × GetZoomSpeedScale(), within the one-sided limits.
  void Zoom(float amount);
  /// 1 without `scaleSpeedByZoom`, else distance / max(zoomReferenceDistance, 0.01).
  float GetZoomSpeedScale() const;
  /// The same gestures with mouse button 0 and the axis "Mouse ScrollWheel" (not run per frame).
  void HandleMouse();

  void Start() override;
  void Update() override { HandleTouch(); }

 private:
  Transform* Camera() const { return cam.get(); }
  float Distance() const;
};

}  // namespace redoubt
