// Guns: shots into hit zones with scaled damage and both hit messages, a character's body capsule
// round its zones, the shooter's own body and static geometry in the way, the per-frame ray and
// error, fire interval and reload timing, the player's fire event and the effect-pool slots.

#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace redoubt::kit::testing {
namespace {

// Fires guns at targets from the range helpers and checks both ends of a shot: health and recorded
// messages on the struck side, LastShot, ammunition and events on the shooter's. Tests that need a
// strike build the objects, set the gun's fields, sync the transforms so that physics sees the
// colliders in place, and only then fire. Step moves the gun's cooldown and reload timers by hand,
// while Frames runs its own update, which also ends its one-frame ray and error. Static events and
// the effect pool outlive a test, so they are detached before it ends.
class CombatGun : public CombatTest {};

TEST_F(CombatGun, HeadShotDealsScaledDamageAndSendsBothMessages) {
  Shooter s = MakeShooter();
  Target t = MakeTarget("Dummy", {0, 0, 10});
  auto* headLog = t.head->gameObject()->AddComponent<CombatLog>();
  s.gun->Damage = 10;
  Physics::SyncTransforms();

  ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  EXPECT_FLOAT_EQ(t.health->Health, 75.0f) << "10 x the head's 2.5";
  ASSERT_EQ(t.log->hits.size(), 1u);
  const Hit& hit = t.log->hits[0];
  EXPECT_FLOAT_EQ(hit.Damage, 25.0f);
  EXPECT_TRUE(hit.isHead);
  EXPECT_EQ(hit.Type, HitType::Rifle);
  EXPECT_EQ(hit.Attacker, s.root);
  EXPECT_EQ(hit.Target, t.root);
  // The head sphere is centred at z = 10 with radius 0.15, so its near side is at 9.85; the
  // tolerance leaves room for the shot's slight climb from the gun at 1.5 m to the head at 1.7 m.
  EXPECT_NEAR(hit.Position.z, 10 - 0.15f, 0.02f);
  EXPECT_LT(hit.Normal.z, -0.9f) << "the normal faces the shooter";
  EXPECT_EQ(headLog->hits.size(), 1u) << "the struck zone's own object hears it too";
  ASSERT_EQ(s.log->successes.size(), 1u);
  EXPECT_FLOAT_EQ(s.log->successes[0].Damage, 25.0f);
  EXPECT_EQ(s.log->successes[0].Target, t.root);
  EXPECT_TRUE(s.gun->LastShot().head);
  EXPECT_EQ(s.gun->LoadedBulletCount, 29);

  // The torso has no scale of its own.
  s.gun->Step(1);
  // The one-second step has cleared the first shot's fire interval, so this shot is accepted; it
  // takes the plain 10, from 75 to 65.
  ASSERT_TRUE(s.gun->Fire({0, 1.2f, 10}));
  EXPECT_FLOAT_EQ(t.health->Health, 65.0f);
  EXPECT_FALSE(t.log->hits.back().isHead);
}

TEST_F(CombatGun, KillingHeadShotRunsTheDeathOnce) {
  Shooter s = MakeShooter();
  Target t = MakeTarget("Dummy", {0, 0, 10}, 2.0f, 30);
  s.gun->Damage = 10;
  s.gun->FireRate = 1000;
  Physics::SyncTransforms();
  int died = 0, headshots = 0;
  GameObject* headshotOf = nullptr;
  t.health->Died.Add([&] { ++died; });
  ListenerId id = CharacterHealth::HeadshotKill().Add([&](GameObject* o) { ++headshots, headshotOf = o; });

  // A head shot deals 10 x 2 = 20, so 30 health goes to 10 and then stops at 0. The second shot
  // kills; the last two must neither repeat the death events nor push health below zero.
  for (int i = 0; i < 4; ++i) {
    s.gun->Step(1);
    ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  }
  // The event is static and the listener captures locals by reference, so it must be gone before
  // the test returns.
  CharacterHealth::HeadshotKill().Remove(id);
  EXPECT_EQ(t.health->Health, 0.0f);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(headshots, 1);
  EXPECT_EQ(headshotOf, t.root);
  EXPECT_EQ(t.log->dead, 1) << "a target without a motor is told of its death";
  EXPECT_EQ(t.log->hits.size(), 4u) << "shots at the dead still strike";
}

// A health component outside the kit: a zone finds it through the HealthTarget interface. It adds
// up the damage and keeps the other arguments of the latest call, so the test can check what the
// zone passed on.
struct GameHealth : Component, HealthTarget {
  float taken = 0;
  GameObject* sender = nullptr;
  Rigidbody* body = nullptr;
  bool head = false;
  void ReceiveZoneDamage(float amount, GameObject* s, const RaycastHit&, Rigidbody* b, bool isHead) override {
    taken += amount, sender = s, body = b, head = isHead;
  }
};

TEST_F(CombatGun, ZoneBelowAGameHealthDamagesItInsteadOfTheKitHealth) {
  Shooter s = MakeShooter();
  Target t = MakeTarget("Dummy", {0, 0, 10});
  auto* game = t.root->AddComponent<GameHealth>();
  // The body sits on the head's own object, so the test can tell that the struck zone's rigidbody
  // is handed over; kinematic keeps physics forces from moving it.
  auto* rb = t.head->gameObject()->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  Physics::SyncTransforms();

  ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  EXPECT_FLOAT_EQ(game->taken, 25.0f);
  EXPECT_EQ(game->sender, s.gun->gameObject()) << "the zone's sender is the gun's object";
  EXPECT_EQ(game->body, rb);
  EXPECT_TRUE(game->head);
  EXPECT_FLOAT_EQ(t.health->Health, 100.0f);
}

// The player's set-up: the motor's capsule on the character's object round its zones. A shot or a
// blow that meets the capsule first hurts the kit health at the weapon's damage (it used to report
// the damage and deal none); one that reaches a zone goes through the zone, once.
TEST_F(CombatGun, BodyCapsuleRoundTheZonesTakesShotsAndBlowsOnTheKitHealth) {
  Shooter s = MakeShooter();
  s.gun->Damage = 10;
  Target t = MakeTarget("Player", {0, 0, 10}, 2.5f, 100);
  auto* capsule = t.root->AddComponent<CapsuleCollider>();
  // The capsule reaches from the feet to 1.6 m. Its 0.4 radius encloses the torso sphere of 0.3,
  // so a level shot meets it first, while the head sphere, from 1.55 to 1.85 m, sticks out at the
  // top.
  capsule->radius = 0.4f;
  capsule->height = 1.6f;
  capsule->center = {0, 0.8f, 0};
  capsule->RefreshShape();
  Physics::SyncTransforms();

  ASSERT_TRUE(s.gun->Fire({0, 1.2f, 10}));
  EXPECT_FLOAT_EQ(t.health->Health, 90.0f) << "the capsule took the torso shot, unscaled";
  EXPECT_FLOAT_EQ(s.gun->LastShot().damage, 10.0f);
  EXPECT_FALSE(s.gun->LastShot().zone);
  ASSERT_EQ(t.log->hits.size(), 1u);
  EXPECT_EQ(t.log->hits[0].Target, t.root);

  s.gun->Step(1);
  // Aimed at 1.72 m, the shot passes over the capsule's top and into the head: 90 - 10 x 2.5 = 65.
  // Had the capsule been charged as well, health would be 55.
  ASSERT_TRUE(s.gun->Fire({0, 1.72f, 10}));
  EXPECT_FLOAT_EQ(t.health->Health, 65.0f) << "the head above the capsule: the zone's 2.5, not more";

  BaseMelee* fist = Child(s.root, "Fist", {}, 0)->AddComponent<BaseMelee>();
  fist->Character = s.root;
  fist->Damage = 20;
  t.root->transform()->SetPosition({0, 0, 1.5f});
  Physics::SyncTransforms();
  // The blow starts inside the shooter's own capsule, which must not stop it. The target's capsule
  // begins at z = 1.1 and its torso zone only beyond that, so the kit health takes the plain 20,
  // from 65 to 45.
  ASSERT_TRUE(fist->Strike({0, 1.0f, 0}, {0, 1.0f, 1.5f}));
  EXPECT_FLOAT_EQ(t.health->Health, 45.0f) << "the blow on the capsule";
}

TEST_F(CombatGun, CameraRayPassesTheShootersBodyAndStopsAtWalls) {
  Shooter s = MakeShooter();
  Target t = MakeTarget("Dummy", {0, 0, 10});
  Physics::SyncTransforms();

  // The camera sits behind the shooter: the ray crosses the shooter's own capsule first.
  s.gun->SetupRayThisFrame({0, 1.7f, -3}, {0, 1.7f, 10});
  // This fire target is far off the line to the dummy, so a head hit can only come from the ray
  // set for the frame.
  ASSERT_TRUE(s.gun->Fire({5, 0, 5}));
  EXPECT_TRUE(s.gun->LastShot().head) << "the frame's ray wins over the fire target";
  EXPECT_FLOAT_EQ(t.health->Health, 75.0f);

  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(LayerIndex::Cover);
  wall->transform()->SetPosition({0, 1, 5});
  // The wall is 0.5 deep around z = 5, so its near face is at 4.75, and its top at 2 m is above
  // the line of fire. It has no health, yet its object still receives the hit message.
  Box(wall, {4, 2, 0.5f});
  auto* wallLog = wall->AddComponent<CombatLog>();
  Physics::SyncTransforms();
  s.gun->Step(1);
  ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  EXPECT_TRUE(s.gun->LastShot().hit);
  EXPECT_FALSE(s.gun->LastShot().zone);
  EXPECT_NEAR(s.gun->LastShot().point.z, 4.75f, 0.01f);
  EXPECT_FLOAT_EQ(t.health->Health, 75.0f) << "the cover took the bullet";
  EXPECT_EQ(wallLog->hits.size(), 1u);
}

TEST_F(CombatGun, FrameRayAndAddedErrorLastOneFrame) {
  Shooter s = MakeShooter();
  s.gun->Error = 1;
  Frames(1);
  s.gun->AddErrorThisFrame(2);
  s.gun->AddErrorThisFrame(-5);
  s.gun->SetupRayThisFrame({0, 0, 0}, {0, 0, 1});
  // Only the positive amount counts: 1 + 2 = 3. Summing the -5 too would give -2.
  EXPECT_FLOAT_EQ(s.gun->CurrentError(), 3.0f);
  EXPECT_TRUE(s.gun->HasRayThisFrame());
  Frames(1);
  EXPECT_FLOAT_EQ(s.gun->CurrentError(), 1.0f);
  EXPECT_FALSE(s.gun->HasRayThisFrame());
}

TEST_F(CombatGun, ErrorSpreadsShotsWithinItsCone) {
  Shooter s = MakeShooter();
  s.gun->Error = 3;
  s.gun->FireRate = 1000;
  s.gun->TotalBulletCount = s.gun->LoadedBulletCount = 30;
  GameObject* wall = GameObject::Create("Backstop");
  wall->transform()->SetPosition({0, 1.5f, 20.5f});
  // One metre thick around z = 20.5, the backstop has its near face at z = 20, which is 19.5 m
  // from the muzzle at 0.5.
  Box(wall, {40, 40, 1});
  Physics::SyncTransforms();
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    s.gun->Step(1);
    ASSERT_TRUE(s.gun->Fire({0, 1.5f, 20}));
    Vector3 p = s.gun->LastShot().point;
    widest = std::max(widest, Vector2(p.x, p.y - 1.5f).magnitude());
  }
  // The largest offset on the wall is tan(3 degrees) x 19.5, about 1.02 m. The lower bound of 0.3
  // of that catches an error that is ignored; the fixture's fixed random seed keeps the result
  // repeatable.
  float cone = std::tan(3 * Mathf::Deg2Rad) * 19.5f;
  EXPECT_LE(widest, cone + 0.01f);
  EXPECT_GT(widest, cone * 0.3f) << "an error of 3 degrees spreads";
}

