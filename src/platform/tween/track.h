#pragma once
// What a tween drives: a typed value reached through a getter and a setter. Included by the
// public tween headers for the templates of `TweenEngine::To`; game code does not use it directly.

#include <functional>
#include <type_traits>
#include <variant>

#include "platform/engine/math.h"

namespace redoubt::tween_detail {

/// Interpolation rules per tweened type. `f` is the eased progress: it may leave [0, 1] (back and
/// elastic eases overshoot) and exceeds 1 on incremental loops, so interpolation is unclamped.
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
  static float Lerp(float a, float b, float f) { return a + (b - a) * f; }
  static float Combine(float base, float by) { return base + by; }
};

template <>
struct ValueTraits<int> {
  // Whole-number tweens (counters) interpolate in float and show the nearest whole number, halves to even.
  static int Lerp(int a, int b, float f) {
    return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * f);
  }
  static int Combine(int base, int by) { return base + by; }
};

template <>
struct ValueTraits<Vector2> {
  static Vector2 Lerp(Vector2 a, Vector2 b, float f) { return a + (b - a) * f; }
  static Vector2 Combine(Vector2 base, Vector2 by) { return base + by; }
};

template <>
struct ValueTraits<Vector3> {
  static Vector3 Lerp(Vector3 a, Vector3 b, float f) { return Vector3::LerpUnclamped(a, b, f); }
  static Vector3 Combine(Vector3 base, Vector3 by) { return base + by; }
};

template <>
struct ValueTraits<Color> {
  static Color Lerp(Color a, Color b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
  }
  static Color Combine(Color base, Color by) { return {base.r + by.r, base.g + by.g, base.b + by.b, base.a + by.a}; }
};

template <>
struct ValueTraits<Quaternion> {
  // Shortest arc; progress past 1 keeps turning about the same axis, which is what incremental loops need.
  static Quaternion Lerp(Quaternion a, Quaternion b, float f) { return Quaternion::SlerpUnclamped(a, b, f); }
  static Quaternion Combine(Quaternion base, Quaternion by) { return base * by; }
};

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                                   std::is_same_v<T, Vector3> || std::is_same_v<T, Color> ||
                                   std::is_same_v<T, Quaternion>;

/// A value between a start (read from the getter when the tween starts) and an end.
template <class T>
struct ValueTrack {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};

  void Capture(bool relative) {
    start = get();
    if (relative) end = ValueTraits<T>::Combine(start, end);
  }
  /// Makes the given end the starting point and the current value the end; writes the start at once.
  void MakeFrom(bool relative) {
    T current = get();
    start = relative ? ValueTraits<T>::Combine(current, end) : end;
    end = current;
    set(start);
  }
  void Apply(float f) const {
    // Exact ends: interpolation at 0 or 1 can land a rounding step away from the authored values.
    if (f == 0.0f) set(start);
    else if (f == 1.0f) set(end);
    else set(ValueTraits<T>::Lerp(start, end, f));
  }
};

/// A damped vibration around the starting value that comes back to it exactly.
struct PunchTrack {
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  Vector3 start{};
  Vector3 punch{};
  int vibrato = 10;
  float elasticity = 1.0f;

  void Capture() { start = get(); }
  /// Offset factor of the punch at eased time u in [0, 1]; 0 at both ends.
  float Shape(float u) const;
  void Apply(float u) const {
    if (u <= 0.0f || u >= 1.0f) set(start);
    else set(start + punch * Shape(u));
  }
};

using Track = std::variant<std::monostate, ValueTrack<float>, ValueTrack<int>, ValueTrack<Vector2>, ValueTrack<Vector3>,
                           ValueTrack<Color>, ValueTrack<Quaternion>, PunchTrack>;

}  // namespace redoubt::tween_detail
