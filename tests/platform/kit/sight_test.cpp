// Closest static hits, the obstruction test and the sight test, against a world of boxes.

#include "platform/kit/sight.h"

#include <gtest/gtest.h>

#include "box_world.h"

namespace redoubt::kit {
namespace {

using testing::BoxWorld;

// A wall 1 thick between z = 4.5 and z = 5.5, 3 tall, from x = -5 to 5.
BoxWorld WallWorld() {
  BoxWorld w;
  w.Add({0, 1.5f, 5}, {5, 1.5f, 0.5f});
  return w;
}

TEST(Obstruction, ClosestHitOrTheEndOfTheSegment) {
  BoxWorld w = WallWorld();
  Vector3 hit = ClosestStaticHit(w, {0, 1, 0}, {0, 1, 10});
  EXPECT_NEAR(hit.z, 4.5f, 1e-5f);
  EXPECT_EQ(ClosestStaticHit(w, {0, 1, 0}, {0, 1, 4}), Vector3(0, 1, 4)) << "nothing in between";
  EXPECT_EQ(ClosestStaticHit(w, {0, 4, 0}, {0, 4, 10}), Vector3(0, 4, 10)) << "over the wall";
}

TEST(Obstruction, HitsNearTheTargetDoNotCount) {
  BoxWorld w = WallWorld();
  struct Case {
    const char* name;
    Vector3 to;
    float threshold;
    bool obstructed;
  } cases[] = {
      {"through the wall", {0, 1, 10}, 0.4f, true},
      {"short of the wall", {0, 1, 4}, 0.4f, false},
      {"a point on the wall's face", {0, 1, 4.5f}, 0.4f, false},
      {"a point just behind the face, within the threshold", {0, 1, 4.8f}, 0.4f, false},
      {"a point past the threshold inside the wall", {0, 1, 5.0f}, 0.4f, true},
      {"zero threshold: any hit counts", {0, 1, 4.8f}, 0.0f, true},
      {"around the end of the wall", {12, 1, 10}, 0.4f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsObstructed(w, {0, 1, 0}, c.to, c.threshold), c.obstructed) << c.name;
}

TEST(Sight, DistanceFieldOfViewAndObstacles) {
  BoxWorld w = WallWorld();
  SightObserver eye{{0, 1.6f, 0}, {0, 0, 1}, nullptr};
  struct Case {
    const char* name;
    Vector3 point;
    float maxDistance, fov;
    bool seen;
  } cases[] = {
      {"ahead, in range", {0, 1, 4}, 10, 90, true},
      {"ahead, out of range", {0, 1, 4}, 3, 90, false},
      {"the boundary of the range", {0, 1.6f, 4}, 4, 90, true},
      {"behind the wall", {0, 1, 8}, 20, 90, false},
      {"behind, narrow field", {0, 1, -4}, 10, 90, false},
      {"behind, all-round field", {0, 1, -4}, 10, 360, true},
      {"just inside a 90 degree field", {3.9f, 1.6f, 4}, 10, 90, true},
      {"just outside it", {4.2f, 1.6f, 4}, 10, 90, false},
      {"a wide field of 200 sees slightly behind", {4, 1.6f, -0.6f}, 10, 200, true},
      {"height never leaves the field", {0, 30, 1}, 40, 10, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInSight(w, eye, c.point, c.maxDistance, c.fov, 1.0f), c.seen) << c.name;
}

TEST(Sight, TheObserverDoesNotBlockItselfAndTheTargetSurfaceIsIgnored) {
  BoxWorld w = WallWorld();
  auto* self = reinterpret_cast<const GameObject*>(&w);  // an identity only, never dereferenced
  w.Add({0, 1, 0.3f}, {0.4f, 1, 0.2f}, self);            // the observer's own body in front of its eye
  SightObserver eye{{0, 1.6f, 0}, {0, 0, 1}, self};
  EXPECT_TRUE(IsInSight(w, eye, {0, 1, 4}, 10, 90, 1.0f));
  eye.self = nullptr;
  EXPECT_FALSE(IsInSight(w, eye, {0, 1, 4}, 10, 90, 1.0f)) << "anyone else's box blocks";
  // A search point on the far face of the wall, seen through the wall's thickness of 1 m: an
  // ignore distance above 1 lets it count as seen, the usual 1 does not.
  SightObserver clear{{0, 1.6f, 0}, {0, 0, 1}, nullptr};
  BoxWorld wall = WallWorld();
  EXPECT_FALSE(IsInSight(wall, clear, {0, 1, 5.5f}, 10, 90, 1.0f));
  EXPECT_TRUE(IsInSight(wall, clear, {0, 1, 5.5f}, 10, 90, 1.1f));
}

TEST(Sight, OutOfTheConeCastsNoRay) {
  BoxWorld w = WallWorld();
  SightObserver eye{{0, 1.6f, 0}, {0, 0, 1}, nullptr};
  EXPECT_FALSE(IsInSight(w, eye, {0, 1, -8}, 10, 90, 1.0f));
  EXPECT_FALSE(IsInSight(w, eye, {0, 1, 80}, 10, 90, 1.0f));
  EXPECT_EQ(w.casts, 0) << "distance and field are tested before the world is asked";
}

}  // namespace
}  // namespace redoubt::kit
