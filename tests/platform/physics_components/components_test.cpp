// Colliders and bodies as components: queries find components, triggers reach both objects,
// dynamic bodies drive their transforms.

#include <functional>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt::testing {
namespace {

// Records the name of the other collider's object on each entry; the trigger test puts one on both
// objects to see what each side is told.
struct TriggerLog : Component {
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider* other) override { entered.push_back(other->name()); }
};
const TypeRegistration<TriggerLog> kTriggerLog = Reflect<TriggerLog>("TriggerLog");

class PhysicsComponents : public EngineTest {};

TEST_F(PhysicsComponents, ScenesBuildCollidersThatRaysFindByLayer) {
  // Along the ray at y = 0.5 the near faces lie at z = 1 for Zone, 4.5 for Cover and 9.5 for Wall,
  // so the object hit tells which filter was applied.
  WriteContent("scenes/Range.json", R"({"objects": [
    {"name": "Wall", "layer": 0, "position": [0, 1, 10], "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 1]}}]},
    {"name": "Cover", "layer": 8, "position": [0, 0.5, 5], "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 1]}}]},
    {"name": "Zone", "layer": 11, "position": [0, 0.5, 2], "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]}
  ]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Range"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), &hit, Mathf::Infinity, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->name(), "Cover");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  // With only layer 0 in the mask, the ray passes the nearer Zone on layer 11 and Cover on layer
  // 8.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), &hit, Mathf::Infinity, LayerMask::GetMask(0)));
  EXPECT_EQ(hit.transform->name(), "Wall");
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider->name(), "Zone") << "queries hit triggers by default";
  // Changes the default for the queries that follow, which do not say how to treat triggers.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider->name(), "Cover");

  std::vector<Collider*> found;
  // Relies on the switch above: the sphere spans z = 2.8 to 5.2 and would also overlap Zone, which
  // reaches to z = 3.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 4}, 1.2f, found), 1);
  EXPECT_EQ(found[0]->name(), "Cover");

  // The next ray is cast without a sync or a frame in between, so deactivating the object must
  // take effect at once.
  GameObject::Find("Cover")->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vector3::forward(), &hit));
  EXPECT_EQ(hit.collider->name(), "Wall") << "an inactive object's collider leaves the world";
}

TEST_F(PhysicsComponents, TransformsMovedByCodeAreSeenAfterSync) {
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider>();
  box->transform()->SetPosition({0, 0, 3});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
  // The unit box is centred at 3, which puts its near face at 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  box->transform()->SetPosition({0, 0, 6});
  Frames(1);  // the loop synchronises after Update
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

// The sync reads a collider's transform only when something up its hierarchy was written to: every
// way of moving an ancestor must still reach the world.
TEST_F(PhysicsComponents, ChildCollidersFollowEveryChangeUpTheirHierarchy) {
  // Box hangs under Parent, which hangs under Holder; Other starts as a separate root at z = 4 and
  // takes over Parent halfway through the cases.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition({0, 0, 4});
  GameObject* parent = GameObject::Create("Parent", holder->transform(), nullptr);
  GameObject* box = GameObject::Create("Box", parent->transform(), nullptr);
  box->AddComponent<BoxCollider>();
  box->transform()->SetLocalPosition({0, 0, 3});
  struct Case {
    const char* change;
    std::function<void()> make;
    float distance;  // to the box's near face along +z from the origin
  };
  // The cases build on each other, so their order matters. Keeping its place under Other (z = 4)
  // gives Parent a local z of -2. With Other at 6 the box is at 6 - 2 + 3 = 7, near face 6.5. Back
  // under Holder (z = 1) with that local -2, the box is at 1 - 2 + 3 = 2, near face 1.5. Doubling
  // Holder's z scale puts it at 1 - 4 + 6 = 3 and its half depth at 1, so the near face is at 2.
  const Case cases[] = {
      {"none yet", [] {}, 2.5f},
      {"the holder moved", [&] { holder->transform()->SetPosition({0, 0, 1}); }, 3.5f},
      {"the parent moved locally", [&] { parent->transform()->SetLocalPosition({0, 0, 1}); }, 4.5f},
      {"the holder turned on itself",
       [&] { holder->transform()->Rotate(Vector3{0, 180, 0}, Space::Self); }, -1.0f},  // now behind
      {"the holder turned back", [&] { holder->transform()->Rotate(Vector3::up(), 180, Space::Self); }, 4.5f},
      {"the parent went to another holder, keeping its place",
       [&] { parent->transform()->SetParent(other->transform(), true); }, 4.5f},
      {"the new holder moved", [&] { other->transform()->SetPosition({0, 0, 6}); }, 6.5f},
      {"the parent went back, keeping its local place",
       [&] { parent->transform()->SetParent(holder->transform(), false); }, 1.5f},
      {"the holder was scaled", [&] { holder->transform()->SetLocalScale({1, 1, 2}); }, 2.0f},
  };
  for (const Case& c : cases) {
    c.make();
    Physics::SyncTransforms();
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit);
    // A negative distance marks a case where the ray must miss: the half turn takes the box to z =
    // 1 - 4 = -3, behind the origin.
    if (c.distance < 0) {
      EXPECT_FALSE(found) << c.change;
      continue;
    }
    ASSERT_TRUE(found) << c.change;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.change;
  }
}

