#include "platform/kit/grenade_path.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/sight.h"

namespace redoubt::kit {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The grenade is put back this far off a surface it bounced on, so the next step does not find
// the same surface at distance zero.
constexpr float kSurfaceGap = 1e-3f;

Vector3 PositionAfter(const GrenadeFlight& f, float g, float t) {
  return f.position + f.velocity * t + Vector3(0.0f, -0.5f * g * t * t, 0.0f);
}

}  // namespace

Vector3 GrenadeLaunchVelocity(Vector3 origin, Vector3 target, float maxVelocity, float gravity) {
  if (!Finite(origin) || !Finite(target) || !std::isfinite(gravity) || !(maxVelocity > 0.0f) ||
      !std::isfinite(maxVelocity))
    return {};
  Vector3 delta = target - origin;
  if (gravity <= 0.0f) return delta.normalized() * maxVelocity;

  Vector3 flat{delta.x, 0.0f, delta.z};
  float d = flat.magnitude();
  float h = delta.y;
  if (d < 1e-4f) {
    if (h <= 0.0f) return {};
    return {0.0f, std::min(std::sqrt(2.0f * gravity * h), maxVelocity), 0.0f};
  }
  // The slowest arc through (d, h): v^2 = g (h + r) with r = |(d, h)|, launched at
  // tan(angle) = (h + r) / d. It is the natural lob and needs no choice between two solutions.
  float r = std::sqrt(d * d + h * h);
  float v = std::sqrt(gravity * (h + r));
  float up = h + r;
  Vector3 dir = (flat + Vector3(0.0f, up, 0.0f)).normalized();
  return dir * std::min(v, maxVelocity);
}

float AdvanceGrenade(GrenadeFlight& flight, float dt, const GrenadeDescription& grenade, const StaticWorld* world) {
  if (!(dt > 0.0f) || flight.resting) return std::max(dt, 0.0f);
  float g = std::max(grenade.Gravity, 0.0f);
  Vector3 next = PositionAfter(flight, g, dt);
  ObstacleHit hit;
  if (!world || !world->Linecast(flight.position, next, nullptr, hit)) {
    flight.position = next;
    flight.velocity.y -= g * dt;
    return dt;
  }
  // The step is a chord of the parabola; the hit's share of the chord is taken as its share of the
  // time, which is exact for straight flight and within a few millimetres for the short steps used.
  float chord = Vector3::Distance(flight.position, next);
  float t = chord > 0.0f ? dt * Mathf::Clamp01(hit.distance / chord) : 0.0f;
  Vector3 v = flight.velocity + Vector3(0.0f, -g * t, 0.0f);
  Vector3 n = hit.normal.normalized();
  flight.velocity = Vector3::Reflect(v, n) * Mathf::Clamp01(grenade.Bounciness);
  flight.position = hit.point + n * kSurfaceGap;
  // A slow grenade on a floor stays there; on a wall or ceiling it keeps falling.
  if (flight.velocity.magnitude() < kGrenadeRestSpeed && n.y > 0.5f) {
    flight.velocity = {};
    flight.resting = true;
  }
  return t;
}

int PredictGrenadePath(Vector3 origin, Vector3 target, float maxVelocity, float step,
                       const GrenadeDescription& grenade, std::span<Vector3> path, const StaticWorld* world) {
  if (path.empty() || !(step > 0.0f) || !std::isfinite(step) || !Finite(origin) || !Finite(target)) return 0;
  GrenadeFlight flight{origin, GrenadeLaunchVelocity(origin, target, maxVelocity, grenade.Gravity), false};
  int count = 0;
  path[count++] = origin;
  float duration = std::isfinite(grenade.Duration) ? grenade.Duration : 0.0f;
  float time = 0.0f;
  // Each pass writes one point, so the buffer bounds the loop even if bounces use no time.
  // A remainder below a ten-thousandth of a step is rounding left by the sum of the steps, not time.
  while (count < static_cast<int>(path.size()) && duration - time > step * 1e-4f && !flight.resting) {
    time += AdvanceGrenade(flight, std::min(step, duration - time), grenade, world);
    path[count++] = flight.position;
  }
  return count;
}

}  // namespace redoubt::kit
