#include "platform/kit/geometry.h"

#include <algorithm>
#include <cmath>

namespace redoubt::kit {

float HorizontalAngle(Vector3 direction) {
  // atan2 answers -180 for (-0, -1): fold it onto 180 so that one direction has one angle.
  float a = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
  return a <= -180.0f ? 180.0f : a;
}

Vector3 HorizontalDirection(float angleDegrees) {
  float r = angleDegrees * Mathf::Deg2Rad;
  return {std::sin(r), 0.0f, std::cos(r)};
}

float SmoothFactor(float rate, float dt) {
  if (!(rate > 0.0f) || !(dt > 0.0f)) return 0.0f;
  return std::max(0.0f, 1.0f - std::exp(-2.0f * rate * dt));
}

float Smooth(float value, float target, float rate, float dt) {
  return value + (target - value) * SmoothFactor(rate, dt);
}

Vector3 Smooth(Vector3 value, Vector3 target, float rate, float dt) {
  return value + (target - value) * SmoothFactor(rate, dt);
}

bool IsTeam(std::int32_t side, std::int32_t relativeTo, ActorTeam team) {
  switch (team) {
    case ActorTeam::All:
      return true;
    case ActorTeam::Friendly:
      return side == relativeTo;
    case ActorTeam::Enemy:
      return side != relativeTo;
  }
  return false;
}

float ViewDistance(float viewDistance, bool isAlerted, ViewZones zones, const ViewDistanceRule& rule) {
  if (!(viewDistance > 0.0f)) return 0.0f;
  // Factors are clamped so that a badly authored rule can shorten the view but never lengthen it.
  float factor = 1.0f;
  if (zones.inDarkness && !zones.inLight) factor *= Mathf::Clamp01(isAlerted ? rule.darknessAlerted : rule.darkness);
  if (zones.inGrass) factor *= Mathf::Clamp01(isAlerted ? rule.grassAlerted : rule.grass);
  return viewDistance * factor;
}

}  // namespace redoubt::kit
