// ThirdPersonInput: creation, the frame, the camera steering and the targets.

#include "player/third_person_input.h"

#include <cmath>

#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/physics_static_world.h"
#include "player/aim_target.h"
#include "player/camera_trackpad.h"

namespace redoubt {

void ThirdPersonInput::Awake() {
  motor_ = GetComponent<kit::CharacterMotor>();
  controller_ = GetComponent<kit::ThirdPersonController>();
  inventory_ = GetComponent<kit::CharacterInventory>();
  // The character kit moves the body; the agent only plans.
  if (NavMeshAgent* a = agent.get()) {
    a->updatePosition = false;
    a->updateRotation = false;
  }
  // Keeps the controller from stepping by itself: it waits for the ManualUpdate at the end of
  // Update, when the frame's requests are complete.
  if (controller_) controller_->WaitForUpdateCall = true;
  // Must follow the lookups above, because inputWeapon does nothing without a controller and
  // cannot equip without an inventory.
  inputWeapon(1);
}

void ThirdPersonInput::Update() {
  // Leaving here also skips ManualUpdate, so the controller is not stepped by this component while
  // the object is active.
  if (Disabler && Disabler->activeInHierarchy()) return;
  // A kit part added after this component (by code) is found on the first frame.
  if (!controller_) {
    controller_ = GetComponent<kit::ThirdPersonController>();
    if (controller_) controller_->WaitForUpdateCall = true;
  }
  if (!motor_) motor_ = GetComponent<kit::CharacterMotor>();
  if (!inventory_) inventory_ = GetComponent<kit::CharacterInventory>();

  // The camera goes first because UpdateTarget reads its transform. UpdateTarget in turn runs
  // before UpdateAttack, so the zoom and fire inputs it checks are those set before this frame's
  // attack step.
  UpdateCamera();
  UpdateTarget();
  UpdateCustomActions();
  UpdateMovement();
  UpdateWeapons();
  UpdateReload();
  UpdateRolling();
  UpdateAttack();
  UpdateGrenade();
  UpdateCrouching();
  UpdateClimbing();
  UpdateCover();
  UpdateJumping();
  if (kit::ThirdPersonController* c = controller_.get()) c->ManualUpdate();
}

kit::ThirdPersonCamera* ThirdPersonInput::Camera() {
  if (kit::ThirdPersonCamera* c = CameraOverride.get()) return c;
  // With no current camera both cached references become null, so a camera from an earlier scene
  // state is not handed out. Callers must check the result for null.
  kit::ThirdPersonCamera* current = kit::ThirdPersonCamera::Current();
  GameObject* main = current ? current->gameObject() : nullptr;
  // Looked up again whenever the main camera changes; the same camera keeps its component.
  if (main != lastMainCamera_.get() || !mainCamera_) {
    lastMainCamera_ = main;
    mainCamera_ = current;
  }
  return mainCamera_.get();
}

bool ThirdPersonInput::NoInput() {
  kit::ThirdPersonCamera* cam = Camera();
  if (!cam) return false;
  const CameraTrackpad* pad = cameraTrackpad.get();
  const bool dragging = pad && pad->_dragging;
  // HasInput has to be refreshed first, as UpdateCamera does just before calling this. A finger
  // resting still on the pad gives no look input yet counts as dragging, so it holds off the
  // assistance unless ForceShift is set.
  return !cam->HasInput && cam->AimAssistTarget() && (!dragging || cam->ForceShift) && !moveToTarget;
}

bool ThirdPersonInput::HasTargetAndfollowwhileMoving() {
  kit::ThirdPersonCamera* cam = Camera();
  GameObject* target = cam ? cam->AimAssistTarget() : nullptr;
  const AimTarget* aim = target ? target->GetComponent<AimTarget>() : nullptr;
  // UpdateCamera joins this to NoInput with an "or", so a target that may be followed keeps the
  // assistance on even during a drag or a path walk.
  return aim && aim->CanFollow();
}

// Steers in one of three ways: assistance or a locked transform turns the crosshair pair
// (HorizontalCross, VerticalCross), otherwise the free-look pair (Horizontal, Vertical) turns.
void ThirdPersonInput::UpdateCamera() {
  kit::ThirdPersonCamera* cam = Camera();
  if (!cam) return;
  if (RotateWhenUnlocked) {
    // Slower turns while the view is magnified.
    float m = 1.0f;
    const kit::ThirdPersonController* c = controller_.get();
    const kit::CharacterMotor* body = motor_.get();
    const kit::Gun* gun = body ? body->ActiveWeapon().Gun.get() : nullptr;
    // Both factors below divide by StateFieldOfView, so a zero value leaves the turn speed
    // unscaled. Scoping without a gun falls through to the zoom test.
    if (cam->StateFieldOfView > 0.0f && c) {
      if (c->IsScoping() && gun)
        m = ZoomRotateMultiplier * (1.0f - gun->Zoom / cam->StateFieldOfView);
      else if (c->IsZooming())
        m = ZoomRotateMultiplier * (1.0f - cam->ZoomFieldOfView / cam->StateFieldOfView);
    }

    const Vector2 look = cameraTrackpad ? cameraTrackpad->LookDelta() : Vector2{};
    // Compares the squared length, so the real threshold is about 0.032: a look of (0.03, 0) gives
    // 0.0009 and is ignored, while (0.04, 0) gives 0.0016 and counts.
    cam->HasInput = look.x * look.x + look.y * look.y > 0.001f;

    if (NoInput() || HasTargetAndfollowwhileMoving()) {
      // Aim assistance: the crosshair eases onto the picked enemy's aim point.
      const Vector3 d = (cam->AimAssistPosition() - (cam->MotorPosition() + cam->CurrentPivot())).normalized();
      // The share of the remaining gap closed this frame: 0.02 s at a speed of 5 closes a tenth.
      // The clamp keeps a long frame from overshooting the target.
      const float t = Mathf::Clamp01(Time::deltaTime() * cam->AimAssistSpeed);
      // Yaw is zero along +Z and grows toward +X. For a target straight along +Z, an offset of
      // 0.06 with aimmultiplier 1 turns the result by about 3.4 degrees.
      const float yaw = std::atan2(d.x + AutoAimOffset * aimmultiplier, d.z) * Mathf::Rad2Deg;
      // Negated because the camera's vertical angle falls as the view rises: d.y of 0.5 gives -30.
      // The clamp keeps rounding just past 1 from making asin return NaN.
      const float pitch = -std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
      // LerpAngle takes the short way round, so going from 170 to -170 covers 20 degrees rather
      // than 340. The pitch stays within 90 degrees either way and needs no wrapping.
      cam->HorizontalCross = Mathf::LerpAngle(cam->HorizontalCross, yaw, t);
      cam->VerticalCross = Mathf::Lerp(cam->VerticalCross, pitch, t);
    } else if (cam->IsTransformLocked) {
      cam->HorizontalCross = Mathf::Clamp(cam->HorizontalCross + m * look.x * HorizontalRotateSpeed, cam->MinHorizontal, cam->MaxHorizontal);
      // Subtracted to match the pitch sign used by the assistance above: a positive look.y lowers
      // the angle and raises the view.
      cam->VerticalCross = Mathf::Clamp(cam->VerticalCross - m * look.y * VerticalRotateSpeed, cam->MinVertical, cam->MaxVertical);
    } else {
      cam->Horizontal = Mathf::Clamp(cam->Horizontal + m * look.x * HorizontalRotateSpeed, cam->MinHorizontal, cam->MaxHorizontal);
      cam->Vertical = Mathf::Clamp(cam->Vertical - m * look.y * VerticalRotateSpeed, cam->MinVertical, cam->MaxVertical);
    }
    cam->UpdatePosition();
  }
  cam->UpdatePosition();
}

void ThirdPersonInput::UpdateTarget() {
  kit::ThirdPersonController* c = controller_.get();
  kit::ThirdPersonCamera* cam = Camera();
  kit::CharacterMotor* body = motor_.get();
  // All three parts are needed; if one is missing, the controller keeps the targets it was last
  // given.
  if (!c || !cam || !body) return;
  const kit::StaticWorld& world = kit::PhysicsStaticWorld::Instance();
  const Transform* view = cam->transform();
  const Vector3 eye = view->position();
  const Vector3 target = cam->CalculateAimTarget(false);
  const Vector3 hit = kit::ClosestStaticHit(world, eye, target, gameObject());

  kit::Gun* gun = body->ActiveWeapon().Gun.get();
  // The gun gets its own ray, built from the second aim point, only in frames when it fires from
  // the camera. The body and AimTarget keep using the first point.
  if (body->IsFiringFromCamera() && gun) {
    const Vector3 kicked = cam->CalculateAimTarget(true);
    gun->SetupRayThisFrame(eye, kit::ClosestStaticHit(world, eye, kicked, gameObject()));
  }

  // Zoom and fire requests count as well as actual aiming, so the body starts turning to the aim
  // point before the motor reports that it is aiming.
  if (!DirectionalMovement || body->IsAiming() || c->ZoomInput || c->FireInput) {
    c->BodyTarget = target;
  } else {
    // Otherwise the body faces a point up to 16 units along each input axis: a full forward push
    // with no sideways input gives the spot 16 units ahead along the view.
    c->BodyTarget = body->transform()->position() +
                    (view->right() * Input::GetAxis("Horizontal") + view->forward() * Input::GetAxis("Vertical")) * 16.0f;
  }
  // This is the static hit between the eye and the aim point, whereas BodyTarget takes the aim
  // point itself. aimAngle reads this value.
  c->AimTarget = hit;
  const Vector3 forward = view->forward();
  c->GrenadeHorizontalAngle = kit::HorizontalAngle(forward);
  // Upward is positive here, the opposite of the camera's vertical angle: a forward.y of 0.5 gives
  // 30 degrees.
  c->GrenadeVerticalAngle = std::asin(Mathf::Clamp(forward.y, -1.0f, 1.0f)) * 180.0f / Mathf::PI;
}

// Reflects the AimTarget stored by the latest UpdateTarget. Zero is also the answer without a
// controller, so it does not prove that there is an aim.
float ThirdPersonInput::aimAngle() const {
  const kit::ThirdPersonController* c = controller_.get();
  if (!c) return 0.0f;
  return kit::HorizontalAngle(c->AimTarget - transform()->position());
}

static const TypeRegistration<ThirdPersonInput::CustomAction> kCustomActionType =
    Reflect<ThirdPersonInput::CustomAction>("ThirdPersonInput::CustomAction")
        .Field("Key", &ThirdPersonInput::CustomAction::Key)
        .Field("Name", &ThirdPersonInput::CustomAction::Name)
        .Field("Message", &ThirdPersonInput::CustomAction::Message);

// The strings are separate from the members they name, so renaming a member in the class leaves
// its registered name as it was. The private kit references are not registered; Awake and Update
// look them up.
static const TypeRegistration<ThirdPersonInput> kThirdPersonInputType =
    Reflect<ThirdPersonInput>("ThirdPersonInput")
        .Field("pathWaypoints", &ThirdPersonInput::pathWaypoints)
        .Field("currentTarget", &ThirdPersonInput::currentTarget)
        .Field("currentIndex", &ThirdPersonInput::currentIndex)
        .Field("DirectionalMovement", &ThirdPersonInput::DirectionalMovement)
        .Field("FastMovement", &ThirdPersonInput::FastMovement)
        .Field("WalkWhenZooming", &ThirdPersonInput::WalkWhenZooming)
        .Field("CameraOverride", &ThirdPersonInput::CameraOverride)
        .Field("Cam", &ThirdPersonInput::Cam)
        .Field("HorizontalRotateSpeed", &ThirdPersonInput::HorizontalRotateSpeed)
        .Field("VerticalRotateSpeed", &ThirdPersonInput::VerticalRotateSpeed)
        .Field("ZoomRotateMultiplier", &ThirdPersonInput::ZoomRotateMultiplier)
        .Field("RotateWhenUnlocked", &ThirdPersonInput::RotateWhenUnlocked)
        .Field("DoubleTapDelay", &ThirdPersonInput::DoubleTapDelay)
        .Field("CustomActions", &ThirdPersonInput::CustomActions)
        .Field("Disabler", &ThirdPersonInput::Disabler)
        .Field("cameraTrackpad", &ThirdPersonInput::cameraTrackpad)
        .Field("moveToTarget", &ThirdPersonInput::moveToTarget)
        .Field("agent", &ThirdPersonInput::agent)
        .Field("stopDistance", &ThirdPersonInput::stopDistance)
        .Field("timeW", &ThirdPersonInput::timeW)
        .Field("timeA", &ThirdPersonInput::timeA)
        .Field("timeS", &ThirdPersonInput::timeS)
        .Field("timeD", &ThirdPersonInput::timeD)
        .Field("leftMoveIntensity", &ThirdPersonInput::leftMoveIntensity)
        .Field("rightMoveIntensity", &ThirdPersonInput::rightMoveIntensity)
        .Field("backMoveIntensity", &ThirdPersonInput::backMoveIntensity)
        .Field("frontMoveIntensity", &ThirdPersonInput::frontMoveIntensity)
        .Field("fireDelay", &ThirdPersonInput::fireDelay)
        .Field("isZooming", &ThirdPersonInput::isZooming)
        .Field("enableRotation", &ThirdPersonInput::enableRotation)
        .Field("rotationSpeed", &ThirdPersonInput::rotationSpeed)
        .Field("Mlocal", &ThirdPersonInput::Mlocal)
        .Field("lerpSpeed", &ThirdPersonInput::lerpSpeed)
        .Field("aimmultiplier", &ThirdPersonInput::aimmultiplier)
        .Field("AutoAimOffset", &ThirdPersonInput::AutoAimOffset)
        .Method("leaveCover", &ThirdPersonInput::leaveCover)
        .Method("SetNextWaypoint", &ThirdPersonInput::SetNextWaypoint)
        .Method("ShiftCoverToLeft", &ThirdPersonInput::ShiftCoverToLeft)
        .Method("ShiftCoverToRight", &ThirdPersonInput::ShiftCoverToRight)
        .Method("MoveTo", &ThirdPersonInput::MoveTo)
        .Method("StopMove", &ThirdPersonInput::StopMove)
        .Method("ShiftAimToLeft", &ThirdPersonInput::ShiftAimToLeft)
        .Method("ShiftAimToRight", &ThirdPersonInput::ShiftAimToRight)
        .Method("setAimOffset", &ThirdPersonInput::setAimOffset)
        .Method("inputWeapon", &ThirdPersonInput::inputWeapon)
        .Method("StartZoomAndDelayedFire", &ThirdPersonInput::StartZoomAndDelayedFire)
        .Method("StopZoomAndFire", &ThirdPersonInput::StopZoomAndFire)
        .Method("StopMoving", &ThirdPersonInput::StopMoving)
        .Method("aimAngle", &ThirdPersonInput::aimAngle)
        .Method("currentWeapon", &ThirdPersonInput::currentWeapon);

}  // namespace redoubt
