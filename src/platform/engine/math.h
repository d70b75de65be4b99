/*
 * Supplies the scalar helpers and small value types that engine geometry is computed with. Mathf's
 * clamping and stepping carry over to the vectors, quaternions turn vectors through cross
 * products, and Bounds rests on component-wise Min and Max. Functions take and return copies; only
 * the compound assignments, the mutable index operator and Encapsulate change an object in place.
 * Angles are degrees unless a parameter name says radians, and rotation functions expect unit
 * quaternions, which the plain constructor does not enforce.
 */
#pragma once
// Vector math in the usual game-engine convention: y up, z forward, x right (left-handed).
// Euler angles are degrees applied z, then x, then y. Distances are metres.

#include <cmath>
#include <cstdint>

namespace redoubt {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Close to the bottom of the normal float range, not the rounding step near 1: 1 + Epsilon is
// still 1. It suits zero tests such as the one in Project, not comparisons of computed values.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = INFINITY;

// Expects lo <= hi. A NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Interpolation factor clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// A t outside [0, 1] extrapolates past the ends.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: InverseLerp(10, 0, 2.5) is 0.75. An empty range returns 0
// instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
/// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
/// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
  // One full bounce is twice the length. With length 5, t = 7 is two past the turn and gives 3.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
/// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  // From 350 to 10, b - a is -340 and wraps to 20; from 10 to 350 it is 340, which the next line
  // turns into -20.
  float d = Repeat(b - a, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Lands exactly on the target once it is within reach, so repeated steps do not oscillate around
// it. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  // Returns the target as the caller wrote it: from 350 to 10 with a limit of 30 the result is 10,
  // not 370. With a limit of 5 the step below gives 355.
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic 3t² - 2t³ has zero slope at both ends, so motion starts and stops gently. At t =
  // 0.25 the weight is 0.156.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance is relative, one millionth of the larger magnitude, with a minute floor so that
  // two zeros compare equal. Around 1000 it is 0.001; comparing 0 with 1e-7 still gives false.
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1754944e-37f * 8.0f);
}
/// Rounds halves to even, as the engine's "round to nearest" does.
inline float Round(float v) { return std::nearbyint(v); }
// Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. As in the two functions below,
// the value must fit in an int, because the cast is undefined otherwise.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// floor comes before the cast because a cast alone truncates toward zero: -1.5 must give -2.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, so it is the cheaper choice for comparing lengths; compare it with a
  // squared limit.
  float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // Too short a vector has no dependable direction and becomes zero, which callers can test for.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  // No zero check: dividing by 0 yields infinities or NaN.
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison by component, without tolerance; a vector holding NaN does not equal itself.
  friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // AngleAxis and LookRotation depend on this zero result to recognise an unusable direction.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  // Meant for indices 0 to 2; whatever is not 0 or 1 selects z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) = default;

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the operands flips the sign. In these axes right × up is forward
  // and up × forward is right. Parallel inputs give zero, which the rotation code uses as its
  // parallel test.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies component by component; it is neither a dot nor a cross product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The zero test matters when maxDelta is negative: the first condition then fails even at the
    // target, and d / m would divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0) is 8
    // / 4 times the normal, or (0, 4, 0). A zero normal gives zero, so ProjectOnPlane then returns
    // v unchanged.
    return sq < Mathf::Epsilon ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    // For a maxLength of zero or more, the division happens only when m is positive, so a zero
    // vector is returned as it is.
    return m > maxLength ? v / m * maxLength : v;
  }
  /// Unsigned angle between two directions, degrees in [0, 180].
  static float Angle(Vector3 from, Vector3 to) {
    // One square root of the product replaces two separate lengths, and the inputs need not be
    // unit vectors.
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can lift the cosine of parallel vectors just above 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Angle from `from` to `to` around `axis`, signed by the turning direction, degrees.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // The cross product points along the axis for a positive turn: forward to right around up is
    // +90, right to forward is -90. A zero dot product keeps the angle positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
  }
  // The normal must have unit length. Travelling along (1, -1, 0) onto a floor with normal up, the
  // dot product is -1 and the result is (1, 1, 0).
  static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - 2.0f * Dot(normal, dir) * normal; }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
  // 2, 0).
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  /// Rotates `current` toward `target` by at most `maxRadians` and changes its length by at most `maxMagnitude`.
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitude);
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
};

// Plain storage for four floats. Unlike Quaternion, w starts at 0.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

/// Colour with components in [0, 1].
struct Color {
  // The default is opaque black, since alpha starts at 1. The constructors store values as given,
  // without clamping to the range.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Slightly warmer than pure (1, 1, 0), so an equality test against that colour fails.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  friend constexpr bool operator==(Color a, Color b) = default;
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    // Alpha is blended along with the colour channels, without premultiplying.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// A rotation held as the axis times the sine of half the angle in x, y, z, and the cosine of that
// half angle in w. Negating all four components leaves the rotation unchanged.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  /// Rotation by Euler angles in degrees, applied z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  // Feeding eulerAngles() back in restores the same rotation up to rounding, though the angles
  // themselves may differ from those first used.
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The axis may have any usable length. A positive angle about up turns forward toward right.
  static Quaternion AngleAxis(float deg, Vector3 axis);
  /// Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
  /// A zero forward gives identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Takes the shortest turn between the two directions, whose lengths do not matter.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // This is the conjugate, which equals the inverse only for unit quaternions.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit quaternions this is the cosine of half the angle between them; a negative value means
  // they lie on opposite sign choices.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Angle between two rotations, degrees.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  Quaternion normalized() const;

  /// Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  friend Quaternion operator*(Quaternion a, Quaternion b) {
    // The right operand acts first: (a * b) * v equals a * (b * v), so swapping the factors
    // generally changes the result. The product is not renormalized, so long chains slowly drift
    // from unit length.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u×v) + 2u×(u×v)
    Vector3 u{q.x, q.y, q.z};
    // t holds the doubled cross product that both remaining terms share. The formula preserves
    // length only when q is a unit quaternion.
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
  }
  // Compares components, so q and -q differ here although they turn vectors identically; Angle
  // compares the rotations themselves.
  friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

/// Axis-aligned box, centre and half extents.
struct Bounds {
  // A default box is the single point at the origin, so encapsulating points into it keeps the
  // origin inside. Start with center at the first point to avoid that.
  Vector3 center;
  Vector3 extents;
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    // Every face belongs to the box, so a box with zero extents still contains its centre.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Clamps each coordinate to the box; a point already inside comes back unchanged.
  Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
  void Encapsulate(Vector3 p) {
    // Both corners are computed before center changes, because min() and max() derive from it. A
    // box centred at 0 with extent 1 that takes in x = 3 spans -1 to 3: centre 1, extent 2.
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  // Distance is in metres only while direction has unit length, which nothing here enforces. A
  // negative distance lies behind the origin.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Screen or UI rectangle: x, y of the lower-left corner, width and height, in pixels.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Left and lower edges are inside, right and upper ones outside, so a point on the border of two
  // adjoining rectangles belongs to just one. An empty rectangle contains nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend constexpr bool operator==(Rect a, Rect b) = default;
};

}  // namespace redoubt
