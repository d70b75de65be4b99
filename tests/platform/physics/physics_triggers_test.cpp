#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_fixture.h"

namespace redoubt::physics {
namespace {

constexpr float kStep = 0.02f;

class TriggerTest : public testing::PhysicsTest {
 protected:
  std::vector<TriggerEntry> StepAndCollect() {
    EXPECT_TRUE(world.Step(kStep));
    std::vector<TriggerEntry> out(world.TriggerEntryCount());
    world.TriggerEntries(out);
    return out;
  }
};

// What walks through a 2 m trigger cube: each kind of collider that the entry rule counts.
enum class Walker { KinematicBody, DynamicBody, PosedCollider };

TEST_F(TriggerTest, EntryFiresOncePerEntryAndAgainAfterLeaving) {
  ColliderHandle zone = Box(Vector3::zero(), {1, 1, 1}, 11, true);
  // x of a 0.25 m ball per step, and the entries expected in that step.
  struct Frame {
    float x;
    int entries;
  };
  const Frame path[] = {{-3, 0}, {-2, 0}, {-1.2f, 1}, {-0.5f, 0}, {0, 0}, {0.5f, 0},  {1.2f, 0},
                        {2, 0},  {3, 0},  {0.9f, 1},  {0.9f, 0},  {5, 0}, {-1.1f, 1}, {-1.3f, 0}};
  float z = 0;
  for (Walker kind : {Walker::KinematicBody, Walker::DynamicBody, Walker::PosedCollider}) {
    SCOPED_TRACE(static_cast<int>(kind));
    z += 0.3f;  // each walker on its own line, all within the cube's depth
    ColliderHandle ball;
    if (kind == Walker::PosedCollider)
      ball = Sphere({-3, 0, z}, 0.25f);
    else
      ball = world.GetCollider(Ball({-3, 0, z}, 0.25f, kind == Walker::KinematicBody));
    for (const Frame& f : path) {
      SCOPED_TRACE(f.x);
      ASSERT_TRUE(world.SetPose(ball, {{f.x, 0, z}, {}}));
      std::vector<TriggerEntry> entries = StepAndCollect();
      ASSERT_EQ(static_cast<int>(entries.size()), f.entries);
      if (f.entries) {
        EXPECT_EQ(entries[0].trigger, zone);
        EXPECT_EQ(entries[0].other, ball);
        EXPECT_EQ(entries[0].triggerUserData, world.GetUserData(zone));
        EXPECT_EQ(entries[0].otherUserData, world.GetUserData(ball));
      }
    }
    world.DestroyCollider(ball);
  }
}

TEST_F(TriggerTest, StaticGeometryTouchingAStaticTriggerNeverCounts) {
  ColliderHandle zone = Box(Vector3::zero(), {2, 2, 2}, 11, true);
  ColliderHandle wall = Box({1, 0, 0});
  Box({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false);
  EXPECT_TRUE(StepAndCollect().empty());
  // Writing an unchanged pose (as an engine copying every transform does) is no move.
  ASSERT_TRUE(world.SetPose(wall, world.GetPose(wall)));
  ASSERT_TRUE(world.SetPose(zone, world.GetPose(zone)));
  EXPECT_TRUE(StepAndCollect().empty());
  // Moving it is: it was inside all along, but only now it is examined and found inside.
  ASSERT_TRUE(world.SetPose(wall, {{1.1f, 0, 0}, {}}));
  std::vector<TriggerEntry> entries = StepAndCollect();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].other, wall);
}

TEST_F(TriggerTest, EachEnteringColliderCountsInSlotOrder) {
  ColliderHandle zone = Box({0, 1, 0}, {2, 1, 2}, 11, true);
  // A character of three colliders on one kinematic root, all moving in together.
  ColliderHandle parts[] = {Add(Shape::Capsule(0.3f, 1.8f), {5, 0.9f, 0}, 10), Sphere({5, 1.7f, 0}, 0.15f, 10),
                            Box({5.3f, 1.2f, 0}, {0.1f, 0.3f, 0.1f}, 10)};
  BodyDef kinematic;
  kinematic.isKinematic = true;
  for (ColliderHandle p : parts) world.CreateBody(p, kinematic);
  EXPECT_TRUE(StepAndCollect().empty());
  for (ColliderHandle p : parts) {
    Pose pose = world.GetPose(p);
    pose.position.x -= 5;
    world.SetPose(p, pose);
  }
  std::vector<TriggerEntry> entries = StepAndCollect();
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].trigger, zone);
    EXPECT_EQ(entries[i].other, parts[i]);
  }
  // Paging through with a small buffer.
  TriggerEntry one[1];
  BufferFill fill = world.TriggerEntries(one, 2);
  EXPECT_EQ(fill.count, 1);
  EXPECT_EQ(fill.total, 3);
  EXPECT_EQ(one[0].other, parts[2]);
  EXPECT_EQ(world.TriggerEntries(one, 3).count, 0);
  EXPECT_EQ(world.TriggerEntries(one, -1).count, 0);
  EXPECT_TRUE(StepAndCollect().empty());
}

