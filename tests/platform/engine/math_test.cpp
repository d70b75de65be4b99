// Vector math conventions: Euler order, look rotations, clamped interpolation, rounding.

#include <gtest/gtest.h>

#include "platform/engine/math.h"

namespace redoubt {
namespace {

// Checks the engine's vector math against fixed conventions, with angles given in degrees.
// Rotations are judged by turning known vectors and comparing within a small tolerance, because
// one rotation can be written as several angle triples. Scalar helpers are compared with exact or
// nearly exact values. The cases share no state and can run in any order.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, EulerAnglesTurnTheUsualWay) {
  // y up, z forward, x right: +90 about y turns forward to the right; +90 about x pitches forward down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // Applied z, then x, then y.
  Quaternion q = Quaternion::Euler(30, 45, 60);
  // The right-hand factor of a product acts on the vector first, so this reads right to left: z,
  // x, y.
  Quaternion composed = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 60);
  ExpectNear(q * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
}

TEST(Math, EulerAnglesReadBack) {
  // The cases include a negative angle, a yaw just below a full turn and a steep pitch of 80.
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, 200, 5}, {80, 0, 0}, {0, 359, 0}, {45, 90, 180}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    Vector3 r = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(r[i], 0.0f);
      // The range is half open, so -10 must read back as a value from 0 up to 360.
      EXPECT_LT(r[i], 360.0f);
    }
  }
}

TEST(Math, LookRotationFacesItsTarget) {
  // Straight up has no unique sideways axis, and the last direction is almost straight down.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
  for (Vector3 d : dirs) ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Math, InterpolationClampsAndRoundingHalvesToEven) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 2.0f), Vector3(2, 2, 2));
  // 2.5 to 2 rules out rounding halves up, and 3.5 to 4 rules out truncation.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(static_cast<int>(-2.7f), -2) << "casts truncate toward zero";
  // The raw difference is -340; the shorter way round is +20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90);
}

}  // namespace
}  // namespace redoubt
