// Grenade launch velocity, flight and path prediction: against the closed-form parabola, with
// bounces on a floor, and at the ends of the fuse and the buffer.

#include "platform/kit/grenade_path.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "box_world.h"

namespace redoubt::kit {
namespace {

using testing::BoxWorld;

constexpr float kG = 9.81f;

Vector3 Parabola(Vector3 origin, Vector3 v, float t) { return origin + v * t + Vector3(0, -0.5f * kG * t * t, 0); }

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(GrenadeLaunch, TheSlowestArcPassesThroughTheTarget) {
  struct Case {
    Vector3 origin, target;
  } cases[] = {
      {{0, 1.5f, 0}, {10, 0, 0}},   // below the hand
      {{0, 1.5f, 0}, {0, 4, 8}},    // up on a ledge
      {{2, 0, 3}, {-5, 0, -9}},     // level, diagonal
  };
  for (const Case& c : cases) {
    Vector3 v = GrenadeLaunchVelocity(c.origin, c.target, 100.0f, kG);
    Vector3 delta = c.target - c.origin;
    float d = std::hypot(delta.x, delta.z);
    float r = std::hypot(d, delta.y);
    EXPECT_NEAR(v.sqrMagnitude(), kG * (delta.y + r), 1e-2f) << "the least speed that reaches it";
    float t = d / std::hypot(v.x, v.z);
    ExpectNear(Parabola(c.origin, v, t), c.target, 1e-3f, "on the arc");
  }
}

TEST(GrenadeLaunch, SpeedLimitStraightUpDownAndNoGravity) {
  Vector3 capped = GrenadeLaunchVelocity({0, 1.5f, 0}, {40, 0, 0}, 8.0f, kG);
  EXPECT_NEAR(capped.magnitude(), 8.0f, 1e-4f);
  Vector3 free = GrenadeLaunchVelocity({0, 1.5f, 0}, {40, 0, 0}, 100.0f, kG);
  EXPECT_NEAR(capped.y / capped.x, free.y / free.x, 1e-5f) << "same direction, less speed: it falls short";

  ExpectNear(GrenadeLaunchVelocity({0, 0, 0}, {0, 5, 0}, 100.0f, kG), {0, std::sqrt(2 * kG * 5), 0}, 1e-4f,
             "straight up, just enough to reach it");
  ExpectNear(GrenadeLaunchVelocity({0, 0, 0}, {0, 5, 0}, 3.0f, kG), {0, 3, 0}, 1e-5f, "straight up, capped");
  ExpectNear(GrenadeLaunchVelocity({0, 5, 0}, {0, 0, 0}, 100.0f, kG), {}, 0, "straight down: dropped");
  ExpectNear(GrenadeLaunchVelocity({0, 0, 0}, {3, 0, 4}, 10.0f, 0.0f), {6, 0, 8}, 1e-5f, "no gravity: straight");
  ExpectNear(GrenadeLaunchVelocity({0, 0, 0}, {3, 0, 4}, 0.0f, kG), {}, 0, "no speed");
  ExpectNear(GrenadeLaunchVelocity({std::nanf(""), 0, 0}, {3, 0, 4}, 10.0f, kG), {}, 0, "NaN");
}

TEST(GrenadePath, FollowsTheClosedFormParabolaUntilTheFuse) {
  Vector3 origin{0, 1.5f, 0}, target{12, 0, 5};
  GrenadeDescription g{kG, 0.5f, 0.4f};
  std::array<Vector3, 128> path;
  int n = PredictGrenadePath(origin, target, 30.0f, 0.12f, g, path);
  // 0, 0.12, 0.24, 0.36, 0.48 and the fuse at 0.5: the last step is cut to the fuse.
  ASSERT_EQ(n, 6);
  Vector3 v = GrenadeLaunchVelocity(origin, target, 30.0f, kG);
  float times[] = {0, 0.12f, 0.24f, 0.36f, 0.48f, 0.5f};
  for (int i = 0; i < n; ++i) ExpectNear(path[i], Parabola(origin, v, times[i]), 1e-4f, "point " + std::to_string(i));
}

TEST(GrenadePath, ReachesATargetInOpenSpace) {
  // What the game's throw test asks: the last point near the target. With no floor the grenade
  // would fall on past the target, so the fuse is set to the flight time.
  Vector3 origin{0, 1.5f, 0}, target{9, 1.5f, 0};
  Vector3 v = GrenadeLaunchVelocity(origin, target, 30.0f, kG);
  float flight = 9.0f / v.x;
  std::array<Vector3, 128> path;
  int n = PredictGrenadePath(origin, target, 30.0f, 0.05f, {kG, flight, 0.4f}, path);
  ASSERT_GT(n, 1);
  EXPECT_LT(Vector3::Distance(path[n - 1], target), 0.01f);
}

TEST(GrenadePath, BouncesOnTheFloorAndNeverPassesThroughIt) {
  BoxWorld floor;
  floor.AddFloor(0.0f);
  Vector3 origin{0, 1.5f, 0}, target{6, 0, 0};  // aimed at a spot on the floor
  GrenadeDescription g{kG, 3.0f, 0.5f};
  std::array<Vector3, 128> path;
  int n = PredictGrenadePath(origin, target, 30.0f, 0.05f, g, path, &floor);
  ASSERT_GT(n, 3);

  // The first point on the floor is the landing at the target, where the arc meets the floor.
  int landing = -1;
  for (int i = 0; i < n && landing < 0; ++i)
    if (path[i].y < 0.01f) landing = i;
  ASSERT_GT(landing, 0);
  ExpectNear(path[landing], {6, 0, 0}, 0.02f, "landing");

  // The next point flies from there with the mirrored velocity at half the speed.
  Vector3 v = GrenadeLaunchVelocity(origin, target, 30.0f, kG);
  float tLand = 6.0f / v.x;
  Vector3 vLand{v.x, v.y - kG * tLand, v.z};
  Vector3 vOut = Vector3{vLand.x, -vLand.y, vLand.z} * 0.5f;
  ExpectNear(path[landing + 1], Parabola(path[landing], vOut, 0.05f), 0.02f, "after the bounce");

  for (int i = 0; i < n; ++i) EXPECT_GE(path[i].y, -1e-4f) << "point " << i << " under the floor";
  EXPECT_GT(path[n - 1].x, 6.0f) << "it rolls on past the landing";
}

TEST(GrenadePath, ADeadGrenadeRestsWhereItLands) {
  BoxWorld floor;
  floor.AddFloor(0.0f);
  std::array<Vector3, 128> path;
  int n = PredictGrenadePath({0, 1.5f, 0}, {6, 0, 0}, 30.0f, 0.05f, {kG, 3.0f, 0.0f}, path, &floor);
  ASSERT_GT(n, 1);
  ExpectNear(path[n - 1], {6, 0, 0}, 0.02f, "the last point is where it rests");
  EXPECT_LT(n, 40) << "the prediction ends once it rests, not at the fuse";
}

TEST(GrenadePath, BufferAndInputLimits) {
  std::array<Vector3, 4> small;
  GrenadeDescription g;
  Vector3 origin{0, 1.5f, 0}, target{10, 0, 0};
  Vector3 v = GrenadeLaunchVelocity(origin, target, 30.0f, kG);
  ASSERT_EQ(PredictGrenadePath(origin, target, 30.0f, 0.1f, g, small), 4) << "stops when the buffer is full";
  ExpectNear(small[3], Parabola(origin, v, 0.3f), 1e-4f, "the last point written is the farthest predicted");

  std::array<Vector3, 8> buf;
  EXPECT_EQ(PredictGrenadePath(origin, target, 30.0f, 0.1f, g, std::span<Vector3>{}), 0);
  EXPECT_EQ(PredictGrenadePath(origin, target, 30.0f, 0.0f, g, buf), 0);
  EXPECT_EQ(PredictGrenadePath(origin, target, 30.0f, -1.0f, g, buf), 0);
  EXPECT_EQ(PredictGrenadePath({0, std::nanf(""), 0}, target, 30.0f, 0.1f, g, buf), 0);
  EXPECT_EQ(PredictGrenadePath(origin, target, 30.0f, 0.1f, {kG, 0.0f, 0.4f}, buf), 1) << "a fuse of 0 explodes in the hand";
  EXPECT_EQ(buf[0], origin);
}

TEST(GrenadeFlight, AStepOfAnyLengthLandsOnTheSameParabola) {
  GrenadeFlight a{{0, 2, 0}, {3, 4, 1}, false}, b = a;
  GrenadeDescription g;
  for (int i = 0; i < 10; ++i) AdvanceGrenade(a, 0.01f, g, nullptr);
  EXPECT_FLOAT_EQ(AdvanceGrenade(b, 0.1f, g, nullptr), 0.1f);
  ExpectNear(a.position, b.position, 1e-4f, "ten small steps or one large");
  ExpectNear(a.velocity, b.velocity, 1e-4f, "velocity");
  GrenadeFlight resting{{1, 0, 1}, {}, true};
  EXPECT_EQ(AdvanceGrenade(resting, 0.5f, g, nullptr), 0.5f);
  EXPECT_EQ(resting.position, Vector3(1, 0, 1));
}

}  // namespace
}  // namespace redoubt::kit