TEST_F(TriggerTest, DisablingOrDestroyingEndsTheOverlap) {
  ColliderHandle zone = Box(Vector3::zero(), {2, 2, 2}, 11, true);
  BodyHandle body = Ball(Vector3::zero());
  ColliderHandle ball = world.GetCollider(body);
  ASSERT_EQ(StepAndCollect().size(), 1u);
  EXPECT_TRUE(StepAndCollect().empty());

  ASSERT_TRUE(world.SetEnabled(ball, false));
  EXPECT_TRUE(StepAndCollect().empty());
  ASSERT_TRUE(world.SetEnabled(ball, true));
  EXPECT_EQ(StepAndCollect().size(), 1u) << "re-enabled inside: a new entry";

  ASSERT_TRUE(world.SetEnabled(zone, false));
  EXPECT_TRUE(StepAndCollect().empty());
  ASSERT_TRUE(world.SetEnabled(zone, true));
  EXPECT_EQ(StepAndCollect().size(), 1u);

  // The list of a step survives the callbacks that destroy what it names.
  ASSERT_TRUE(world.DestroyCollider(ball));
  EXPECT_EQ(world.TriggerEntryCount(), 1);
  TriggerEntry e;
  world.TriggerEntries(std::span(&e, 1));
  EXPECT_FALSE(world.IsValid(e.other));
  EXPECT_TRUE(StepAndCollect().empty());

  // Kinematic, so that the zone turned solid below does not push it out.
  ColliderHandle again = world.GetCollider(Ball(Vector3::zero(), 0.25f, true));  // takes the freed slot
  EXPECT_EQ(again.index, ball.index);
  std::vector<TriggerEntry> entries = StepAndCollect();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].other, again);

  ASSERT_TRUE(world.SetTrigger(zone, false));
  EXPECT_TRUE(StepAndCollect().empty());
  ASSERT_TRUE(world.SetTrigger(zone, true));
  EXPECT_EQ(StepAndCollect().size(), 1u);
}

TEST_F(TriggerTest, ShapesCountOnlyWhenTheyReallyTouch) {
  // Pairs whose boxes overlap but whose shapes do not, and pairs that just touch.
  struct Case {
    const char* what;
    Shape trigger, other;
    Vector3 offset;
    bool enters;
  };
  const Case cases[] = {
      {"spheres apart", Shape::Sphere(1), Shape::Sphere(0.5f), {1.6f, 0, 0}, false},
      {"spheres in", Shape::Sphere(1), Shape::Sphere(0.5f), {1.4f, 0, 0}, true},
      {"spheres diagonal apart", Shape::Sphere(1), Shape::Sphere(0.5f), {1.1f, 1.1f, 0}, false},
      {"box corner and sphere apart", Shape::Box({1, 1, 1}), Shape::Sphere(0.5f), {1.4f, 1.4f, 0}, false},
      {"box face and sphere in", Shape::Box({1, 1, 1}), Shape::Sphere(0.5f), {1.45f, 0, 0}, true},
      {"box and capsule side in", Shape::Box({1, 1, 1}), Shape::Capsule(0.3f, 2), {1.25f, 0.5f, 0}, true},
      {"box and capsule cap apart", Shape::Box({1, 1, 1}), Shape::Capsule(0.3f, 2), {1.25f, 1.9f, 0}, false},
      {"capsules crossed in", Shape::Capsule(0.5f, 4, Axis::X), Shape::Capsule(0.5f, 4), {1.9f, 0.9f, 0}, true},
      {"capsules apart", Shape::Capsule(0.5f, 4, Axis::X), Shape::Capsule(0.5f, 4), {0, 0, 1.1f}, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 20;
    Add(c.trigger, {x, 0, 0}, 11, true);
    ColliderHandle o = Add(c.other, Vector3{x, 0, 0} + c.offset);
    BodyDef kinematic;
    kinematic.isKinematic = true;
    world.CreateBody(o, kinematic);
    EXPECT_EQ(StepAndCollect().size(), c.enters ? 1u : 0u);
  }
}

TEST_F(TriggerTest, TwoTriggersMakeOnePairAndLayersDoNotFilter) {
  ColliderHandle low = Box(Vector3::zero(), {1, 1, 1}, 2, true);
  ColliderHandle moving = Sphere({5, 0, 0}, 0.5f, 30, true);
  BodyDef kinematic;
  kinematic.isKinematic = true;
  world.CreateBody(moving, kinematic);
  EXPECT_TRUE(StepAndCollect().empty());
  world.SetPose(moving, {{1, 0, 0}, {}});
  std::vector<TriggerEntry> entries = StepAndCollect();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, low);
  EXPECT_EQ(entries[0].other, moving);

  // A moving trigger sweeping over static geometry enters it too.
  ColliderHandle crate = Box({0, 0, 10});
  world.SetPose(moving, {{0, 0, 10}, {}});
  entries = StepAndCollect();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].trigger, moving);
  EXPECT_EQ(entries[0].other, crate);
}

TEST_F(TriggerTest, PausedStepsDeliverNothing) {
  Box(Vector3::zero(), {1, 1, 1}, 11, true);
  ColliderHandle ball = Sphere({5, 0, 0});
  world.SetPose(ball, {{0, 0, 0}, {}});
  EXPECT_FALSE(world.Step(0));
  EXPECT_EQ(world.TriggerEntryCount(), 0);
  EXPECT_EQ(StepAndCollect().size(), 1u) << "the move is still pending for the first real step";
}

}  // namespace
}  // namespace redoubt::physics
