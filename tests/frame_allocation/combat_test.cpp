// Shots and strikes in a level once its pools are filled: a fire controller's first shot with a
// projectile it has not used before allocates nothing, a missile of the impact pool has its
// explosions from the start so that its first strike allocates nothing either, and any other
// homing missile makes its explosions at its first strike only.

#include <string>

#include "counting_allocator.h"
#include "enemy/ai_fixture.h"
#include "enemy/particle_homing.h"

namespace redoubt::testing {
namespace {

class CombatAllocation : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    LoadSkirmish();
  }
  // A weapon on its own at 1.5 m aiming at the wall ahead, firing a shot every 0.05 s for as long
  // as `fireTime` lasts.
  AIFireBrain* Weapon(float x, float fireTime) {
    GameObject* go = GameObject::Create("Weapon");
    go->transform()->SetPosition({x, 1.5f, -5});
    auto* fire = go->AddComponent<AIFireBrain>();
    fire->minfireRate = fire->maxfireRate = 0.05f;
    fire->minFireTime = fire->maxFireTime = fireTime;
    fire->isContinuousFiring = true;
    fire->onStartFiring.AddListener([this] { ++shots; });
    Frames(1);
    return fire;
  }
  int shots = 0;
};

TEST_F(CombatAllocation, AWeaponFiresThroughTheWholeBulletRingWithoutAllocating) {
  const size_t ring = ImpactsPoolManager::instance->objRegistry[ImpactsPoolManager::BulletSlot].pooledObjs.size();
  ASSERT_GE(ring, 10u);
  // A first weapon goes round the ring once: every bullet, impact and shot sound has been out.
  AIFireBrain* first = Weapon(-1, 100);
  first->StartFiring();
  ASSERT_GT(RunUntil([&] { return shots >= static_cast<int>(ring) + 5; }, 10), 0);
  first->ExitSequences();
  Frames(30);

  // A second weapon then meets every bullet of the ring for the first time.
  AIFireBrain* second = Weapon(1, 100);
  second->StartFiring();
  shots = 0;
  ASSERT_GT(RunUntil([&] { return shots >= 1; }, 2), 0);
  const long long before = bench::Allocations();
  ASSERT_GT(RunUntil([&] { return shots >= static_cast<int>(ring) + 5; }, 10), 0);
  EXPECT_EQ(bench::Allocations() - before, 0) << shots << " shots, " << ring << " bullets in the ring";
}

class MissileExplosions : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    LoadSkirmish();
    pooled = Explosions().made;
    missile = GameObject::Create("Missile");
    missile->SetActive(false);
    auto* ps = missile->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 30;
    homing = missile->AddComponent<particleHoming>();
    homing->explosionEffect = Templates::Get("Missile_Explosion");
    homing->IsAi = true;
    homing->layerToDamage = 1024;
  }
  // Fires `shot` (by default the missile made here) at the wall (its face at z 15.5) from x, and
  // runs until it has struck.
  void Strike(float x, GameObject* shot = nullptr) {
    if (!shot) shot = missile;
    shot->transform()->SetPositionAndRotation({x, 1.5f, 10}, Quaternion::identity());
    shot->SetActive(true);
    ASSERT_GT(RunUntil([&] { return !shot->activeSelf(); }, 1), 0);
  }
  struct Count {
    int made = 0, showing = 0;
  };
  // Those of the missiles the impact pool made are not counted in `made`.
  Count Made() const {
    Count n = Explosions();
    n.made -= pooled;
    return n;
  }
  static Count Explosions() {
    Count n;
    for (const auto& root : SceneManager::GetActiveScene()->roots())
      if (root->name() == "Missile_Explosion(Clone)") {
        ++n.made;
        n.showing += root->activeSelf() ? 1 : 0;
      }
    return n;
  }
  static GameObject* ShowingAt(float x) {
    for (const auto& root : SceneManager::GetActiveScene()->roots())
      if (root->name() == "Missile_Explosion(Clone)" && root->activeSelf() &&
          std::abs(root->transform()->position().x - x) < 0.01f)
        return root.get();
    return nullptr;
  }
  GameObject* missile = nullptr;
  particleHoming* homing = nullptr;
  int pooled = 0;  // explosions the pool's missiles came with
};

TEST_F(MissileExplosions, APooledMissileComesWithItsOwnAndItsFirstStrikeAllocatesNothing) {
  ImpactsPoolManager& pools = *ImpactsPoolManager::instance;
  const int missiles = static_cast<int>(pools.objRegistry[ImpactsPoolManager::HomingMissileSlot].pooledObjs.size());
  ASSERT_GE(missiles, 2);
  EXPECT_EQ(pooled, 3 * missiles) << "three a missile, made with the pool";
  EXPECT_EQ(Explosions().showing, 0) << "made put away";

  // A first pooled missile warms what any flight uses (waking, the delayed put-away, the blast's
  // query, the one-shot sound); once it is over, the second one's flight and first strike allocate
  // nothing.
  Strike(-2, pools.GetPrefab(ImpactsPoolManager::HomingMissileSlot));
  Frames(6 * 60);
  GameObject* second = pools.GetPrefab(ImpactsPoolManager::HomingMissileSlot);
  // The name of what it struck goes to the log, whose lines this test's log watch keeps.
  Debug::SetLogEnabled(false);
  const long long before = bench::Allocations();
  Strike(2, second);
  const long long allocations = bench::Allocations() - before;
  Debug::SetLogEnabled(true);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(Explosions().made, pooled) << "no explosion made at a strike";
  GameObject* shown = ShowingAt(2);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->GetComponent<ParticleSystem>()->IsAlive()) << "it plays";
}

TEST_F(MissileExplosions, TheFirstStrikeMakesThemAllAndLaterStrikesReuseThem) {
  Strike(-3);
  EXPECT_EQ(Made().made, 3) << "made at the first strike";
  EXPECT_EQ(Explosions().showing, 1);
  ASSERT_NE(ShowingAt(-3), nullptr);

  Strike(-1);
  Strike(1);
  EXPECT_EQ(Made().made, 3);
  EXPECT_EQ(Explosions().showing, 3) << "the two put away at the first strike";

  // A fourth strike while all three still show: the oldest one moves to it.
  GameObject* oldest = ShowingAt(-3);
  Strike(3);
  EXPECT_EQ(Made().made, 3);
  EXPECT_EQ(ShowingAt(3), oldest);
  EXPECT_EQ(ShowingAt(-3), nullptr);

  // Once their particles are gone (2.5 s), explosions not yet put away (5 s) are taken again.
  Frames(160);
  ASSERT_EQ(Explosions().showing, 3) << "not yet put away";
  Strike(0);
  EXPECT_EQ(Made().made, 3);
  GameObject* fresh = ShowingAt(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->GetComponent<ParticleSystem>()->IsAlive()) << "played again";
}

}  // namespace
}  // namespace redoubt::testing
