#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

namespace redoubt {
namespace {

struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5, worked out by hand from the textbook formulas
};

// Every ease starts at 0 and ends at 1; the half-way values tell the curves apart.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},   {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},         {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},      {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},     {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},      {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},   {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.08769750f},  {Ease::OutBack, 1.08769750f},   {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},  {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},   {Ease::InOutBounce, 0.5f},
};
static_assert(std::size(kCases) == kEaseCount, "one row per ease");

TEST(Ease, EveryEaseAtStartMiddleAndEnd) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 2e-6f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  }
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
  }
}

TEST(Ease, CurvesAreContinuousWhereTheirPiecesMeet) {
  // The in-out forms and the bounce are stitched from pieces; a wrong constant shows up as a jump.
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    float previous = Evaluate(e, 0.0f);
    for (int k = 1; k <= 1000; ++k) {
      float v = Evaluate(e, static_cast<float>(k) / 1000.0f);
      // Circ eases are steepest (vertical tangents, 0.045 per step), elastic ones next (0.021).
      ASSERT_LT(std::fabs(v - previous), 0.05f) << "at t = " << static_cast<float>(k) / 1000.0f;
      previous = v;
    }
  }
}

TEST(Ease, ParametersChangeBackAndElastic) {
  // No overshoot turns the back eases into cubic ones.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 0.0f, 0.0f), Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.3f, 0.0f, 0.0f), Evaluate(Ease::InCubic, 0.3f), 1e-6f);
  // A larger overshoot goes further past the end.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.6f, 3.0f, 0.0f), Evaluate(Ease::OutBack, 0.6f));
  // Amplitude 2 with period 0.3: 1 + 2 · 2^-5 · sin((0.5 - s) · 2π / 0.3), s = 0.3 / 2π · asin(1/2).
  const float s = 0.3f / (2.0f * 3.14159265f) * std::asin(0.5f);
  const float expected = 1.0f + 2.0f * 0.03125f * std::sin((0.5f - s) * 2.0f * 3.14159265f / 0.3f);
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.5f, 2.0f, 0.3f), expected, 1e-5f);
  // Amplitudes below 1 count as 1; a period of 0 picks the default.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, 0.5f, 0.2f, 0.0f), Evaluate(Ease::OutElastic, 0.5f));
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_EQ(EaseFromName("outback"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("OutBackk"), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace redoubt
