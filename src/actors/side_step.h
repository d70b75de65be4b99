#pragma once
// The side-step rule shared by `Actor` and `AIMovement`: given how the nearby actors move, whether
// a character should step aside, and which way.
//
// The caller gathers the nearby actors with their headings (`IncomingActor`); `ChooseSideStep`
// picks the one most likely to walk into the character and a free direction out of its way:
// - a character on the move only cares about actors coming toward it (headings facing each other
//   within 120 degrees) that head at it (within about 45 degrees);
// - an actor standing still counts only while the character itself moves (then it walks into it);
// - movers come before side-steppers and standing obstacles, then the one heading most straight at
//   the character;
// - the step goes away from the chosen actor's track (or across it when the character stands on
//   it), and a still character may step along the line away from an actor side-stepping at it.
// `canMove(direction)` says whether the navigation mesh allows a step that way.

#include <span>

#include "platform/engine/math.h"

namespace redoubt {

class BaseActor;

struct IncomingActor {
  Vector3 Position;
  /// Unit horizontal heading (for a standing obstacle: the reverse of the character's movement).
  Vector3 Heading;
  bool IsAvoiding = false;  ///< side-stepping itself (its heading is its step)
  bool IsStanding = false;  ///< neither moving nor side-stepping
};

/// Speeds below this (m/s or input magnitude) count as standing still.
inline constexpr float kStandingSpeed = 0.1f;
/// Own movement inputs of this length or less count as not moving.
inline constexpr float kNotMoving = 0.25f;

/// How `other` moves, for the rule: with `avoiding` (its side-step direction, when it is
/// side-stepping) that step; else its motor's movement, else its rigid body's velocity; standing
/// still it is an obstacle only while the character moves (`ownMovement` longer than
/// `kNotMoving`), heading against that movement. False when it does not count (a standing actor
/// while the character stands, or one without a motor or body to read).
bool DescribeIncoming(const BaseActor& other, const Vector3* avoiding, Vector3 ownMovement, IncomingActor& in);

/// The direction to side-step in, or false when no side-step is needed or possible. `position`:
/// the character's feet; `ownMovement`: its movement input this frame (zero when still).
template <class CanMove>
bool ChooseSideStep(Vector3 position, Vector3 ownMovement, std::span<const IncomingActor> actors, CanMove&& canMove,
                    Vector3& direction);

namespace detail {
Vector3 Horizontal(Vector3 v);
/// The point of the segment of `length` from `origin` along `heading` nearest to `point`, horizontally.
Vector3 NearestOnTrack(Vector3 origin, Vector3 heading, float length, Vector3 point);
/// The point of the ray from `a` through `b` nearest to `p` (`a` for a ray of no length).
Vector3 NearestOnRay(Vector3 a, Vector3 b, Vector3 p);
}  // namespace detail

template <class CanMove>
bool ChooseSideStep(Vector3 position, Vector3 ownMovement, std::span<const IncomingActor> actors, CanMove&& canMove,
                    Vector3& direction) {
  const float a = ownMovement.magnitude();
  const bool moving = a > kNotMoving;
  const Vector3 own = moving ? ownMovement / a : Vector3{};
  const IncomingActor* choice = nullptr;
  float choiceDot = 0.0f;
  Vector3 choiceW;
  for (const IncomingActor& other : actors) {
    if (other.IsStanding && !moving) continue;
    if (moving && Vector3::Dot(own, other.Heading) > -0.5f) continue;
    const Vector3 w = detail::Horizontal(position - other.Position).normalized();
    const float dot = Vector3::Dot(other.Heading, w);
    if (dot < 0.7f) continue;
    const bool mover = !other.IsAvoiding && !other.IsStanding;
    bool replace = !choice;
    if (choice) {
      const bool choiceMover = !choice->IsAvoiding && !choice->IsStanding;
      replace = (mover && dot > choiceDot) || (choice->IsStanding && !other.IsStanding) || (mover && !choiceMover) ||
                (!mover && !choiceMover && dot > choiceDot);
    }
    if (replace) choice = &other, choiceDot = dot, choiceW = w;
  }
  if (!choice) return false;
  const bool choiceMover = !choice->IsAvoiding && !choice->IsStanding;
  if (!moving && choice->IsAvoiding) {
    if (!canMove(choiceW)) return false;
    direction = choiceW;
    return true;
  }
  const Vector3 p = detail::NearestOnTrack(choice->Position, choice->Heading, 100.0f, position);
  const Vector3 v = detail::Horizontal(position - p);
  Vector3 candidate;
  if (v.magnitude() < 0.1f) {
    const Vector3 s = Vector3::Cross(choiceW, Vector3::up());
    Vector3 first = s, second = -s;
    if (moving && choice->IsStanding) first = (ownMovement + s).normalized(), second = (ownMovement - s).normalized();
    if (canMove(first)) {
      direction = first;
      return true;
    }
    candidate = second;
  } else {
    candidate = v.normalized();
    if (moving && choice->IsStanding) candidate = (ownMovement + candidate).normalized();
  }
  if (canMove(candidate)) {
    direction = candidate;
    return true;
  }
  if (choiceMover && !moving && canMove(choiceW)) {
    direction = choiceW;
    return true;
  }
  return false;
}

}  // namespace redoubt
