// A rigid body on an object switched on after loading, as a scene wave switches its dummies on, is
// in the world: the collider listed before it attaches it, and the body's own enabling must not
// attach it a second time (which failed and left the body out of physics, so hits never pushed it).

#include <gtest/gtest.h>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt::testing {
namespace {

class SwitchedOnBody : public EngineTest {};

TEST_F(SwitchedOnBody, TakesAnImpulseWhicheverComesFirstOfColliderAndBody) {
  for (bool colliderFirst : {true, false}) {
    World::Reset();
    GameObject* crate = GameObject::Create("Crate");
    crate->SetActive(false);
    Rigidbody* body = nullptr;
    if (colliderFirst) crate->AddComponent<BoxCollider>();
    body = crate->AddComponent<Rigidbody>();
    body->useGravity = false;
    if (!colliderFirst) crate->AddComponent<BoxCollider>();
    Frames(1);
    crate->SetActive(true);
    ASSERT_NE(body->handle().generation, 0u) << (colliderFirst ? "collider first" : "body first");
    body->AddForce({0, 0, 2}, ForceMode::Impulse);
    Frames(30);
    EXPECT_GT(crate->transform()->position().z, 0.5f) << (colliderFirst ? "collider first" : "body first");
    crate->SetActive(false);
    crate->SetActive(true);
    EXPECT_NE(body->handle().generation, 0u) << "and again after a second switch";
  }
}

}  // namespace
}  // namespace redoubt::testing
