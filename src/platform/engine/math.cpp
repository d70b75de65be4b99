/*
 * Converts between angles, directions and quaternions, and blends or steps from one rotation or
 * direction to another. Constructors work from the sine and cosine of half the angle, since a
 * quaternion acts twice on the vector it turns. Stepping is layered: RotateTowards measures with
 * Angle and hands a fraction to SlerpUnclamped, which drops to Lerp for close inputs, while the
 * vector versions turn through AngleAxis. Degenerate input ends in identity or a linear move
 * rather than a division by zero.
 */
#include "platform/engine/math.h"

namespace redoubt {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // q = qy * qx * qz: z is applied first, then x, then y.
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  // Euler(0, 90, 0) gives hy = 45 degrees and q = (0, 0.707, 0, 0.707), which turns forward into
  // right.
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() returns zero for an axis too short to have a direction, so this test catches it.
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  // Also covers an all-zero quaternion, which describes no rotation.
  if (m < 1e-9f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // Up × forward gives right in this left-handed frame; swapping the operands would mirror the
  // basis.
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
  }
  r = r.normalized();
  // f and r are perpendicular unit vectors, so u needs no normalizing.
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times the component it takes from the square root. Choosing a
  // large component keeps s away from zero. Looking along right gives trace 1, s = 2.83, and y = w
  // = 0.707.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite directions make both the cross product and 1 + d vanish, so a half turn about some
  // perpendicular axis is used. The second cross product serves when a lies along right.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); their ratio is tan(angle
  // / 2), so normalizing yields the half-angle form without trigonometry. A zero input leaves (0,
  // 0, 0, 1), the identity.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. The upper limit keeps rounding from
  // pushing acos outside its domain.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // Flipping one sign keeps the rotation but selects the shorter arc.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(theta) nears zero here and would spoil the weights; over so small an arc the normalized
  // straight blend is practically the same.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  // t stays unclamped, which SlerpUnclamped relies on when it extrapolates through this function.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below. For rotations 90 degrees apart and a limit of 30, t becomes
  // 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  if (std::fabs(sinX) >= 0.99999f) {
    // Gimbal lock: put all of the remaining turn into y.
    ex = std::copysign(90.0f, sinX);
    // At the pole y and z turn about the same line, so only their combination is known: Euler(90,
    // 50, 20) reads back as (90, 30, 0), the same rotation.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  auto wrap = [](float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which would break the half-open
    // range.
    return r >= 359.9999f ? 0.0f : r;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float ma = a.magnitude(), mb = b.magnitude();
  // A near-zero vector has no direction to turn from or to.
  if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float angle = Angle(na, nb);
  Vector3 axis = Cross(na, nb);
  if (axis.sqrMagnitude() < 1e-12f) return Lerp(a, b, t);
  Vector3 dir = Quaternion::AngleAxis(angle * t, axis) * na;
  // Direction follows the arc while length changes linearly: halfway from (2, 0, 0) to (0, 0, 4)
  // is (2.12, 0, 2.12), length 3.
  return dir * (ma + (mb - ma) * t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude) {
  float mc = current.magnitude(), mt = target.magnitude();
  // Length and direction are limited separately. Going from length 1 to 3 with maxMagnitude 1
  // gives 2, however far the direction turns.
  float m = Mathf::MoveTowards(mc, mt, maxMagnitude);
  if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(current, target, maxMagnitude);
  Vector3 nc = current / mc, nt = target / mt;
  float angle = Angle(nc, nt) * Mathf::Deg2Rad;
  Vector3 axis = Cross(nc, nt);
  if (angle <= maxRadians || axis.sqrMagnitude() < 1e-12f) return nt * m;
  return (Quaternion::AngleAxis(maxRadians * Mathf::Rad2Deg, axis) * nc) * m;
}

}  // namespace redoubt
