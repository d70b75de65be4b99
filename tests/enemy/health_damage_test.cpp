// Character_Health: damage arithmetic, the death sequence and its once-only report, low-health and
// change events, regeneration, the object map, the ragdoll and the last enemy's slow motion.

#include <gtest/gtest.h>

#include <cmath>

#include "enemy/character_health.h"
#include "session/level_manager.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/character_health.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

// Deals hits to a Character_Health and checks the number left, the events raised and the effects
// on the body and on time. Make() builds a bare target and Hit() sends damage straight through
// Deal, so most tests need no weapon, shooter or collider. Tests of what happens over time, such
// as regeneration, the ragdoll and slow motion, run a first frame so that the component has
// started, then count frames of 1/60 s.
class HealthTest : public testing::EngineTest {
 protected:
  Character_Health* Make(int health = 100) {
    GameObject* go = GameObject::Create("Target");
    auto* h = go->AddComponent<Character_Health>();
    h->Health = health;
    // The remembered value is set together with the health, so a target made with 10 does not
    // begin with a difference between the two.
    h->_previousHealth = static_cast<float>(health);
    return h;
  }
  static void Hit(Character_Health* h, float amount, bool head = false) {
    // There is no shooter, no struck body and an empty hit, so this path tests the arithmetic and
    // events without any push.
    h->Deal(amount, nullptr, RaycastHit{}, nullptr, head);
  }
};

// The result is stored as a whole number after every hit, so small hits cost more than their sum:
// two hits of 0.5 take 100 to 99 and then to 98.
TEST_F(HealthTest, DamageIsTruncatedAndClamped) {
  struct Case {
    int health;
    float multiplier;
    float amount;
    int expected;
  } cases[] = {
      {100, 1.0f, 3.7f, 96},     // 96.3 truncated toward zero
      {100, 2.0f, 10.0f, 80},    // the multiplier applies to every amount
      {10, 1.0f, 25.0f, 0},      // overkill stops at 0, never negative
      {100, 1.0f, 0.5f, 99},     // half a point still costs the fraction
      {100, 1.0f, NAN, 100},     // no number, no hit
  };
  for (const Case& c : cases) {
    Character_Health* h = Make(c.health);
    h->DamageMultiplier = c.multiplier;
    Hit(h, c.amount);
    EXPECT_EQ(h->Health, c.expected) << c.health << " - " << c.multiplier << " x " << c.amount;
  }
}

TEST_F(HealthTest, NoDamageWhenDeadOrNotTakingDamage) {
  for (bool taking : {true, false}) {
    // One flag covers both cases: true gives a target already at 0 that accepts damage, false a
    // living one at 50 that refuses it.
    Character_Health* h = Make(taking ? 0 : 50);
    h->IsTakingDamage = taking;
    int events = 0;
    h->onTakeDamage.AddListener([&] { ++events; });
    h->onDieEvent.AddListener([&] { ++events; });
    h->onLowhealthEvent.AddListener([&] { ++events; });
    // Changed is watched too, so a refused hit must not even announce an unchanged value.
    h->Changed.Add([&](float) { ++events; });
    Hit(h, 10);
    EXPECT_EQ(h->Health, taking ? 0 : 50);
    EXPECT_EQ(events, 0);
  }
}

TEST_F(HealthTest, DeathReportsOnceAndDropsListeners) {
  Character_Health* h = Make(20);
  int deaths = 0, lows = 0, hurts = 0;
  h->onDieEvent.AddListener([&] { ++deaths; });
  h->onLowhealthEvent.AddListener([&] { ++lows; });
  h->Hurt.Add([&](float) { ++hurts; });
  Hit(h, 5);   // 15: above the threshold
  Hit(h, 6);   // 9: low
  Hit(h, 4);   // 5: low
  Hit(h, 50);  // 0: low and dead
  Hit(h, 50);  // ignored
  EXPECT_EQ(deaths, 1);
  // The low-health event comes with each hit that ends low, the killing one included: 9, 5 and 0
  // make three.
  EXPECT_EQ(lows, 3);
  // The fifth hit meets a body at 0 and raises nothing, so four of the five are counted.
  EXPECT_EQ(hurts, 4);
  // Healed after its death (a health kit): its next fall to 0 is a death again. The listener of
  // the first death (the roster's) went with it; one added since hears the second.
  int secondDeaths = 0;
  h->Heal(30);
  EXPECT_EQ(h->Health, 30);
  h->onDieEvent.AddListener([&] { ++secondDeaths; });
  Hit(h, 100);
  EXPECT_EQ(h->Health, 0);
  EXPECT_EQ(deaths, 1) << "the first death's listener was dropped with it";
  EXPECT_EQ(secondDeaths, 1) << "the healed body died again";
  Hit(h, 100);
  EXPECT_EQ(secondDeaths, 1) << "a body at 0 takes no more damage";
}

TEST_F(HealthTest, HeadshotAndExternalTarget) {
  int badges = 0;
  // The event is reached through a static call and outlives this test, while the listener holds a
  // reference to a local; the Remove at the end keeps it from being called after badges is gone.
  auto id = kit::CharacterHealth::HeadshotKill().Add([&](GameObject*) { ++badges; });
  struct Case {
    bool external;
    bool head;
    int badges;
    int reports;
  } cases[] = {{false, true, 1, 1}, {false, false, 0, 1}, {true, true, 0, 0}};
  // An external target still falls to 0, but its death gives neither a badge nor a report, even
  // for a head hit.
  for (const Case& c : cases) {
    badges = 0;
    Character_Health* h = Make(10);
    h->ExternalTarget = c.external;
    int reports = 0;
    h->onDieEvent.AddListener([&] { ++reports; });
    Hit(h, 10, c.head);
    EXPECT_EQ(h->Health, 0);
    EXPECT_EQ(badges, c.badges) << "external " << c.external << " head " << c.head;
    EXPECT_EQ(reports, c.reports) << "external " << c.external << " head " << c.head;
  }
  kit::CharacterHealth::HeadshotKill().Remove(id);
}

