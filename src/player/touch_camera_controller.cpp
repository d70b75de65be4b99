/*
 * Turns finger or mouse gestures into movement of the camera or of a target object. Update feeds
 * touches to HandleTouch, while HandleMouse is a separate entry; both end in Pan and Zoom, which
 * scale their step by the current distance. The two entries share isPanning and lastPanPosition.
 * Start has to find a camera first, since without one Pan and Zoom do nothing.
 */
#include "player/touch_camera_controller.h"

#include <cmath>

namespace redoubt {

void TouchCameraController::Start() {
  if (!cam) {
    if (GameObject* main = GameObject::FindWithTag("MainCamera")) cam = main->transform();
  }
}

float TouchCameraController::Distance() const {
  const Transform* c = Camera();
  if (!c) return 0.0f;
  // The origin also serves as the reference when no target object is set.
  Vector3 reference;
  if (!moveCameraInsteadOfObject && targetObject) reference = targetObject->position();
  return Vector3::Distance(c->position(), reference);
}

float TouchCameraController::GetZoomSpeedScale() const {
  if (!scaleSpeedByZoom) return 1.0f;
  // At distance 100 with a reference of 50 the scale is 2. The floor of 0.01 keeps a zero
  // reference from dividing by zero.
  return Distance() / std::max(zoomReferenceDistance, 0.01f);
}

void TouchCameraController::HandleTouch() {
  const int count = Input::touchCount();
  if (count == 1) {
    const Touch& t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
      lastPanPosition = t.position;
      isPanning = true;
    } else if (t.phase == TouchPhase::Moved && isPanning) {
      Pan(t.deltaPosition);
      lastPanPosition = t.position;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      isPanning = false;
    }
  } else if (count == 2) {
    const Touch& a = Input::GetTouch(0);
    const Touch& b = Input::GetTouch(1);
    const float now = Vector2::Distance(a.position, b.position);
    // Subtracting the deltas rebuilds the previous finger positions: fingers now 300 apart that
    // each moved 10 outwards were 280 apart, so the difference is +20 and the camera moves
    // forward.
    const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    Zoom((now - before) * zoomSpeed * Time::deltaTime());
  }
}

void TouchCameraController::Pan(Vector2 screenDelta) {
  Transform* c = Camera();
  if (!c) return;
  // The minus signs move the camera against the drag, so the scene appears to follow the finger.
  const Vector3 move =
      (-c->right() * screenDelta.x - c->up() * screenDelta.y) * panSpeed * GetZoomSpeedScale() * Time::deltaTime();
  if (moveCameraInsteadOfObject) {
    c->SetPosition(c->position() + move);
  } else if (Transform* target = targetObject.get()) {
    Vector3 p = target->position() + move;
    p.y = 0.0f;  // the object stays on the ground plane whatever the camera's tilt
    target->SetPosition(p);
  }
}

void TouchCameraController::Zoom(float amount) {
  Transform* c = Camera();
  if (!c) return;
  const float distance = Distance();
  // The limits are tested before the step, not after it. At distance 9 with minZoom 10, a positive
  // amount is refused and a negative one still backs the camera out.
  if ((amount < 0 && distance < maxZoom) || (amount > 0 && distance > minZoom))
    c->SetPosition(c->position() + c->forward() * amount * GetZoomSpeedScale());
}

void TouchCameraController::HandleMouse() {
  const Vector3 m = Input::mousePosition();
  const Vector2 mouse{m.x, m.y};
  if (Input::GetMouseButtonDown(0)) {
    // Storing the press position makes the first drag step start from here and not from an earlier
    // drag's end.
    lastPanPosition = mouse;
    isPanning = true;
  } else if (Input::GetMouseButton(0) && isPanning) {
    Pan(mouse - lastPanPosition);
    lastPanPosition = mouse;
  }
  if (Input::GetMouseButtonUp(0)) isPanning = false;
  const float wheel = Input::GetAxis("Mouse ScrollWheel");
  if (std::fabs(wheel) > 0.01f) Zoom(Time::deltaTime() * wheel * zoomSpeed * 100.0f);
}

static const TypeRegistration<TouchCameraController> kTouchCameraControllerType =
    Reflect<TouchCameraController>("TouchCameraController")
        .Field("targetObject", &TouchCameraController::targetObject)
        .Field("cam", &TouchCameraController::cam)
        .Field("moveCameraInsteadOfObject", &TouchCameraController::moveCameraInsteadOfObject)
        .Field("panSpeed", &TouchCameraController::panSpeed)
        .Field("zoomSpeed", &TouchCameraController::zoomSpeed)
        .Field("minZoom", &TouchCameraController::minZoom)
        .Field("maxZoom", &TouchCameraController::maxZoom)
        .Field("scaleSpeedByZoom", &TouchCameraController::scaleSpeedByZoom)
        .Field("zoomReferenceDistance", &TouchCameraController::zoomReferenceDistance)
        .Method("HandleMouse", &TouchCameraController::HandleMouse)
        .Method("Zoom", &TouchCameraController::Zoom);

}  // namespace redoubt
