// The motor in cover: finding the cover it touches or can reach, entering and leaving it, moving
// along its face, the corner stances of tall covers, and passing on to a neighbouring cover.

#include <cmath>

#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/motor_collision.h"

namespace redoubt::kit {
namespace {

// Gap kept between the capsule and the cover's face while in cover, metres.
constexpr float kFaceGap = 0.02f;

// Metres between the capsule (centre `feet`, radius `radius`) and the user-side face; negative
// when the capsule overlaps it.
float FaceGap(const CoverShape& s, Vector3 feet, float radius) {
  return -Vector3::Dot(feet - s.center, s.forward) - s.depth * 0.5f - radius;
}

}  // namespace

Cover* CharacterMotor::searchCover(float reach, bool /*touchingOnly*/) const {
  Vector3 feet = transform()->position();
  Cover* best = nullptr;
  float bestGap = Mathf::Infinity;
  for (const detail::CoverEntry& entry : detail::CoverShapes()) {
    Cover* cover = entry.cover;
    const CoverShape& s = *entry.shape;
    // It stands on the character's floor and rises above a step.
    if (s.Bottom() > feet.y + StepHeight || s.Top() < feet.y + StepHeight) continue;
    if (!s.IsInFront(feet, 0.0f)) continue;
    float gap = FaceGap(s, feet, Radius);
    if (gap > reach || gap < -Radius) continue;
    if (gap < bestGap) bestGap = gap, best = cover;
  }
  return best;
}

void CharacterMotor::enterCover(Cover* cover) {
  bool changed = cover_.get() != cover;
  cover_ = cover;
  potentialCover_ = cover;
  leftCover_.reset();
  standSide_ = 0;
  settled_ = false;
  float side = Vector3::Dot(Forward(), cover->Right());
  if (changed) coverDirection_ = side < 0.0f ? -1 : 1;
  if (changed) SendMessage("OnEnterCover", ObjectRefValue{cover->id()});
}

void CharacterMotor::leaveCover() {
  if (!cover_) return;
  leftCover_ = cover_;
  cover_.reset();
  standSide_ = 0;
  SendMessage("OnLeaveCover");
}

void CharacterMotor::stepCover(float dt, Vector3& desired) {
  Vector3 feet = transform()->position();
  if (in_.leaveCover) leaveCover();

  // A cover left is not entered again until the character has stepped away from it.
  if (Cover* left = leftCover_.get()) {
    CoverShape s = left->Shape();
    if (FaceGap(s, feet, Radius) > CoverContact + 0.05f || !s.IsInFront(feet, Radius)) leftCover_.reset();
  }

  if (!cover_ && action_ == MotorAction::None && customAction_.empty()) {
    if (in_.takeCover) {
      Cover* c = potentialCover_.get();
      if (!c) c = searchCover(CoverReach, false);
      if (c) enterCover(c);
    } else if (AutoTakeCover && !in_.leaveCover) {
      Cover* c = searchCover(CoverContact, true);
      float speed = desired.magnitude();
      bool awayFrom = c && speed > 0.1f && Vector3::Dot(desired, c->Forward()) < -0.1f * speed;
      if (c && c != leftCover_.get() && !awayFrom) enterCover(c);
    }
  }

  Cover* cover = cover_.get();
  if (!cover) return;
  CoverShape s = cover->Shape();
  float speed = desired.magnitude();
  float into = Vector3::Dot(desired, s.forward);
  if (speed > 0.1f && into < -0.7f * speed) {
    // Walking away from the cover leaves it; the movement goes on as asked.
    leaveCover();
    return;
  }

  float along = Vector3::Dot(desired, s.right) * CoverSpeed;
  if (in_.stand != 0 && s.IsTall()) {
    standSide_ = in_.stand;
    coverDirection_ = in_.stand;
  }
  if (std::fabs(along) > 0.05f) {
    coverDirection_ = along < 0.0f ? -1 : 1;
    standSide_ = 0;
  }
  float at = Vector3::Dot(feet - s.center, s.right);
  float end = s.width * 0.5f;
  // Peeking: aiming from near an end of a tall cover at something beyond it leans the body out past
  // that end, where the line of fire is clear; it steps back behind the cover when the aim ends.
  peekSide_ = 0;
  if (s.IsTall() && isAiming_ && std::fabs(along) <= 0.05f) {
    Vector3 toAim = aimTarget_ - feet;
    float side = Vector3::Dot(toAim, s.right);
    int sideSign = side < 0.0f ? -1 : 1;
    bool beyond = Vector3::Dot(toAim, s.forward) > 0.0f;
    if (beyond && at * static_cast<float>(sideSign) >= end - PeekReach) peekSide_ = sideSign;
  }
  if (peekSide_ != 0) {
    float goal = static_cast<float>(peekSide_) * (end + PeekDistance);
    float walk = kWalkMagnitude * Speed;
    along = dt > 0.0f ? Mathf::Clamp((goal - at) / dt, -walk, walk) : 0.0f;
  } else if (standSide_ != 0) {
    // Walk to the corner stance: the centre at the end, where the body can lean out.
    float goal = standSide_ * end;
    float walk = kWalkMagnitude * Speed;
    along = dt > 0.0f ? Mathf::Clamp((goal - at) / dt, -walk, walk) : 0.0f;
  }

  // Back behind the cover after a peek.
  if (peekSide_ == 0 && standSide_ == 0 && std::fabs(along) <= 0.05f && std::fabs(at) > end && dt > 0.0f) {
    float walk = kWalkMagnitude * Speed;
    along = Mathf::Clamp(((at < 0.0f ? -end : end) - at) / dt, -walk, walk);
  }

  // Ends: the body stops at an end, or passes on to the cover that continues this one.
  if (dt > 0.0f && std::fabs(along) > 0.0f) {
    float next = at + along * dt;
    bool right = along > 0.0f;
    // Only a step outward past the end it heads for is stopped (a body back from a peek walks in).
    bool outward = right ? next > end : next < -end;
    if (outward && peekSide_ == 0) {
      Cover* neighbour = right ? cover->RightAdjacent.get() : cover->LeftAdjacent.get();
      if (neighbour && neighbour->isActiveAndEnabled()) {
        enterCover(neighbour);
        coverDirection_ = right ? 1 : -1;
      } else {
        along = ((right ? end : -end) - at) / dt;
      }
    }
  }

  // Keep the capsule against the face.
  float gap = FaceGap(s, feet, Radius);
  float pull = dt > 0.0f ? Mathf::Clamp((gap - kFaceGap) / dt, -Speed, Speed) : 0.0f;
  desired = s.right * along + s.forward * pull;
}

}  // namespace redoubt::kit
