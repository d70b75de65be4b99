/*
 * Checks what the world accepts as a collider and how it treats handles and settings afterwards.
 * Definitions with one spoiled field must be refused without leaving a collider behind, handles to
 * destroyed colliders must fail in every call tried here, and accepted settings must read back.
 * The tests work through return values and getters, with a ray as a second witness that the
 * surviving collider is where it should be. No simulation step is needed for any of it.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

namespace redoubt::physics {
namespace {

using testing::PhysicsTest;

TEST_F(PhysicsTest, UnusableDefinitionsAreRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // one receives a fresh default definition and breaks a single field, so a refusal can be
    // traced to that field.
    void (*spoil)(ColliderDef&);
  };
  const Case cases[] = {
      {"layer 32", [](ColliderDef& d) { d.layer = 32; }},
      {"layer -1", [](ColliderDef& d) { d.layer = -1; }},
      {"negative box",
       [](ColliderDef& d) {
         d.shape = Shape::Box({1, -1, 1});
       }},
      {"negative radius", [](ColliderDef& d) { d.shape = Shape::Sphere(-0.1f); }},
      {"negative height", [](ColliderDef& d) { d.shape = Shape::Capsule(0.5f, -2); }},
      {"capsule axis", [](ColliderDef& d) { d.shape = Shape::Capsule(0.5f, 2, static_cast<Axis>(3)); }},
      {"shape type", [](ColliderDef& d) { d.shape.type = static_cast<ShapeType>(9); }},
      {"NaN centre", [](ColliderDef& d) { d.shape.center.y = NAN; }},
      {"NaN position", [](ColliderDef& d) { d.pose.position.x = NAN; }},
      {"infinite position", [](ColliderDef& d) { d.pose.position.z = INFINITY; }},
      {"zero rotation",
       [](ColliderDef& d) {
         d.pose.rotation = {0, 0, 0, 0};
       }},
      {"NaN rotation", [](ColliderDef& d) { d.pose.rotation.w = NAN; }},
      {"NaN scale", [](ColliderDef& d) { d.scale.x = NAN; }},
  };
  for (const Case& c : cases) {
    ColliderDef def;
    c.spoil(def);
    EXPECT_TRUE(world.CreateCollider(def).IsNull()) << c.what;
  }
  // A refusal must not leave a half-made collider in the count.
  EXPECT_EQ(world.ColliderCount(), 0);
  ColliderDef flat;
  flat.shape = Shape::Box({1, 0, 1});  // zero thickness is a usable floor
  EXPECT_FALSE(world.CreateCollider(flat).IsNull());
}

TEST_F(PhysicsTest, StaleHandlesFailSafelyEvenAfterTheSlotIsReused) {
  ColliderHandle old = Box({0, 0, 5});
  // The body has to exist before the collider goes, so that the checks below can show that
  // destroying a collider also invalidates the body attached to it.
  BodyHandle oldBody = world.CreateBody(old);
  ASSERT_FALSE(oldBody.IsNull());
  ASSERT_TRUE(world.DestroyCollider(old));
  ColliderHandle fresh = Box({0, 0, 8});
  // Index and generation together identify a collider. If the slot were not reused, the old handle
  // would fail merely because its slot is empty, and the generation check would go untested.
  ASSERT_EQ(fresh.index, old.index);  // the slot came back...
  ASSERT_NE(fresh.generation, old.generation);

  // ...but every call with the old handle fails without touching the new collider.
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_FALSE(world.IsValid(oldBody));
  EXPECT_FALSE(world.DestroyCollider(old));
  EXPECT_FALSE(world.SetPose(old, {{0, 0, 1}, {}}));
  EXPECT_FALSE(world.SetEnabled(old, false));
  EXPECT_FALSE(world.SetLayer(old, 3));
  EXPECT_FALSE(world.SetTrigger(old, true));
  EXPECT_FALSE(world.SetUserData(old, 1));
  EXPECT_FALSE(world.SetScale(old, {2, 2, 2}));
  EXPECT_FALSE(world.SetShape(old, Shape::Sphere(1)));
  // Getters have no failure flag, so a stale handle yields a recognisable value instead: -1 for
  // the layer, 0 for the user data and a null handle for the body.
  EXPECT_EQ(world.GetLayer(old), -1);
  EXPECT_EQ(world.GetUserData(old), 0u);
  EXPECT_TRUE(world.GetBody(old).IsNull());
  EXPECT_TRUE(world.CreateBody(old).IsNull());
  EXPECT_FALSE(world.AddForce(oldBody, {0, 0, 1}, ForceMode::Impulse));
  EXPECT_FALSE(world.SetVelocity(oldBody, {1, 0, 0}));
  EXPECT_FALSE(world.DestroyBody(oldBody));
  EXPECT_TRUE(world.GetCollider(oldBody).IsNull());
  // A default handle is null, and index 999 lies far beyond the single slot used here, so the
  // lookup has to check the range before it compares generations.
  EXPECT_FALSE(world.IsValid(ColliderHandle{}));
  EXPECT_FALSE(world.IsValid(ColliderHandle{999, 1}));

  EXPECT_TRUE(world.IsEnabled(fresh));
  EXPECT_EQ(world.GetPose(fresh).position, (Vector3{0, 0, 8}));
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3::zero(), Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider, fresh);
  EXPECT_EQ(world.ColliderCount(), 1);
}

TEST_F(PhysicsTest, PoseAndSettingsReadBack) {
  ColliderHandle h = Box({1, 2, 3});
  Quaternion turn = Quaternion::AngleAxis(30, Vector3::up());
  // Rotations come back normalised.
  ASSERT_TRUE(world.SetPose(h, {{4, 5, 6}, {turn.x * 3, turn.y * 3, turn.z * 3, turn.w * 3}}));
  Pose p = world.GetPose(h);
  EXPECT_EQ(p.position, (Vector3{4, 5, 6}));
  EXPECT_NEAR(Quaternion::Angle(p.rotation, turn), 0, 0.05f);
  EXPECT_FALSE(world.SetPose(h, {{0, 0, 0}, {0, 0, 0, 0}}));
  EXPECT_FALSE(world.SetPose(h, {{NAN, 0, 0}, {}}));
  // The refused poses asked for other positions, so reading 4, 5, 6 shows that a bad pose is
  // dropped as a whole.
  EXPECT_EQ(world.GetPose(h).position, (Vector3{4, 5, 6}));

  ASSERT_TRUE(world.SetUserData(h, 77));
  EXPECT_EQ(world.GetUserData(h), 77u);
  ASSERT_TRUE(world.SetTrigger(h, true));
  EXPECT_TRUE(world.IsTrigger(h));
  ASSERT_TRUE(world.SetShape(h, Shape::Sphere(2)));
  EXPECT_EQ(world.GetShape(h).type, ShapeType::Sphere);
  EXPECT_FALSE(world.SetShape(h, Shape::Sphere(-2)));
  // The radius of 2 also proves that the refused shape was not stored. The centre follows the pose
  // set earlier, with no Step in between.
  Bounds b = world.GetBounds(h);
  EXPECT_NEAR(b.extents.x, 2, 1e-5f);
  EXPECT_NEAR(b.center.z, 6, 1e-5f);
}

}  // namespace
}  // namespace redoubt::physics
