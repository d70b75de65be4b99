/*
 * Reduces a nearby actor to the flat heading and flags that ChooseSideStep weighs, and supplies
 * the nearest-point geometry for tracks and rays.
 */
#include "actors/side_step.h"

#include <algorithm>

#include "actors/actor.h"

namespace redoubt {

bool DescribeIncoming(const BaseActor& other, const Vector3* avoiding, Vector3 ownMovement, IncomingActor& in) {
  in = {};
  in.Position = other.Position();
  if (avoiding) {
    in.IsAvoiding = true;
    in.Heading = detail::Horizontal(*avoiding).normalized();
    return true;
  }
  const auto* actor = dynamic_cast<const Actor*>(&other);
  const kit::CharacterMotor* motor = actor ? actor->Motor() : nullptr;
  Vector3 heading = motor ? motor->MovementDirection() : Vector3{};
  if (heading.magnitude() < kStandingSpeed) {
    const Rigidbody* body = other.Body();
    if (!body && !motor) return false;
    if (body) heading = body->velocity();
  }
  // Only horizontal speed counts here, so an actor falling straight down at 5 m/s is treated as
  // standing.
  if (detail::Horizontal(heading).magnitude() < kStandingSpeed) {
    if (ownMovement.magnitude() <= kNotMoving) return false;
    in.IsStanding = true;
    heading = -ownMovement;
  }
  in.Heading = detail::Horizontal(heading).normalized();
  return true;
}

}  // namespace redoubt

namespace redoubt::detail {

Vector3 Horizontal(Vector3 v) { return {v.x, 0.0f, v.z}; }

Vector3 NearestOnTrack(Vector3 origin, Vector3 heading, float length, Vector3 point) {
  const Vector3 h = Horizontal(heading);
  const float hh = Vector3::Dot(h, h);
  if (hh < 1e-10f) return origin;
  // t counts multiples of h, which need not be a unit vector, so the limit is divided by its
  // length. For h = (0, 0, 2) and a point 6 m ahead, t = 12 / 4 = 3.
  const float t = std::clamp(Vector3::Dot(Horizontal(point - origin), h) / hh, 0.0f, length / std::sqrt(hh));
  return origin + h * t;
}

// Works in all three axes, and the result may lie beyond b.
Vector3 NearestOnRay(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 d = b - a;
  const float dd = Vector3::Dot(d, d);
  if (dd < 1e-10f) return a;
  return a + d * std::max(0.0f, Vector3::Dot(p - a, d) / dd);
}

}  // namespace redoubt::detail
