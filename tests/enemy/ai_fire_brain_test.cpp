// Fire sequences: bursts per sequence, shots per burst for rifle, launcher and shotgun, the end of a
// non-continuous sequence, and what a bullet does where its ray hits (or does not).

#include <vector>

#include "actors/projectile.h"
#include "enemy/ai_fixture.h"
#include "enemy/character_health.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/body_part_health.h"

namespace redoubt::testing {
namespace {

// Fires real weapons in the skirmish scene and counts what comes out. Each shot raises
// onStartFiring, whose listener notes the frame number in shotFrames; bullets and impacts are
// counted as the active objects of their pools. Most tests build a lone weapon, call StartFiring
// and run frames until isFiringNow clears. One uses a complete enemy, where the brain gives the
// order to fire.
class FireBrainTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    // Weapons take their bullets and impacts from the pools of this scene, so it must be loaded
    // before a weapon is made.
    LoadSkirmish();
  }
  // A weapon on its own (no brain, no locomotion) at 1.5 m, aiming along +z, with fixed draws.
  AIFireBrain* Weapon(float fireRate, float fireTime, float endWait = 0.1f) {
    GameObject* go = GameObject::Create("Weapon");
    go->transform()->SetPosition({0, 1.5f, -5});
    auto* fire = go->AddComponent<AIFireBrain>();
    // With the lower and upper bounds equal the random ranges shrink to one value, which makes the
    // shot counts exact.
    fire->minfireRate = fire->maxfireRate = fireRate;
    fire->minFireTime = fire->maxFireTime = fireTime;
    fire->minburstEndwait = fire->maxburstEndwait = endWait;
    fire->isContinuousFiring = true;
    // Every weapon made in a test adds to the same list, so it has to be cleared before the next
    // one fires.
    fire->onStartFiring.AddListener([this] { shotFrames.push_back(Time::frameCount()); });
    Frames(1);
    return fire;
  }
  // Pooled objects stay in the list while they are idle; only the active ones are in use.
  int ActiveIn(int slot) const {
    int n = 0;
    for (auto& obj : ImpactsPoolManager::instance->objRegistry[static_cast<size_t>(slot)].pooledObjs)
      n += obj->activeSelf() ? 1 : 0;
    return n;
  }
  std::vector<int64_t> shotFrames;
};

