#pragma once
// Small scenes for the physics tests: a world and one-line colliders.

#include <gtest/gtest.h>

#include "platform/engine/physics/physics_world.h"

namespace redoubt::physics::testing {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld world;

  ColliderHandle Add(const Shape& shape, Vector3 position, int layer = 0, bool trigger = false,
                     Quaternion rotation = Quaternion::identity()) {
    ColliderDef def;
    def.shape = shape;
    def.pose = {position, rotation};
    def.layer = layer;
    def.isTrigger = trigger;
    def.userData = ++nextUserData;
    ColliderHandle h = world.CreateCollider(def);
    EXPECT_FALSE(h.IsNull());
    return h;
  }
  ColliderHandle Box(Vector3 position, Vector3 half = {0.5f, 0.5f, 0.5f}, int layer = 0, bool trigger = false) {
    return Add(Shape::Box(half), position, layer, trigger);
  }
  ColliderHandle Sphere(Vector3 position, float radius = 0.5f, int layer = 0, bool trigger = false) {
    return Add(Shape::Sphere(radius), position, layer, trigger);
  }
  /// A dynamic (or kinematic) sphere body without gravity, so it only moves when told to.
  BodyHandle Ball(Vector3 position, float radius = 0.25f, bool kinematic = false) {
    ColliderHandle c = Sphere(position, radius);
    BodyDef def;
    def.isKinematic = kinematic;
    def.useGravity = false;
    BodyHandle b = world.CreateBody(c, def);
    EXPECT_FALSE(b.IsNull());
    return b;
  }

  std::uint64_t nextUserData = 100;
};

}  // namespace redoubt::physics::testing
