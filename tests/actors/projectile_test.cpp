// Projectile flight, arrival and return to the pool; effect recycling; the shared records; tools.

#include <gtest/gtest.h>

#include "actors/base_effects.h"
#include "actors/combat_records.h"
#include "actors/projectile.h"
#include "actors/tools.h"
#include "platform/kit/actor_registry.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

class ProjectileTest : public testing::EngineTest {
 protected:
  // Sets the fields before the first frame, which is when Start runs. The callback keeps the raw
  // `arrivals` pointer, so the test's counter has to outlive the shot; with null no callback is
  // set.
  Projectile* Fire(float speed, float distance, float lifetime, int* arrivals) {
    GameObject* go = GameObject::Create("Bullet");
    auto* p = go->AddComponent<Projectile>();
    p->Speed = speed;
    p->Distance = distance;
    p->destroyTime = lifetime;
    p->distanceThreshold = 1.0f;
    if (arrivals) p->onBulletReachEvent = [arrivals] { ++*arrivals; };
    return p;
  }
};

// Arrival is due at Distance minus distanceThreshold, 30 − 1 = 29 m. At 60 frames per second a 300
// m/s shot moves 5 m a frame, so the sixth step passes that mark.
TEST_F(ProjectileTest, ArrivesOneThresholdEarlyAndReturns) {
  int arrivals = 0;
  Projectile* p = Fire(300, 30, 3, &arrivals);
  Frames(1);  // Start
  int frames = 0;
  // Waits for the projectile to deactivate itself; the cap of 600 frames keeps a shot that never
  // returns from hanging the test.
  while (p->gameObject()->activeSelf() && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(arrivals, 1);
  EXPECT_LE(frames, 6) << "29 m at 300 m/s is within 0.1 s";
  EXPECT_GE(p->transform()->position().z, 29.0f);
  EXPECT_FALSE(p->ended) << "returning clears the arrival flag";
  EXPECT_EQ(p->elapsedTime, 0.0f);
}

// 1 + 170 frames are 2.85 s, just under the 3 s lifetime, and 15 more make 3.1 s. At 10 m/s the
// shot has covered about 30 m of its 500 by then, so only the lifetime can end it.
TEST_F(ProjectileTest, LifetimeEndsAShotThatNeverArrives) {
  Projectile* p = Fire(10, 500, 3, nullptr);
  Frames(1);
  Frames(170);
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "2.8 s";
  Frames(15);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, ReusedProjectileCarriesNoEarlierArrival) {
  int arrivals = 0;
  Projectile* p = Fire(10, 500, 0.5f, &arrivals);
  Frames(40);  // expires without arriving
  ASSERT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(arrivals, 0);
  // Handed out again for a shot whose ray hit nothing, at a short distance.
  p->transform()->SetPosition(Vector3());
  p->gameObject()->SetActive(true);
  p->Distance = 2;
  // Thirty frames carry the shot 5 m, well past its arrival point at 2 − 1 = 1 m. The count stays
  // 0 because the callback set for the first shot no longer fires.
  Frames(30);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(ProjectileTest, LauncherNeitherMovesNorArrives) {
  int arrivals = 0;
  Projectile* p = Fire(100, 5, 3, &arrivals);
  p->isLauncher = true;
  // At 100 m/s ten frames would cover about 16.7 m and pass the 4 m arrival point, so it is
  // isLauncher that holds the object still.
  Frames(10);
  EXPECT_EQ(p->transform()->position(), Vector3());
  EXPECT_EQ(arrivals, 0);
}

class EffectsTest : public testing::EngineTest {};

TEST_F(EffectsTest, AnEffectFourSecondsLaterReusesTheObject) {
  GameObject* prefab = Templates::LoadFromText("Spark", R"({"name": "Spark"})");
  GameObject* owner = GameObject::Create("Gun");
  auto* fx = owner->AddComponent<BaseEffects>();
  Frames(1);
  GameObject* first = fx->Instantiate(prefab, Vector3(1, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  Frames(240);
  EXPECT_FALSE(first->activeSelf()) << "put away at 3 s";
  GameObject* second = fx->Instantiate(prefab, Vector3(2, 0, 0));
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(second->transform()->position(), Vector3(2, 0, 0));
  GameObject* third = fx->Instantiate(prefab, Vector3(3, 0, 0));
  EXPECT_NE(third, first) << "one still showing: a new object";
  // Disable takes the prefab, not an instance, and hides the objects made from it; `second` is
  // `first`, so two checks cover all three requests.
  fx->Disable(prefab);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(third->activeSelf());
  EXPECT_EQ(fx->Instantiate(nullptr, Vector3()), nullptr);
}

TEST_F(EffectsTest, DisablingDropsPendingDelayedEffects) {
  GameObject* prefab = Templates::LoadFromText("Smoke", R"({"name": "Smoke"})");
  GameObject* owner = GameObject::Create("Gun");
  auto* fx = owner->AddComponent<BaseEffects>();
  Frames(1);
  fx->InstantiateIn(0.5f, prefab, Vector3());
  EXPECT_EQ(fx->pending().size(), 1u);
  fx->SetEnabled(false);
  EXPECT_TRUE(fx->pending().empty());
  // The effect was due after 0.5 s; a full second leaves a surviving request time to show up in
  // the static instance map.
  Frames(60);
  EXPECT_EQ(BaseEffects::instanceMap().count(prefab->id()), 0u) << "nothing was ever shown";
}

TEST(CombatRecords, MeleeTypesAndMasks) {
  for (int t = 0; t <= 10; ++t) {
    // Only the type varies: 4 to 9 are melee, and 3 and 10 test the edges of that range.
    Hit hit(Vector3(), Vector3(), 1, nullptr, nullptr, static_cast<HitType>(t), 0, false);
    EXPECT_EQ(hit.IsMelee(), t >= 4 && t <= 9) << t;
  }
  EXPECT_EQ(Layers::Geometry | Layers::Cover | Layers::Scope | Layers::Character | Layers::Zones | Layers::Enemy,
            1u | 256u | 512u | 1024u | 2048u | 4096u);
}

class ToolsTest : public testing::EngineTest {};

class CallCounter : public Component {
 public:
  int calls = 0;
  void OnCallMade() { ++calls; }
};
// The tools do not know this type; registering the method by name lets their call reach it.
const TypeRegistration<CallCounter> callReg = Reflect<CallCounter>("ToolsTestCallCounter").Method("OnCallMade", &CallCounter::OnCallMade);

TEST_F(ToolsTest, PhoneCallsOnAlternateRadioOnPrimary) {
  GameObject* character = GameObject::Create("Soldier");
  auto* counter = character->AddComponent<CallCounter>();
  Phone phone;
  Radio radio;
  phone.Use(character, false);
  EXPECT_EQ(counter->calls, 0);
  phone.Use(character, true);
  EXPECT_EQ(counter->calls, 1);
  radio.Use(character, true);
  EXPECT_EQ(counter->calls, 1);
  radio.Use(character, false);
  EXPECT_EQ(counter->calls, 2);
  radio.Use(nullptr, false);  // no character, no call
  EXPECT_TRUE(phone.HasAlternateAiming() && phone.IsAlternateContinuous() && !phone.HasAiming());
  EXPECT_FALSE(radio.HasAlternateAiming() || radio.IsContinuous());
}

// IsFriend answers false when it has nothing to compare: first without a wielder, then with a
// wielder but no registered actors.
TEST_F(ToolsTest, MeleeFriendNeedsARegisteredActor) {
  GameObject* wielder = GameObject::Create("Wielder");
  auto* melee = wielder->AddComponent<BaseMelee>();
  GameObject* stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(melee->IsFriend(stranger)) << "no wielder";
  melee->Character = Ref<GameObject>(wielder);
  EXPECT_FALSE(melee->IsFriend(stranger)) << "no actors registered";
}

}  // namespace
}  // namespace redoubt