TEST_F(PhysicsComponents, TriggerEntriesReachBothObjectsOncePerEntry) {
  GameObject* zone = GameObject::Create("Zone");
  auto* sphere = zone->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 1;
  // The trigger flag and the radius are written straight to the fields, so the refresh has to come
  // after both.
  sphere->RefreshShape();
  auto* zoneLog = zone->AddComponent<TriggerLog>();

  GameObject* walker = GameObject::Create("Walker");
  walker->AddComponent<CapsuleCollider>();
  auto* body = walker->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* walkerLog = walker->AddComponent<TriggerLog>();
  // Placed outside the zone before the first frame runs, so that the walk below makes the first
  // entry.
  walker->transform()->SetPosition({0, 0, -5});
  Frames(5);
  // Moves 0.25 m per frame, far less than the 2 m width of the zone, so the walker spends several
  // frames inside and a repeated report would show up in the logs.
  for (float z = -5; z <= 5; z += 0.25f) {
    walker->transform()->SetPosition({0, 0, z});
    World::Frame(0.02f);
  }
  // Each log names the opposite object, and one crossing leaves one entry on each side.
  EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Walker"}));
  EXPECT_EQ(walkerLog->entered, (std::vector<std::string>{"Zone"}));
  for (float z = 5; z >= -5; z -= 0.25f) {
    walker->transform()->SetPosition({0, 0, z});
    World::Frame(0.02f);
  }
  EXPECT_EQ(zoneLog->entered.size(), 2u) << "leaving and coming back is a new entry";
}

TEST_F(PhysicsComponents, DynamicBodiesMoveTheirTransformsAndKinematicOnesDoNot) {
  GameObject* crate = GameObject::Create("Crate");
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  body->useGravity = false;  // handed to the world at the next step
  Physics::SyncTransforms();
  // VelocityChange ignores the mass, so the crate moves at 2 m/s; the expected 2 m takes the 60
  // frames as one second.
  body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  Frames(60);
  EXPECT_NEAR(crate->transform()->position().z, 2.0f, 0.1f);

  GameObject* statue = GameObject::Create("Statue");
  statue->transform()->SetPosition({5, 0, 0});
  statue->AddComponent<BoxCollider>();
  auto* fixed = statue->AddComponent<Rigidbody>();
  fixed->SetIsKinematic(true);
  // Even a large impulse must leave a kinematic body where it is, hence the exact comparison of
  // positions below.
  fixed->AddForce({0, 0, 100}, ForceMode::Impulse);
  Frames(30);
  EXPECT_EQ(statue->transform()->position(), Vector3(5, 0, 0));
}

}  // namespace
}  // namespace redoubt::testing
