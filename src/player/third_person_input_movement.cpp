// ThirdPersonInput: custom actions, movement (manual and along a path), rolls, climbing, jumps,
// crouching and cover.

#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/melee.h"
#include "player/player_auto_move.h"
#include "player/third_person_input.h"

namespace redoubt {
namespace {
// Smoothing rate of the obstacle intensities, per second.
constexpr float kIntensityRate = 4.0f;

// The horizontal part of `v`, unit length (zero for a vertical or zero vector).
Vector3 Flat(Vector3 v) {
  v.y = 0.0f;
  return v.sqrMagnitude() > 1e-12f ? v.normalized() : Vector3{};
}
}  // namespace

Vector3 ThirdPersonInput::AxisVector() const {
  return Vector3::right() * Input::GetAxis("Horizontal") + Vector3::forward() * Input::GetAxis("Vertical");
}

void ThirdPersonInput::UpdateCustomActions() {
  // The receiver check only logs: the message goes out even when no component with type
  // information offers that method.
  for (const CustomAction& action : CustomActions) {
    if (!Input::GetKeyDown(action.Key)) continue;
    if (!action.Message.empty()) {
      // The message needs a receiver: an entry nobody handles is a scene mistake worth seeing.
      bool received = false;
      for (auto& c : gameObject()->components())
        if (c->typeInfo() && c->typeInfo()->HasMethod(action.Message)) received = true;
      if (!received) Debug::LogError("ThirdPersonInput: no component of " + gameObject()->name() + " receives " + action.Message);
      gameObject()->SendMessage(action.Message);
    }
    if (!action.Name.empty()) gameObject()->SendMessage("OnCustomAction", Variant(action.Name));
  }
}

void ThirdPersonInput::UpdateMovement() {
  kit::ThirdPersonController* c = controller_.get();
  if (!c) return;
  if (moveToTarget) {
    c->InputLeaveCover();
    if (!currentTarget || currentIndex >= static_cast<int32_t>(pathWaypoints.size())) return;
    Vector3 toSpot = currentTarget->position() - transform()->position();
    // Height is dropped so that a waypoint above or below the feet can still come within
    // stopDistance.
    toSpot.y = 0.0f;
    if (toSpot.magnitude() > stopDistance) {
      // Expressed in the camera's yaw frame, so that getMovementDirection's turn by the camera's
      // yaw gives back the way to the spot whichever way the body faces.
      const kit::ThirdPersonCamera* cam = Camera();
      const float yaw = cam ? kit::HorizontalAngle(cam->transform()->forward())
                            : (motor_ ? kit::HorizontalAngle(motor_->Forward()) : 0.0f);
      // With the camera at yaw 90 and the spot along +x, turning by -90 gives local (0, 0, 1);
      // getMovementDirection turns that by +90 and returns +x. Outside cover its obstacle easing
      // still applies, so a blocked path slows the body.
      const Vector3 local = Quaternion::Euler(0, -yaw, 0) * toSpot.normalized();
      c->Movement = CharacterMovement(getMovementDirection(local), 1.0f, 0.0f, false);
    } else {
      SetNextWaypoint();
    }
    return;
  }

  const Vector3 direction = getMovementDirection(AxisVector());
  const kit::CharacterMotor* body = motor_.get();
  const bool armed = body && (body->ActiveWeapon().Gun || body->ActiveWeapon().HasMelee());
  const bool run = Input::GetButton("Run");
  float magnitude = kit::kWalkMagnitude;
  bool slowed = false;
  // Zooming is tested first, so with WalkWhenZooming it forces a walk even with Run held.
  // Crouching caps an armed player's sprint at a run.
  if (WalkWhenZooming && c->ZoomInput) {
    magnitude = kit::kWalkMagnitude;
    slowed = true;
  } else if (armed && FastMovement) {
    magnitude = run ? (body->IsCrouching() ? kit::kRunMagnitude : kit::kSprintMagnitude) : kit::kRunMagnitude;
  } else {
    magnitude = run ? kit::kRunMagnitude : kit::kWalkMagnitude;
  }
  c->Movement = CharacterMovement(direction, magnitude, 0.0f, slowed);
}

// Turns a camera-relative direction into a world one. Outside cover each call also moves the four
// obstacle intensities on by one frame time, so it is more than a pure conversion: UpdateMovement
// and roll both change that state.
Vector3 ThirdPersonInput::getMovementDirection(Vector3 local) {
  kit::ThirdPersonCamera* cam = Camera();
  kit::CharacterMotor* body = motor_.get();
  Vector3 forward = cam ? cam->transform()->forward() : (body ? body->Forward() : Vector3::forward());
  const float yaw = kit::HorizontalAngle(forward);
  // Cover movement is not damped. Holding the intensities at zero here means they climb from zero
  // once the body leaves cover, so its speed builds up again.
  if (body && body->IsInCover()) {
    leftMoveIntensity = rightMoveIntensity = backMoveIntensity = frontMoveIntensity = 0.0f;
  } else if (body) {
    const Vector3 right = Flat(cam ? cam->transform()->right() : body->transform()->right());
    const Vector3 front = Flat(forward);
    const float dt = Time::deltaTime();
    auto ease = [&](float& intensity, Vector3 way) {
      intensity = kit::Smooth(intensity, body->IsFreeToMove(way) ? 1.0f : 0.0f, kIntensityRate, dt);
    };
    ease(leftMoveIntensity, -right);
    ease(rightMoveIntensity, right);
    ease(backMoveIntensity, -front);
    ease(frontMoveIntensity, front);
    // Only the side being pushed towards is damped. With a wall ahead and frontMoveIntensity down
    // to 0, (0.5, 0, 1) becomes (0.5, 0, 0) if the right is free, so the body slides along the
    // wall.
    if (local.x < 0) local.x *= leftMoveIntensity;
    if (local.x > 0) local.x *= rightMoveIntensity;
    if (local.z < 0) local.z *= backMoveIntensity;
    if (local.z > 0) local.z *= frontMoveIntensity;
  }
  return Quaternion::Euler(0, yaw, 0) * local;
}

void ThirdPersonInput::leaveCover() {
  if (kit::ThirdPersonController* c = controller_.get()) c->InputLeaveCover();
}

void ThirdPersonInput::ShiftCoverToLeft() {
  if (kit::CharacterMotor* body = motor_.get()) body->InputStandLeft();
}

void ThirdPersonInput::ShiftCoverToRight() {
  if (kit::CharacterMotor* body = motor_.get()) body->InputStandRight();
}

void ThirdPersonInput::MoveTo(Vector3) { moveToTarget = true; }

// Steps the index before using it, so a value of -1 leads to waypoint 0. On a path of three, index
// 2 becomes 3, which clears the target and ends the walk through StopMoving.
void ThirdPersonInput::SetNextWaypoint() {
  currentIndex += 1;
  if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(pathWaypoints.size())) {
    currentTarget = nullptr;
    StopMoving();
    return;
  }
  currentTarget = pathWaypoints[static_cast<size_t>(currentIndex)];
  moveToTarget = true;
}