TEST_F(CombatGun, FireIntervalAndReloadTiming) {
  Shooter s = MakeShooter();
  Gun& g = *s.gun;
  g.FireRate = 10;
  g.MagazineSize = 5;
  g.LoadedBulletCount = 5;
  // The total includes the rounds in the magazine: 5 loaded of 12 leaves 7 in reserve. Firing
  // lowers both counts, and a reload raises only the loaded one.
  g.TotalBulletCount = 12;
  g.ReloadDuration = 2;

  EXPECT_TRUE(g.Fire());
  EXPECT_FALSE(g.Fire()) << "0.1 s between shots";
  g.Step(0.05f);
  EXPECT_FALSE(g.CanFire());
  g.Step(0.05f);
  EXPECT_TRUE(g.CanFire());
  // Stepping after the shot as well clears the last interval, so the refusal below can only come
  // from the empty magazine.
  while (g.LoadedBulletCount > 0) {
    ASSERT_TRUE(g.Fire());
    g.Step(0.1f);
  }
  EXPECT_FALSE(g.Fire()) << "an empty magazine";
  EXPECT_EQ(g.TotalBulletCount, 7);
  ASSERT_TRUE(g.CanLoad());
  ASSERT_TRUE(g.StartReload());
  EXPECT_FALSE(g.StartReload()) << "one reload at a time";
  g.Step(1.0f);
  EXPECT_TRUE(g.IsReloading());
  EXPECT_NEAR(g.ReloadProgress(), 0.5f, 1e-5f);
  // This brings the reload to 1.99 s of 2. The magazine must stay empty until the full time has
  // passed, not fill gradually.
  g.Step(0.99f);
  EXPECT_TRUE(g.IsReloading());
  EXPECT_EQ(g.LoadedBulletCount, 0);
  g.Step(0.02f);
  EXPECT_FALSE(g.IsReloading());
  EXPECT_EQ(g.LoadedBulletCount, 5);
  EXPECT_EQ(g.TotalBulletCount, 7);
  EXPECT_FALSE(g.CanLoad()) << "a full magazine";

  // The last bullets: fewer than a magazine left.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(g.Fire()) << i << " cooldown " << g.Cooldown() << " loaded " << g.LoadedBulletCount;
    g.Step(0.1f);
  }
  EXPECT_EQ(g.TotalBulletCount, 3);
  ASSERT_TRUE(g.StartReload());
  g.Step(2.0f);
  // The reload is capped by what is left: a magazine of 5 but a total of 3 gives 3 loaded.
  EXPECT_EQ(g.LoadedBulletCount, 3);
  EXPECT_FALSE(g.CanLoad()) << "nothing left beyond the magazine";

  // A reload runs in the gun's own Update as well.
  g.TotalBulletCount = 20;
  ASSERT_TRUE(g.StartReload());
  // At 60 frames a second the 2 s reload takes about 120 frames. Checking at 119 and 121 leaves
  // one frame either way for rounding in the summed time.
  Frames(119);
  EXPECT_TRUE(g.IsReloading());
  Frames(2);
  EXPECT_FALSE(g.IsReloading());
  EXPECT_EQ(g.LoadedBulletCount, 5);
}

