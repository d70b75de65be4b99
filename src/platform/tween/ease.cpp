/*
 * Maps normalised time to eased progress and converts eases to and from their names. The short
 * Evaluate picks default parameters and calls the long one, which pins both ends and passes only
 * times strictly between 0 and 1 to Curve. Curve selects the formula, using small helpers for the
 * polynomial, bounce and elastic shapes. The name functions share one table indexed by the enum
 * value. There is no mutable state, so calls may come in any order.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>

namespace redoubt {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;

// The order must match the enum, because EaseName indexes this table and EaseFromName casts an
// index back to Ease. Too many names fail to compile, but too few leave empty entries at the end
// without an error.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

float PowInt(float v, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= v;
  return r;
}

// The polynomial family shares one shape: in = t^n, out = 1 - (1-t)^n, and the in-out form joins
// the two halves at 0.5.
float In(float t, int n) { return PowInt(t, n); }
float Out(float t, int n) { return 1.0f - PowInt(1.0f - t, n); }
// The factors make both halves meet at 0.5: for n = 2 and t = 0.5, the first form gives 2 * 0.25 =
// 0.5 and the second 1 - 1 / 2 = 0.5.
float InOut(float t, int n) {
  return t < 0.5f ? PowInt(2.0f, n - 1) * PowInt(t, n) : 1.0f - PowInt(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas that touch 1 wherever they join. Since n = d * d, the first reaches 1 at t = 1 /
// 2.75. The second is lowest at t = 1.5 / 2.75, where it gives 0.75; half a unit to either side
// adds 7.5625 * (0.5 / 2.75)^2 = 0.25, which brings it back to 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Phase shift of the elastic wave so that it starts (or ends) on the rest value.
float ElasticShift(float amplitude, float period) {
  // For amplitude 1 the asin form also gives period / 4; the branch keeps smaller amplitudes from
  // passing asin an argument above 1.
  return amplitude <= 1.0f ? period / 4.0f : period / kTwoPi * std::asin(1.0f / amplitude);
}

// `s` is the overshoot for the back eases and the amplitude for the elastic ones. Evaluate keeps t
// inside (0, 1), so the square roots of the circular eases never get a negative argument.
float Curve(Ease ease, float t, float s, float period) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return In(t, 2);
    case Ease::OutQuad: return Out(t, 2);
    case Ease::InOutQuad: return InOut(t, 2);
    case Ease::InCubic: return In(t, 3);
    case Ease::OutCubic: return Out(t, 3);
    case Ease::InOutCubic: return InOut(t, 3);
    case Ease::InQuart: return In(t, 4);
    case Ease::OutQuart: return Out(t, 4);
    case Ease::InOutQuart: return InOut(t, 4);
    case Ease::InQuint: return In(t, 5);
    case Ease::OutQuint: return Out(t, 5);
    case Ease::InOutQuint: return InOut(t, 5);
    case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 0.5f * (2.0f - std::exp2(-20.0f * t + 10.0f));
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is computed at full size and then halved. They meet at t = 0.5 whatever k is: u
      // = 1 gives 0.5 * (k + 1 - k) = 0.5, and u = -1 gives 0.5 * (-1 + 2) = 0.5.
      float k = s * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
      u -= 2.0f;
      return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InElastic: {
      float a = s < 1.0f ? 1.0f : s;
      float p = period > 0.0f ? period : 0.3f;
      float shift = ElasticShift(a, p);
      float u = t - 1.0f;
      return -(a * std::exp2(10.0f * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      float a = s < 1.0f ? 1.0f : s;
      float p = period > 0.0f ? period : 0.3f;
      float shift = ElasticShift(a, p);
      return a * std::exp2(-10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      float a = s < 1.0f ? 1.0f : s;
      float p = period > 0.0f ? period : 0.45f;
      float shift = ElasticShift(a, p);
      // u runs from -1 to 1. At u = 0 the shifted sine equals -1 / a, so both branches give 0.5
      // and the wave has no jump in the middle.
      float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - shift) * kTwoPi / p));
      return a * std::exp2(-10.0f * u) * std::sin((u - shift) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // The range test relies on the three elastic members being adjacent in the enum. They need
  // amplitude 1 here, not the back overshoot; period 0 makes Curve use its own default.
  return Evaluate(ease, t, ease >= Ease::InElastic && ease <= Ease::InOutElastic ? 1.0f : kDefaultOvershoot, 0.0f);
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // The ends are pinned rather than computed: several formulas land a rounding step away from
  // 0 or 1 (the bounce, the expo eases), and a tween must finish exactly on its end value.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t, overshootOrAmplitude, period);
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    std::string_view candidate = kNames[i];
    if (candidate.size() != name.size()) continue;
    bool same = true;
    // The size check above keeps both indices in range, and the loop stops at the first mismatch.
    for (std::size_t c = 0; c < name.size() && same; ++c) same = Lower(candidate[c]) == Lower(name[c]);
    if (same) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace redoubt
