// The motor's body: gait and speed, the capsule sweep, the ground, turning, crouching and the
// movement actions (roll, jump, climb, vault).

#include <cmath>

#include "platform/engine/physics/physics_components.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/motor_collision.h"

namespace redoubt::kit {
namespace {

Vector2 Flat(Vector3 v) { return {v.x, v.z}; }
Vector3 Horizontal(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// The sphere sits at the capsule's middle and reaches past its ends and sides by `reach`. Slide,
// Ground and Ceiling only see what was gathered, so `reach` has to cover the whole step about to
// be made.
void CharacterMotor::gather(Vector3 feet, float reach) {
  float h = CurrentHeight();
  obstacles_->Gather(feet + Vector3::up() * (h * 0.5f), h * 0.5f + Radius + reach);
}

// Each stage can override the one before: input gives a desired velocity, stepCover may replace
// it, and stepAction may replace the displacement or place the body itself. Turning comes last
// because it reads the velocity measured here.
void CharacterMotor::stepMovement(float dt) {
  Transform* t = transform();
  Vector3 before = t->position();

  Vector3 desired;
  // A dead body or one in a custom action wants no motion, yet it still goes through moveBody and
  // so can fall.
  if (isAlive_ && customAction_.empty()) {
    Vector3 dir = Horizontal(movement_.Direction);
    // Only directions longer than 1 are normalised; a shorter one keeps its length and scales the
    // speed down.
    if (dir.sqrMagnitude() > 1.0f) dir = dir.normalized();
    float magnitude = std::fmax(0.0f, movement_.Magnitude);
    if (in_.crouch || IsInLowCover()) magnitude = std::fmin(magnitude, kWalkMagnitude);
    if (isZooming_ || movement_.IsSlowedDown) magnitude = std::fmin(magnitude, kRunMagnitude);
    desired = dir * (magnitude * Speed);
  }
  if (isAlive_) stepCover(dt, desired);

  Vector3 displacement = desired * dt;
  bool placed = false;
  stepAction(dt, displacement, placed);

  bool wasCrouching = isCrouching_;
  isCrouching_ = isAlive_ && action_ != MotorAction::Roll && action_ != MotorAction::Jump &&
                 (in_.crouch || (IsInLowCover() && !isAiming_));
  // The height changes before moveBody so the collider and this step's sweep agree on it.
  if (wasCrouching != isCrouching_) updateHeight();

  if (!placed) moveBody(displacement, dt, false);

  Vector3 after = t->position();
  // Velocity comes from the distance really covered, so a body held by a wall reports none however
  // hard it is pushed. Height changes are left out.
  velocity_ = dt > 0.0f ? Horizontal(after - before) / dt : Vector3{};
  float speedShare = Speed > 0.0f ? velocity_.magnitude() / Speed : 0.0f;
  movementDirection_ = speedShare > 1e-4f ? velocity_.normalized() * std::fmin(1.0f, speedShare) : Vector3{};
  movementError_ = speedShare * MovementErrorAtRun;
  if (isAlive_) stepTurning(dt);
}

// The capsule's move: the horizontal part slides along walls; then the feet follow the ground, or
// fall. A frame of any length sweeps its whole path, so nothing is passed through.
void CharacterMotor::moveBody(Vector3 displacement, float dt, bool ignoreGround) {
  Transform* t = transform();
  Vector3 feet = t->position();
  float h = CurrentHeight();
  bool airborne = !isGrounded_ || verticalSpeed_ > 0.0f;
  // An upper bound on this step's vertical travel, matching the integration below. With speed -5,
  // gravity 10 and dt 0.1 it gives 0.5 + 0.1 = 0.6 m, just what the body then falls.
  float fall = airborne ? std::fabs(verticalSpeed_) * dt + Gravity * dt * dt : 0.0f;
  Vector3 flat = Horizontal(displacement);
  // Whatever may invalidate the known ground must clear `settled_`, as startAction, enterCover and
  // IsFreeToMove do; otherwise a still body keeps its old height.
  if (flat.sqrMagnitude() < 1e-12f && !airborne && settled_) return;  // standing still on known ground
  gather(feet, flat.magnitude() + StepHeight + fall);

  // The wall band starts a step above the feet, so an obstacle whose top is no higher than that is
  // passed over and the ground probe below lifts the body onto it.
  Vector2 p = obstacles_->Slide(Flat(feet), Flat(flat), Radius, feet.y + StepHeight, feet.y + h);
  float y = feet.y;
  float ground = 0.0f;
  if (!airborne) {
    // Probing a step up and a step down keeps the feet on stairs and ramps in both directions.
    if (obstacles_->Ground(p, feet.y + StepHeight, feet.y - StepHeight, ground)) {
      y = ground;
      everGrounded_ = true;
    } else if (everGrounded_ && !ignoreGround) {
      // Until ground has been found once, `everGrounded_` is false and the body keeps its height
      // instead of falling.
      isGrounded_ = false;  // walked off an edge: falls from the next step on
      verticalSpeed_ = 0.0f;
    }
  } else {
    verticalSpeed_ -= Gravity * dt;
    float next = feet.y + verticalSpeed_ * dt;
    // A rising head stops under a ceiling and the fall starts there.
    float ceiling = 0.0f;
    // Only the span the head crosses this step is searched, from its old height to its new one.
    if (verticalSpeed_ > 0.0f && obstacles_->Ceiling(p, Radius, feet.y + h, next + h, ceiling)) {
      next = std::fmax(feet.y, ceiling - h);
      verticalSpeed_ = 0.0f;
    }
    // Landing is tested only when not rising, or a jump would be caught by the floor it is
    // leaving.
    if (verticalSpeed_ <= 0.0f && obstacles_->Ground(p, feet.y + StepHeight * 0.5f, next, ground)) {
      y = ground;
      isGrounded_ = true;
      verticalSpeed_ = 0.0f;
      everGrounded_ = true;
      // Landing is what ends a jump; its duration is not consulted.
      if (action_ == MotorAction::Jump) action_ = MotorAction::None;
    } else {
      y = next;
    }
  }
  // The ground-plane vector holds world z in its `y`.
  t->SetPosition({p.x, y, p.y});
  // A still character on ground it has found needs no queries until something moves it.
  settled_ = isGrounded_ && !airborne;
}

// The first matching source sets the heading: a roll, climb or vault, then the cover's face, then
// a body target, then the motion. With none of them the yaw stays.
void CharacterMotor::stepTurning(float dt) {
  Vector3 position = transform()->position();
  float target = yaw_;
  float factor = 1.0f;
  if (action_ == MotorAction::Roll || action_ == MotorAction::Climb || action_ == MotorAction::Vault) {
    Vector3 heading = action_ == MotorAction::Roll ? actionVelocity_ : actionTo_ - actionFrom_;
    if (Horizontal(heading).sqrMagnitude() > 1e-6f) target = HorizontalAngle(heading);
    factor = 4.0f;
  } else if (cover_ && !isAiming_) {
    // Out of aim, a body in cover faces along it, toward the end it last headed for.
    target = HorizontalAngle(cover_->Right() * static_cast<float>(coverDirection_));
  } else if (in_.hasBodyTarget) {
    Vector3 d = Horizontal(bodyTarget_ - position);
    if (d.sqrMagnitude() > 1e-4f) target = HorizontalAngle(d);
    factor = in_.turnSpeed;
  } else if (velocity_.sqrMagnitude() > 0.01f) {
    target = HorizontalAngle(velocity_);
  }
  float step = std::fmax(0.0f, TurnSpeed * factor) * dt;
  float next = Mathf::MoveTowardsAngle(yaw_, target, step);
  turnRate_ = dt > 0.0f ? Mathf::DeltaAngle(yaw_, next) / dt : 0.0f;
  yaw_ = HorizontalAngle(HorizontalDirection(next));
  transform()->SetRotation(Quaternion::Euler(0.0f, yaw_, 0.0f));
}

void CharacterMotor::updateHeight() {
  float h = CurrentHeight();
  if (h == appliedHeight_) return;
  appliedHeight_ = h;
  if (auto* capsule = dynamic_cast<CapsuleCollider*>(capsule_.get())) {
    capsule->height = h;
    // The centre drops by half the lost height so the capsule's bottom stays put: from 1.8 to 1.2
    // m it moves down 0.3, and 0.3 + 0.6 equals the former half height of 0.9.
    capsule->center = capsuleCenter_ - Vector3::up() * ((Height - h) * 0.5f);
    capsule->RefreshShape();
  }
  SendMessage("OnCurrentHeight", h);
}

// Actions ------------------------------------------------------------------------------------------

bool CharacterMotor::startAction(MotorAction action, float duration) {
  if (cover_) leaveCover();
  action_ = action;
  actionTime_ = 0.0f;
  // The floor keeps the progress division in stepAction from dividing by zero.
  actionDuration_ = std::fmax(duration, 1e-3f);
  settled_ = false;
  if (redoubt::Animator* a = animator_.get(); a && a->hasController()) {
    const char* trigger = action == MotorAction::Roll    ? "Roll"
                          : action == MotorAction::Jump  ? "Jump"
                          : action == MotorAction::Climb ? "Climb"
                                                         : "Vault";
    if (a->HasParameter(trigger)) a->SetTrigger(trigger);
  }
  return true;
}

// Starts a requested action when none is running, then advances the current one, so a new action
// already moves in its first step. A climb request is looked at before roll and jump, and shuts
// them out for the step even when its cover is out of reach.
void CharacterMotor::stepAction(float dt, Vector3& displacement, bool& placed) {
  Transform* t = transform();
  if (action_ == MotorAction::None && isAlive_ && customAction_.empty()) {
    if (Cover* cover = in_.climb.get()) {
      CoverShape s = cover->Shape();
      Vector3 feet = t->position();
      float side = Vector3::Dot(feet - s.center, s.forward);
      // `across` points from the character's side through the cover, so either side can be climbed
      // from and `s0` is never positive.
      Vector3 across = side <= 0.0f ? s.forward : -s.forward;
      float gap = std::fabs(side) - s.depth * 0.5f - Radius;
      float along = Vector3::Dot(feet - s.center, s.right);
      bool inReach = gap <= ClimbSearchDistance + 0.01f && std::fabs(along) <= s.width * 0.5f + Radius;
      bool climbable = !s.IsTall() || s.height <= MaxClimbHeight;
      if (inReach && climbable && isGrounded_) {
        float s0 = Vector3::Dot(feet - s.center, across);
        actionFrom_ = feet;
        if (s.IsTall()) {
          // Ends over the cover's middle line, at the height of its top.
          actionTo_ = feet + across * (-s0);
          actionTo_.y = s.Top();
          startAction(MotorAction::Climb, ClimbDuration);
        } else {
          // Ends 0.15 m clear of the far face. With depth 0.4, radius 0.3 and the feet 0.6 before
          // the centre, the move is 0.2 + 0.3 + 0.15 + 0.6 = 1.25 m.
          actionTo_ = feet + across * (s.depth * 0.5f + Radius + 0.15f - s0);
          actionPeak_ = s.Top() + 0.1f;
          startAction(MotorAction::Vault, VaultDuration);
        }
      }
    } else if (in_.roll && isGrounded_) {
      actionVelocity_ = HorizontalDirection(in_.rollAngle) * RollSpeed;
      startAction(MotorAction::Roll, RollDuration);
    } else if (in_.jump && isGrounded_) {
      // Without an angle the jump keeps this step's asked velocity; with one it goes at `Speed` or
      // the current speed, whichever is greater.
      Vector3 v = in_.jumpHasAngle ? HorizontalDirection(in_.jumpAngle) * std::fmax(Speed, velocity_.magnitude())
                                   : Horizontal(displacement) / std::fmax(dt, 1e-6f);
      actionVelocity_ = dt > 0.0f || in_.jumpHasAngle ? v : Vector3{};
      verticalSpeed_ = JumpSpeed;
      // Cleared before moveBody runs, so that it takes the airborne branch and does not snap the
      // feet back to the floor.
      isGrounded_ = false;
      startAction(MotorAction::Jump, 10.0f);
    }
  }

  switch (action_) {
    case MotorAction::None:
      break;
    case MotorAction::Roll: {
      float left = std::fmax(0.0f, actionDuration_ - actionTime_);
      // The last step is cut to the time left, so the roll's length does not depend on frame time:
      // a 0.5 s roll at dt 0.2 moves for 0.2, 0.2 and 0.1 s.
      displacement = actionVelocity_ * std::fmin(dt, left);
      actionTime_ += dt;
      if (actionTime_ >= actionDuration_ - 1e-6f) action_ = MotorAction::None;
      break;
    }
    case MotorAction::Jump:
      displacement = actionVelocity_ * dt;  // ends on landing (moveBody)
      break;
    case MotorAction::Climb:
    case MotorAction::Vault: {
      // The body follows its path over the cover without colliding with it; the ground takes
      // over at the end.
      actionTime_ += dt;
      float u = Mathf::Clamp01(actionTime_ / actionDuration_);
      Vector3 p;
      if (action_ == MotorAction::Climb) {
        // The first half of the time only rises, the second only moves across. At u = 0.25 the
        // body is halfway up and has not advanced; at 0.75 it is at full height and halfway over.
        p = Vector3::Lerp(actionFrom_, actionTo_, std::fmax(0.0f, 2.0f * u - 1.0f));
        p.y = actionFrom_.y + (actionTo_.y - actionFrom_.y) * std::fmin(1.0f, 2.0f * u);
      } else {
        p = Vector3::Lerp(actionFrom_, actionTo_, u);
        // A half sine: the peak comes at u = 0.5 and the body is back at its starting height at u
        // = 1.
        p.y = actionFrom_.y + (actionPeak_ - actionFrom_.y) * std::sin(Mathf::PI * u);
      }
      t->SetPosition(p);
      placed = true;
      if (u >= 1.0f) {
        action_ = MotorAction::None;
        isGrounded_ = true;
        verticalSpeed_ = 0.0f;
        settled_ = false;
        // An empty move finds the ground under the end point, or starts a fall if there is none
        // within a step. It needs `settled_` cleared above, or it would return at once.
        moveBody({}, dt, false);
      }
      break;
    }
  }
}

// Queries -------------------------------------------------------------------------------------------

bool CharacterMotor::IsFreeToMove(Vector3 direction, float distance, float height) {
  Vector3 d = Horizontal(direction).normalized() * distance;
  if (d.sqrMagnitude() < 1e-10f) return true;
  Vector3 feet = transform()->position();
  float y = feet.y + height;
  obstacles_->Gather({feet.x, y, feet.z}, distance + Radius + 0.1f);
  settled_ = false;  // the scratch now holds another query's obstacles
  detail::SweepHit hit;
  return !obstacles_->Sweep(Flat(feet), Flat(d), Radius, y - 0.01f, y + 0.01f, hit);
}

// Picks the cover with the smallest gap among those that are low enough, stand within a step of
// the feet and are met by the heading.
Cover* CharacterMotor::FindClimbableCover(Vector3 direction) const {
  Vector3 dir = Horizontal(direction).normalized();
  // Catches a direction with no horizontal part, which has no heading to test.
  if (dir.sqrMagnitude() < 0.5f) return nullptr;
  Vector3 feet = transform()->position();
  Cover* best = nullptr;
  float bestGap = Mathf::Infinity;
  for (const detail::CoverEntry& entry : detail::CoverShapes()) {
    Cover* cover = entry.cover;
    const CoverShape& s = *entry.shape;
    if (s.IsTall() && s.height > MaxClimbHeight) continue;
    if (std::fabs(s.Bottom() - feet.y) > StepHeight) continue;
    float side = Vector3::Dot(feet - s.center, s.forward);
    Vector3 across = side <= 0.0f ? s.forward : -s.forward;
    float facing = Vector3::Dot(dir, across);
    // A cosine of 0.5 admits headings up to 60 degrees off the straight crossing, and keeps the
    // division below well away from zero.
    if (facing < 0.5f) continue;  // it must be crossed, not walked along
    float gap = std::fabs(side) - s.depth * 0.5f - Radius;
    if (gap > ClimbSearchDistance || gap < -Radius - 0.05f) continue;
    // Where the heading meets the near face, along the cover.
    float reach = (std::fabs(side) - s.depth * 0.5f) / facing;
    float along = Vector3::Dot(feet + dir * reach - s.center, s.right);
    if (std::fabs(along) > s.width * 0.5f) continue;
    if (gap < bestGap) bestGap = gap, best = cover;
  }
  return best;
}

Cover* CharacterMotor::FindClimbableCover(float angle) const { return FindClimbableCover(HorizontalDirection(angle)); }

}  // namespace redoubt::kit