// Each frame's gain is cut to a whole number before the next is added. At 30 a second a frame
// gives 0.5, so 50.5 falls back to 50 and health never rises; at 90 it gives 1.5, of which 1 is
// kept, so ten frames add 10.
TEST_F(HealthTest, RegenerationLosesFractionsEachFrame) {
  struct Case {
    float perSecond;
    int afterTenFrames;
  } cases[] = {{30.0f, 50}, {90.0f, 60}, {0.0f, 50}};
  for (const Case& c : cases) {
    World::Reset();
    Character_Health* h = Make(50);
    h->Regeneration = c.perSecond;
    Frames(1);  // Start
    int start = h->Health;
    Frames(10);
    // The first frame may already have healed a point, so the gain is measured from start and set
    // back on a base of 50.
    EXPECT_EQ(h->Health - start + 50, c.afterTenFrames) << c.perSecond << " per second";
  }
}

TEST_F(HealthTest, MapFollowsEnabling) {
  Character_Health* h = Make();
  GameObject* go = h->gameObject();
  EXPECT_EQ(Character_Health::Get(go), h);
  h->SetEnabled(false);
  EXPECT_FALSE(Character_Health::Contains(go));
  h->SetEnabled(true);
  EXPECT_TRUE(Character_Health::Contains(go));
  // Switching off the whole object must take the entry out just as disabling the component does.
  go->SetActive(false);
  EXPECT_EQ(Character_Health::Get(go), nullptr);
  EXPECT_EQ(Character_Health::Get(nullptr), nullptr);
}

TEST_F(HealthTest, KillingHitRagdollsAndPushesTheStruckBody) {
  Character_Health* h = Make(10);
  GameObject* go = h->gameObject();
  go->AddComponent<Animator>();
  GameObject* limb = GameObject::Create("Limb", go->transform());
  limb->transform()->SetPosition(Vector3(0, 0, 2));
  limb->AddComponent<BoxCollider>();
  auto* body = limb->AddComponent<Rigidbody>();
  // The limb begins as an animated body does, kinematic and without gravity, so the killing hit
  // has to release it before a push can move it.
  body->isKinematic = true;
  body->useGravity = false;
  Frames(1);
  // The limb is added before the first frame because the list of bodies is already filled by the
  // end of it.
  ASSERT_EQ(h->bodies.size(), 1u);
  GameObject* shooter = GameObject::Create("Shooter");
  RaycastHit hit;
  hit.point = Vector3(0, 0, 2);
  // The shooter stands at the origin and the hit is at z = 2, so away from the shooter means +z.
  // The damage of 20 against 10 health makes this the killing hit.
  h->Deal(20, shooter, hit, body, false);
  EXPECT_FALSE(go->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(body->isKinematic);
  // The push shows as velocity once physics has run.
  Frames(1);
  EXPECT_GT(body->velocity().z, 0.0f) << "pushed away from the shooter";
}

TEST_F(HealthTest, LastEnemyDeathSlowsTimeOnRealClock) {
  for (int alive : {1, 2}) {
    World::Reset();
    // A known step makes the scaled one checkable: at half speed 0.02 becomes 0.01, so physics
    // keeps its rate in real time.
    Time::SetFixedDeltaTime(0.02f);
    Character_Health* h = Make(10);
    GameObject* level = GameObject::Create("Level");
    level->SetActive(false);  // a roster that has not started: no waves, only its count
    auto* roster = level->AddComponent<LevelManager>();
    // The count still includes the dying enemy, so 1 means it is the last and 2 means another
    // remains.
    roster->aliveEnemyCount = alive;
    h->CurrentLevel = Ref<LevelManager>(roster);
    Frames(1);
    Hit(h, 10);
    Frames(30);  // 0.5 s real: the ease down is done
    if (alive == 2) {
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "an earlier enemy's death changes nothing";
      continue;
    }
    EXPECT_NEAR(Time::timeScale(), 0.5f, 0.01f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.01f, 0.0002f);
    Frames(15);  // 0.25 s into the 0.3 s hold
    EXPECT_NEAR(Time::timeScale(), 0.5f, 0.01f);
    // By now 85 frames, about 1.42 s, have passed since the hit, more than the 0.5 + 0.3 + 0.5 s
    // of the whole effect.
    Frames(40);  // hold over, 0.5 s back up
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f, 0.0001f);
  }
}

TEST_F(HealthTest, HitReactionLayerDecaysOverOneSecond) {
  Character_Health* h = Make();
  h->gameObject()->AddComponent<Animator>();
  h->UseHitReaction = true;
  Frames(1);
  // The weight is set after the first frame, so the decay starts from exactly 1.
  h->hitLayerWeight = 1.0f;
  Frames(30);
  EXPECT_NEAR(h->hitLayerWeight, 0.5f, 0.02f);
  // Seventy frames are about 1.17 s, past the end of the decay; the exact 0 shows that the weight
  // stops there and does not go negative.
  Frames(40);
  EXPECT_EQ(h->hitLayerWeight, 0.0f);
}

TEST_F(HealthTest, AuthoredNegativesAreRaised) {
  Character_Health* h = Make();
  h->Health = -5;
  h->MaxHealth = -1;
  // OnValidate is called by hand here, and it raises negatives to 0, not to the usual 100.
  h->OnValidate();
  EXPECT_EQ(h->Health, 0);
  EXPECT_EQ(h->MaxHealth, 0.0f);
}

}  // namespace
}  // namespace redoubt
