#pragma once
// Fraction: a float held in [0, 1], for the values engines clamp on every write (an image's fill,
// an opacity group's alpha, a sound's volume). Assignments clamp, and so do values read from scenes;
// a NaN reads as 0.

#include "platform/engine/math.h"
#include "platform/engine/reflect.h"

namespace redoubt {

class Fraction {
 public:
  constexpr Fraction() = default;
  Fraction(float v) : v_(Clamp(v)) {}
  Fraction& operator=(float v) {
    v_ = Clamp(v);
    return *this;
  }
  Fraction& operator+=(float d) { return *this = v_ + d; }
  Fraction& operator-=(float d) { return *this = v_ - d; }
  operator float() const { return v_; }
  float value() const { return v_; }

 private:
  static float Clamp(float v) { return v != v ? 0.0f : Mathf::Clamp01(v); }
  float v_ = 0;
};

/// Scenes give a fraction as a number; values outside [0, 1] are clamped, as the setters do.
template <>
struct Codec<Fraction> {
  static bool Read(const Variant& v, Fraction& out, const FieldContext& ctx) {
    float f = 0;
    if (!Codec<float>::Read(v, f, ctx)) return false;
    out = f;
    return true;
  }
  static Variant Write(Fraction v) { return static_cast<double>(v.value()); }
};

}  // namespace redoubt