TEST_F(FireBrainTest, BurstBoundsGiveTheNumberOfBursts) {
  struct Case {
    // The upper bound is exclusive when it is the larger: 1..2 gives 1 and 2..3 gives 2. Equal or
    // reversed bounds give the lower-bound field itself, so 4..1 gives 4.
    int min, max, bursts;
  } cases[] = {{1, 2, 1}, {3, 3, 3}, {2, 3, 2}, {4, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
    shotFrames.clear();
    // 0.125 has an exact binary form, so eight steps reach 1.0 without rounding and the ninth shot
    // is not lost. Three bursts therefore make exactly 27 shots.
    AIFireBrain* fire = Weapon(0.125f, 1.0f);
    fire->minBurstSequences = c.min;
    fire->maxBursetSequences = c.max;
    fire->StartFiring();
    EXPECT_TRUE(fire->isFiringNow);
    // RunUntil returns -1 when the time runs out, so this also fails if the sequence never ends.
    EXPECT_GE(RunUntil([&] { return !fire->isFiringNow; }, 20.0f), 0.0f);
    EXPECT_FALSE(fire->executingFireSequence);
    EXPECT_EQ(shotFrames.size(), static_cast<size_t>(9 * c.bursts)) << "9 shots per burst (clock 0 .. 1.0)";
    Object::DestroyImmediate(fire->gameObject());
  }
}

TEST_F(FireBrainTest, ARifleBurstFiresOneBulletPerShotAndALauncherReleasesItsBurstInOneFrame) {
  AIFireBrain* rifle = Weapon(0.125f, 1.0f);
  rifle->StartFiring();
  Frames(20);  // 0.2 s to aim, then the first shot after one fire interval
  EXPECT_LE(ActiveIn(ImpactsPoolManager::BulletSlot), 2);
  RunUntil([&] { return !rifle->isFiringNow; }, 5.0f);
  ASSERT_EQ(shotFrames.size(), 9u);
  // Nine shots have eight gaps of 7.5 frames, about 60 frames in all. The bound of 48 leaves room
  // and still rules out shots released together.
  EXPECT_GT(shotFrames.back() - shotFrames.front(), 8 * 6) << "one shot every 0.125 s";

  shotFrames.clear();
  AIFireBrain* launcher = Weapon(0.125f, 1.0f);
  launcher->isLauncherEnemy = true;
  launcher->StartFiring();
  RunUntil([&] { return !launcher->isFiringNow; }, 5.0f);
  ASSERT_EQ(shotFrames.size(), 9u);
  EXPECT_EQ(shotFrames.front(), shotFrames.back()) << "all missiles in one frame";
}

TEST_F(FireBrainTest, AShotgunWaitsThePumpThenFiresItsPelletsApart) {
  // The interval of 0.1 s is shorter than the pump of 0.15 s, which leaves -0.05 s to wait. The
  // burst time of 0.05 s ends before a second shot is due, so all the pellets belong to one shot.
  AIFireBrain* shotgun = Weapon(0.1f, 0.05f);
  shotgun->transform()->SetRotation(Quaternion::Euler(-60, 0, 0));  // at the sky: no pellet arrives early
  shotgun->isShotGun = true;
  shotgun->StartFiring();
  const float first = RunUntil([&] { return ActiveIn(ImpactsPoolManager::BulletSlot) > 0; }, 2.0f);
  EXPECT_GE(first, 0.2f + 0.15f) << "aim, then the pump";
  EXPECT_LT(first, 0.45f) << "then a single frame for the negative rest of the interval";
  EXPECT_EQ(ActiveIn(ImpactsPoolManager::BulletSlot), 1);
  // The three gaps of 0.02 s each take at most two frames, so 8 frames are enough for all four
  // pellets.
  Frames(8);
  EXPECT_EQ(ActiveIn(ImpactsPoolManager::BulletSlot), 4) << "4 pellets, 0.02 s apart";
}

TEST_F(FireBrainTest, WithoutContinuousFiringAnEnemyFiresOneBurstAndNeverAgain) {
  GameObject* enemy = Spawn("Enemy_Rifle", {0, 0, 0}, Spot("Spot_B"));
  auto* fire = enemy->GetComponentInChildren<AIFireBrain>();
  // These fields are set before the enemy's first frame, and so before the brain can order any
  // fire.
  fire->isContinuousFiring = false;
  fire->minBurstSequences = fire->maxBursetSequences = 3;
  fire->minfireRate = fire->maxfireRate = 0.125f;
  fire->minFireTime = fire->maxFireTime = 1.0f;
  int shots = 0;
  fire->onStartFiring.AddListener([&] { ++shots; });
  auto* brain = enemy->GetComponent<AIBrain>();
  EXPECT_GE(RunUntil([&] { return shots > 0; }, 15.0f), 1.0f) << "the brain finds its weapon 1 s after start";
  // A burst lasts about a second, so in ten seconds the other two would have shown up as 27 shots.
  Frames(60 * 10);
  EXPECT_EQ(shots, 9) << "one burst of the three";
  // The sequence stays open after its burst. Waiting for isFiringNow to clear, as the other tests
  // do, would run into the time limit here.
  EXPECT_TRUE(fire->isFiringNow);
  EXPECT_TRUE(fire->executingFireSequence);
  EXPECT_TRUE(brain->isPlayerActive);
}

TEST_F(FireBrainTest, ABulletDamagesWhereItsRayHitAndNothingWhereItMissed) {
  // A target on the ray: one collider with a hit zone and the game's health.
  GameObject* target = GameObject::Create("Target");
  target->SetLayer(12);
  target->transform()->SetPosition({0, 1.5f, 5});
  target->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* health = target->AddComponent<Character_Health>();
  target->AddComponent<kit::BodyPartHealth>();
  // Which bullet the pool will hand out is not known here, so all of them are allowed to do
  // damage.
  for (auto& bullet : ImpactsPoolManager::instance->objRegistry[ImpactsPoolManager::BulletSlot].pooledObjs)
    bullet->GetComponent<Projectile>()->canApplydamage = true;

  AIFireBrain* fire = Weapon(0.125f, 0.0f);  // one shot per burst
  // Without aiming error the ray runs straight along +z at a height of 1.5 m, through the centre
  // of the target.
  fire->Error = 0.0f;
  fire->_additionalError = 0.0f;
  fire->StartFiring();
  RunUntil([&] { return !fire->isFiringNow; }, 5.0f);
  // The sequence can end while the bullet is still on its way; this gives it half a second to
  // arrive.
  Frames(30);
  EXPECT_EQ(health->Health, 94) << "5 through the zone, then 0.5 more: 94.5 stored as 94";
  EXPECT_EQ(ActiveIn(ImpactsPoolManager::DefaultImpactSlot), 1) << "the impact where it struck";

  // Turned away, the ray meets nothing: the bullet carries no arrival and expires harmlessly.
  fire->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  fire->StartFiring();
  RunUntil([&] { return !fire->isFiringNow; }, 5.0f);
  // The earlier bullet has gone back to its pool by now, so the active one is the shot that
  // missed.
  Projectile* flying = nullptr;
  for (auto& bullet : ImpactsPoolManager::instance->objRegistry[ImpactsPoolManager::BulletSlot].pooledObjs)
    if (bullet->activeSelf()) flying = bullet->GetComponent<Projectile>();
  ASSERT_NE(flying, nullptr);
  EXPECT_FALSE(flying->onBulletReachEvent);
  EXPECT_EQ(flying->Distance, 500.0f);
  // Four seconds outlast the bullet's lifetime, so the health is read after it can no longer
  // strike.
  Frames(60 * 4);
  EXPECT_EQ(health->Health, 94);
  EXPECT_FALSE(flying->gameObject()->activeSelf()) << "back in its pool at its lifetime";
}

}  // namespace
}  // namespace redoubt::testing
