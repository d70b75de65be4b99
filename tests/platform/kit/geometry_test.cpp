// Horizontal angles, smoothing, the team comparison and the view-distance rule.

#include "platform/kit/geometry.h"

#include <gtest/gtest.h>

namespace redoubt::kit {
namespace {

TEST(HorizontalAngle, CompassPointsAndTheSeamBehind) {
  struct Case {
    Vector3 direction;
    float degrees;
  } cases[] = {
      {{0, 0, 1}, 0},             // north: +Z
      {{1, 0, 1}, 45},
      {{1, 0, 0}, 90},            // east: +X
      {{1, 0, -1}, 135},
      {{0, 0, -1}, 180},          // straight back
      {{-0.0f, 0, -1}, 180},      // the seam: never -180
      {{-0.001f, 0, -1}, -179.94270f},  // just west of the seam: the far end of the range
      {{-1, 0, -1}, -135},
      {{-1, 0, 0}, -90},          // west
      {{-1, 0, 1}, -45},
      {{0, 5, 2}, 0},             // height is ignored
      {{3, -7, 0}, 90},
      {{0, 1, 0}, 0},             // straight up has no heading
      {{0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    float a = HorizontalAngle(c.direction);
    EXPECT_NEAR(a, c.degrees, 1e-3f) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    EXPECT_GT(a, -180.0f - 1e-4f);
    EXPECT_LE(a, 180.0f);
  }
}

TEST(HorizontalAngle, DirectionOfAnAngleTurnsBack) {
  for (float a : {-179.0f, -90.0f, -30.0f, 0.0f, 45.0f, 120.0f, 180.0f}) {
    Vector3 d = HorizontalDirection(a);
    EXPECT_NEAR(d.magnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(a, HorizontalAngle(d)), 0.0f, 1e-3f) << a;
  }
  EXPECT_NEAR(HorizontalDirection(450.0f).x, 1.0f, 1e-6f) << "taken modulo 360";
}

TEST(Smoothing, ClosesTheGapByTheExponentialFactor) {
  // rate 4, dt 0.25: 1 - e^-2 of the gap.
  float f = 1.0f - std::exp(-2.0f);
  EXPECT_NEAR(SmoothFactor(4.0f, 0.25f), f, 1e-6f);
  EXPECT_NEAR(Smooth(10.0f, 20.0f, 4.0f, 0.25f), 10.0f + 10.0f * f, 1e-5f);
  Vector3 v = Smooth(Vector3(0, 0, 0), Vector3(2, -4, 8), 4.0f, 0.25f);
  EXPECT_NEAR(v.x, 2 * f, 1e-5f);
  EXPECT_NEAR(v.y, -4 * f, 1e-5f);
  EXPECT_NEAR(v.z, 8 * f, 1e-5f);
}

TEST(Smoothing, IsFrameRateIndependentAndNeverOvershoots) {
  float coarse = Smooth(0.0f, 1.0f, 3.0f, 0.1f);
  float fine = 0.0f;
  for (int i = 0; i < 10; ++i) fine = Smooth(fine, 1.0f, 3.0f, 0.01f);
  EXPECT_NEAR(coarse, fine, 1e-5f);
  EXPECT_LE(Smooth(0.0f, 1.0f, 1000.0f, 10.0f), 1.0f);
  // A rate or step of zero or less leaves the value where it is: the factor is clamped at 0.
  EXPECT_EQ(Smooth(5.0f, 1.0f, -2.0f, 0.1f), 5.0f);
  EXPECT_EQ(Smooth(5.0f, 1.0f, 2.0f, -0.1f), 5.0f);
  EXPECT_EQ(Smooth(5.0f, 1.0f, 2.0f, 0.0f), 5.0f);
}

TEST(Teams, AllFriendlyAndEnemyRelativeToASide) {
  struct Case {
    int side, relativeTo;
    ActorTeam team;
    bool matches;
  } cases[] = {
      {1, 1, ActorTeam::All, true},      {1, 2, ActorTeam::All, true},
      {1, 1, ActorTeam::Friendly, true}, {1, 2, ActorTeam::Friendly, false},
      {1, 1, ActorTeam::Enemy, false},   {1, 2, ActorTeam::Enemy, true},
      {0, -3, ActorTeam::Enemy, true},   {1, 1, static_cast<ActorTeam>(7), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTeam(c.side, c.relativeTo, c.team), c.matches)
        << c.side << " vs " << c.relativeTo << " team " << static_cast<int>(c.team);
}

TEST(ViewDistance, ZonesShortenTheViewAndAlertnessSoftensThem) {
  struct Case {
    ViewZones zones;
    bool alerted;
    float expected;
  } cases[] = {
      {{}, false, 40},
      {{}, true, 40},
      {{false, true, false}, false, 20},   // darkness
      {{false, true, false}, true, 30},    // darkness, alerted
      {{true, true, false}, false, 40},    // light cancels darkness
      {{true, false, false}, false, 40},   // light alone changes nothing
      {{false, false, true}, false, 16},   // crouching in grass
      {{false, false, true}, true, 24},
      {{false, true, true}, false, 8},     // both multiply
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ViewDistance(40.0f, c.alerted, c.zones), c.expected, 1e-4f)
        << c.zones.inLight << c.zones.inDarkness << c.zones.inGrass << " alerted " << c.alerted;
}

TEST(ViewDistance, BadInputNeverLengthensTheView) {
  EXPECT_EQ(ViewDistance(-5.0f, false, {}), 0.0f);
  EXPECT_EQ(ViewDistance(std::nanf(""), false, {}), 0.0f);
  ViewDistanceRule wild{3.0f, -1.0f, 2.0f, 2.0f};
  EXPECT_EQ(ViewDistance(10.0f, false, {false, true, false}, wild), 10.0f) << "a factor above 1 counts as 1";
  EXPECT_EQ(ViewDistance(10.0f, true, {false, true, false}, wild), 0.0f) << "a negative factor counts as 0";
}

}  // namespace
}  // namespace redoubt::kit
