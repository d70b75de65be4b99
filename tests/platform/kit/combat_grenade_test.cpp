// Live grenades: the flight follows the predicted path; the explosion damages what lies in its
// radius once per character, falling off toward the edge; the registry follows the fuse.

#include <gtest/gtest.h>

#include <array>

#include "combat_fixture.h"

namespace redoubt::kit::testing {
namespace {

class CombatGrenade : public CombatTest {
 protected:
  void MakeFloorAndWall() {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    Box(floor, {200, 1, 200});
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(LayerIndex::Cover);
    wall->transform()->SetPosition({0, 1, 9});
    Box(wall, {10, 2, 0.5f});
    Physics::SyncTransforms();
  }
};

TEST_F(CombatGrenade, FlightFollowsThePredictedPath) {
  MakeFloorAndWall();
  const PhysicsStaticWorld& world = PhysicsStaticWorld::Instance();
  const Vector3 origin{0, 1.5f, 0}, target{1, 0, 10};  // lands short of the wall's foot and bounces off it
  const float maxVelocity = 15, step = 0.05f, dt = 1.0f / 60.0f;
  GrenadeDescription description{9.81f, 3.0f, 0.4f};
  std::array<Vector3, 128> path;
  int count = PredictGrenadePath(origin, target, maxVelocity, step, description, path, &world);
  ASSERT_GT(count, 10);

  Grenade* grenade = GameObject::Create("Grenade")->AddComponent<Grenade>();
  grenade->Duration = description.Duration;
  grenade->Bounciness = description.Bounciness;
  grenade->Gravity = description.Gravity;
  ASSERT_TRUE(grenade->Throw(origin, target, maxVelocity, nullptr));
  EXPECT_FALSE(grenade->Throw(origin, target, maxVelocity, nullptr)) << "once";
  ASSERT_EQ(Grenade::All().size(), 1u);

  // Until the first bounce the predicted points are exact positions at multiples of the step; the
  // grenade's frames land on them every third frame.
  Vector3 launch = GrenadeLaunchVelocity(origin, target, maxVelocity, description.Gravity);
  int frame = 0;
  float worst = 0;
  int compared = 0;
  Vector3 last = origin;
  while (!grenade->HasExploded() && frame < 400) {
    last = grenade->Position();
    grenade->Step(dt, &world);
    ++frame;
    if (frame % 3 == 0 && frame / 3 < count && grenade->Velocity().y < 0 && grenade->Position().y > 0.05f &&
        (grenade->Velocity() - (launch + Vector3(0, -9.81f * frame * dt, 0))).magnitude() < 1e-3f)
      worst = std::max(worst, (grenade->Position() - path[frame / 3]).magnitude()), ++compared;
  }
  EXPECT_TRUE(grenade->HasExploded());
  EXPECT_NEAR(frame * dt, 3.0f, dt) << "the fuse";
  EXPECT_GT(compared, 5);
  EXPECT_LT(worst, 0.01f);
  // After the bounces, where it explodes: within a few centimetres of the prediction's last point.
  EXPECT_LT((last - path[count - 1]).magnitude(), 0.05f)
      << "real " << last.x << "," << last.y << "," << last.z << " predicted " << path[count - 1].x << ","
      << path[count - 1].y << "," << path[count - 1].z;
  EXPECT_LT(last.z, 9.0f) << "it bounced back off the wall";
  EXPECT_TRUE(Grenade::All().empty());
}

TEST_F(CombatGrenade, ExplosionDamagesWhatIsInItsRadiusOnce) {
  MakeFloorAndWall();
  GameObject* thrower = GameObject::Create("Thrower");
  auto* throwerLog = thrower->AddComponent<CombatLog>();
  Target near = MakeTarget("Near", {1, 0, 0});
  Target mid = MakeTarget("Mid", {-3.5f, 0, 0});
  Target far = MakeTarget("Far", {7, 0, 0});
  // A crate with kit health and no zones, on the Character layer.
  GameObject* crate = GameObject::Create("Crate");
  crate->SetLayer(LayerIndex::Character);
  crate->transform()->SetPosition({0, 0.5f, -2});
  Box(crate, {1, 1, 1});
  auto* crateHealth = crate->AddComponent<CharacterHealth>();
  Physics::SyncTransforms();

  GameObject* object = GameObject::Create("Grenade");
  object->transform()->SetPosition({0, 0.1f, 0});
  Grenade* grenade = object->AddComponent<Grenade>();
  grenade->Duration = 0.5f;
  grenade->Damage = 100;
  grenade->ExplosionRadius = 5;
  Ref<GameObject> alive(object);
  ASSERT_TRUE(grenade->Activate({}, thrower));
  EXPECT_FLOAT_EQ(grenade->Timer, 0.5f);
  Frames(20);
  EXPECT_GT(grenade->Timer, 0.0f);
  EXPECT_EQ(Grenade::All().size(), 1u);
  Frames(20);
  EXPECT_FALSE(alive) << "gone after its explosion";
  EXPECT_TRUE(Grenade::All().empty());

  ASSERT_EQ(near.log->hits.size(), 1u) << "one hit for a character with two zones in the blast";
  ASSERT_EQ(mid.log->hits.size(), 1u);
  EXPECT_TRUE(far.log->hits.empty());
  EXPECT_FLOAT_EQ(far.health->Health, 100.0f);
  EXPECT_EQ(near.log->hits[0].Type, HitType::Explosion);
  EXPECT_EQ(near.log->hits[0].Attacker, thrower);
  // Falloff by the distance to the nearest zone's bounds (the torso), 1 at the centre, 0.2 at 5 m.
  auto expected = [](float d) { return 100.0f * (1.0f - 0.8f * d / 5.0f); };
  float nearDistance = Vector3(0.7f, 0.9f, 0).magnitude() - 0.0f;  // torso box corner (0.7, 0.9..1.5)
  EXPECT_NEAR(100 - near.health->Health, expected(nearDistance), 1.0f);
  EXPECT_GT(100 - near.health->Health, 100 - mid.health->Health);
  EXPECT_GT(100 - mid.health->Health, 0.0f);
  EXPECT_LT(crateHealth->Health, 100.0f) << "kit health without zones";
  EXPECT_EQ(throwerLog->successes.size(), 3u);
  EXPECT_EQ(Grenade::LastVictims().size(), 3u);
}

}  // namespace
}  // namespace redoubt::kit::testing