void ThirdPersonInput::StopMoving() {
  if (kit::ThirdPersonController* c = controller_.get()) c->Movement = CharacterMovement(Vector3{}, 0.0f);
  // Cleared before ReachLocation, so a walk started from inside that call is not cancelled here.
  moveToTarget = false;
  if (PlayerAutoMove* advance = PlayerAutoMove::instance.get()) advance->ReachLocation();
}

// Detects a double tap: the first press only opens the window, and a press while it is still above
// zero acts. A climbable cover in that direction wins over the roll.
void ThirdPersonInput::RollButton(const char* button, float& window, float angleOffset, Vector3 local) {
  if (!Input::GetButtonDown(button)) return;
  if (window > 0.0f) {
    kit::CharacterMotor* body = motor_.get();
    kit::Cover* cover = body ? body->FindClimbableCover(aimAngle() + angleOffset) : nullptr;
    kit::ThirdPersonController* c = controller_.get();
    if (cover && c)
      c->InputClimbOrVault(cover);
    else
      roll(local);
  } else {
    window = DoubleTapDelay;
  }
}

void ThirdPersonInput::UpdateRolling() {
  const float dt = Time::deltaTime();
  // The windows run down before the buttons are read, so one opened this frame keeps its full
  // length until the next.
  for (float* window : {&timeW, &timeA, &timeS, &timeD})
    if (*window > 0.0f) *window -= dt;
  RollButton("RollForward", timeW, 0.0f, Vector3::forward());
  RollButton("RollLeft", timeA, -90.0f, Vector3::left());
  RollButton("RollBackward", timeS, 180.0f, Vector3::back());
  RollButton("RollRight", timeD, 90.0f, Vector3::right());
}

void ThirdPersonInput::roll(Vector3 local) {
  const Vector3 v = getMovementDirection(local);
  kit::ThirdPersonController* c = controller_.get();
  // Damping can shrink a blocked direction to zero, and a zero vector has no heading, so no roll
  // is sent.
  if (c && v.sqrMagnitude() > 0.0f) c->InputRoll(kit::HorizontalAngle(v));
}

void ThirdPersonInput::UpdateCrouching() {
  kit::ThirdPersonController* c = controller_.get();
  if (c && Input::GetButton("Crouch")) c->InputCrouch();
}

void ThirdPersonInput::UpdateClimbing() {
  kit::ThirdPersonController* c = controller_.get();
  kit::CharacterMotor* body = motor_.get();
  if (!c || !body || !Input::GetButtonDown("Climb")) return;
  const Vector3 axis = AxisVector();
  if (axis.sqrMagnitude() <= 0.0f) return;
  // The stick is read relative to the aim: aiming at 90 with the stick left gives heading 0, along
  // +z.
  const Vector3 direction = Quaternion::Euler(0, aimAngle(), 0) * axis.normalized();
  if (kit::Cover* cover = body->FindClimbableCover(direction)) c->InputClimbOrVault(cover);
}

void ThirdPersonInput::UpdateCover() {
  kit::ThirdPersonController* c = controller_.get();
  if (c && Input::GetButtonDown("TakeCover")) c->InputTakeCover();
}

void ThirdPersonInput::UpdateJumping() {
  kit::ThirdPersonController* c = controller_.get();
  if (!c || !Input::GetButtonDown("Jump")) return;
  const Vector3 axis = AxisVector();
  // A push to the right (90) while aiming at 30 jumps towards 120; with the stick at rest no
  // heading is passed.
  if (axis.sqrMagnitude() > 0.0f)
    c->InputJump(kit::HorizontalAngle(axis) + aimAngle());
  else
    c->InputJump();
}

}  // namespace redoubt
