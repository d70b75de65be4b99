#include "actors/side_step.h"

#include <algorithm>

namespace redoubt::detail {

Vector3 Horizontal(Vector3 v) { return {v.x, 0.0f, v.z}; }

Vector3 NearestOnTrack(Vector3 origin, Vector3 heading, float length, Vector3 point) {
  const Vector3 h = Horizontal(heading);
  const float hh = Vector3::Dot(h, h);
  if (hh < 1e-10f) return origin;
  const float t = std::clamp(Vector3::Dot(Horizontal(point - origin), h) / hh, 0.0f, length / std::sqrt(hh));
  return origin + h * t;
}

}  // namespace redoubt::detail