// Stands in for the effect pool and notes the slot and position of spawn requests in order,
// creating no objects.
struct SlotLog final : EffectPool {
  std::vector<std::pair<int, Vector3>> spawned;
  GameObject* Take(int) override { return nullptr; }
  void Spawn(int slot, Vector3 position, Quaternion) override { spawned.emplace_back(slot, position); }
};

TEST_F(CombatGun, PlayerFireEventAndEffectSlots) {
  Shooter s = MakeShooter();
  MakeTarget("Dummy", {0, 0, 10});
  Physics::SyncTransforms();
  int fired = 0;
  ListenerId id = Gun::PlayerFired().Add([&] { ++fired; });
  ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  EXPECT_EQ(fired, 0) << "not the player's gun";

  SlotLog pool;
  // Installed after the first shot, so the two spawns counted below belong to the second shot
  // alone: the muzzle first, then the point of impact.
  SetEffectPool(&pool);
  s.gun->IsPlayerWeapon = true;
  s.gun->Step(1);
  ASSERT_TRUE(s.gun->Fire({0, 1.7f, 10}));
  Gun::PlayerFired().Remove(id);
  // The pool is a local registered by address, so it must be withdrawn before it goes out of
  // scope.
  SetEffectPool(nullptr);
  EXPECT_EQ(fired, 1);
  ASSERT_EQ(pool.spawned.size(), 2u);
  EXPECT_EQ(pool.spawned[0].first, kFireEffectSlot);
  EXPECT_NEAR((pool.spawned[0].second - s.gun->MuzzlePosition()).magnitude(), 0, 1e-4f);
  EXPECT_EQ(pool.spawned[1].first, kBulletEffectSlot);
  EXPECT_NEAR(pool.spawned[1].second.z, 9.85f, 0.02f);
}

TEST_F(CombatGun, ShotgunPelletsEachStrike) {
  Shooter s = MakeShooter();
  Target t = MakeTarget("Dummy", {0, 0, 3});
  s.gun->Type = WeaponType::Shotgun;
  s.gun->BulletsPerShot = 6;
  s.gun->Damage = 5;
  // At 2.5 m from the muzzle half a degree spreads pellets by only about 2 cm, well inside the
  // torso's 0.3 radius, so six hits are certain.
  s.gun->Error = 0.5f;
  Physics::SyncTransforms();
  ASSERT_TRUE(s.gun->Fire({0, 1.2f, 3}));
  EXPECT_EQ(t.log->hits.size(), 6u);
  EXPECT_EQ(t.log->hits[0].Type, HitType::Shotgun);
  EXPECT_FLOAT_EQ(t.health->Health, 70.0f);
  // The shot's report adds up its pellets, 6 x 5 = 30, though the target receives six separate
  // hits.
  EXPECT_FLOAT_EQ(s.gun->LastShot().damage, 30.0f);
  EXPECT_EQ(s.gun->LoadedBulletCount, 29) << "one shell for six pellets";
}

}  // namespace
}  // namespace redoubt::kit::testing
