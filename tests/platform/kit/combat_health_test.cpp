// Kit health and hit zones: the damage rule, the death run once, healing and resurrection, and the
// zones' forwarding; inventory lookups and the weapon sameness test; melee friends.

#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace redoubt::kit::testing {
namespace {

// Builds characters from components, changes them through Deal, Heal, Strike and SendMessage, then
// compares health, event counts and return values. A lethal Deal raises Died and calls the motor's
// Die, which sends OnDead back to the same object, where the health component reacts to it as
// well; the counters check that this loop still counts as one death. Body part zones pass scaled
// damage up to the same health. HeadshotKill is reached through the class and not through one
// character, so a listener added to it has to be removed before its test ends.
class CombatHealth : public CombatTest {};

struct MotorStub : Component, CharacterLife {
  int died = 0;
  bool alive = true;
  void Die() override {
    ++died;
    alive = false;
    gameObject()->SendMessage("OnDead");
  }
  bool IsAlive() const override { return alive; }
};

TEST_F(CombatHealth, DealFollowsTheMultiplierTheSwitchAndTheClamp) {
  struct Case {
    const char* name;
    float health, multiplier, amount;
    bool taking;
    float expected;
  } cases[] = {
      {"plain", 100, 1, 30, true, 70},
      {"multiplied", 100, 0.5f, 30, true, 85},
      {"clamped at 0", 20, 1, 30, true, 0},
      {"not taking damage", 100, 1, 30, false, 100},
      {"negative amount heals nobody", 50, 1, -30, true, 50},
      {"NaN amount", 50, 1, std::nanf(""), true, 50},
      {"negative multiplier", 50, -2, 10, true, 50},
      {"already dead", 0, 1, 10, true, 0},
  };
  // Each row gets its own object, so no damage carries over. In the "multiplied" row 30 * 0.5 = 15
  // leaves 85; in the clamped row 20 - 30 would be -10 and stops at 0. A negative multiplier gives
  // -2 * 10 = -20, which must not turn into healing.
  for (const Case& c : cases) {
    GameObject* o = GameObject::Create(c.name);
    auto* h = o->AddComponent<CharacterHealth>();
    h->Health = c.health;
    h->DamageMultiplier = c.multiplier;
    h->IsTakingDamage = c.taking;
    int changes = 0;
    h->HealthChanged.Add([&](float) { ++changes; });
    h->Deal(c.amount, false);
    EXPECT_FLOAT_EQ(h->Health, c.expected) << c.name;
    // HealthChanged is expected just when the value really moves, so the refused and already dead
    // rows must stay silent.
    EXPECT_EQ(changes, c.expected != c.health ? 1 : 0) << c.name;
  }
}

TEST_F(CombatHealth, DeathTellsTheMotorOnceAndHeadKillsAreAnnounced) {
  GameObject* o = GameObject::Create("Soldier");
  auto* motor = o->AddComponent<MotorStub>();
  auto* log = o->AddComponent<CombatLog>();
  auto* h = o->AddComponent<CharacterHealth>();
  h->Health = 10;
  int died = 0, headshots = 0;
  h->Died.Add([&] { ++died; });
  // The lambda captures a local by reference and the event outlives this test, so the id is kept
  // for the Remove at the end.
  ListenerId id = CharacterHealth::HeadshotKill().Add([&](GameObject*) { ++headshots; });

  // 10 - 4 leaves 6: the head flag alone announces nothing. The kill that follows is a body hit,
  // so headshots stays at 0 there too.
  h->Deal(4, true);
  EXPECT_EQ(headshots, 0) << "a head hit that does not kill";
  h->Deal(50, false);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(motor->died, 1);
  EXPECT_EQ(log->dead, 1) << "the motor's OnDead, once";
  EXPECT_EQ(headshots, 0);
  // A head hit on a corpse. Had it been announced, the final headshots count would be 2 and not 1.
  h->Deal(50, true);
  EXPECT_EQ(died, 1) << "the dead take no damage";

  // Back to life: healed and resurrected, a later head kill counts.
  o->SendMessage("OnResurrect");
  h->Heal(h->MaxHealth);
  EXPECT_FLOAT_EQ(h->Health, 100.0f);
  h->Deal(200, true);
  // The second death shows that resurrection re-arms the run-once guard; without that, Died and
  // Die would both stay at 1.
  EXPECT_EQ(died, 2);
  EXPECT_EQ(headshots, 1);
  EXPECT_EQ(motor->died, 2);
  CharacterHealth::HeadshotKill().Remove(id);
}

TEST_F(CombatHealth, MotorReportedDeathZeroesTheHealth) {
  GameObject* o = GameObject::Create("Soldier");
  auto* h = o->AddComponent<CharacterHealth>();
  int died = 0;
  h->Died.Add([&] { ++died; });
  // No motor and no Deal here: the message alone has to bring the health to 0 and raise Died. The
  // repeat must find the death already handled.
  o->SendMessage("OnDead");
  o->SendMessage("OnDead");
  EXPECT_EQ(h->Health, 0.0f);
  EXPECT_EQ(died, 1);
}

TEST_F(CombatHealth, ZonesForwardScaledDamageToTheHealthAbove) {
  Target t = MakeTarget("Dummy", {0, 0, 0}, 3.0f);
  RaycastHit ray;
  // The zone returns the damage after scaling, 10 * 3 = 30, and the shared health drops from 100
  // to 70.
  EXPECT_FLOAT_EQ(t.head->Deal(10, nullptr, ray), 30.0f);
  EXPECT_FLOAT_EQ(t.health->Health, 70.0f);
  EXPECT_EQ(t.head->CharacterObject(), t.root);
  EXPECT_FLOAT_EQ(t.torso->Deal(-10, nullptr, ray), 0.0f);

  // A zone that belongs to nobody deals nothing and names its own object.
  GameObject* loose = GameObject::Create("Loose");
  auto* zone = loose->AddComponent<BodyPartHealth>();
  EXPECT_FLOAT_EQ(zone->Deal(10, nullptr, ray), 0.0f);
  EXPECT_EQ(zone->CharacterObject(), loose);
}

TEST_F(CombatHealth, InventoryAndSameness) {
  GameObject* o = GameObject::Create("Player");
  Gun* pistol = Child(o, "Pistol", {}, 0)->AddComponent<Gun>();
  pistol->Type = WeaponType::Pistol;
  Gun* rifle = Child(o, "Rifle", {}, 0)->AddComponent<Gun>();
  BaseMelee* knife = Child(o, "Knife", {}, 0)->AddComponent<BaseMelee>();
  auto* inventory = o->AddComponent<CharacterInventory>();
  // The slot decides what a description holds: guns go in the first, and the knife sits in the
  // third.
  WeaponDescription a{pistol, nullptr, nullptr, nullptr}, b{rifle, nullptr, nullptr, nullptr},
      c{nullptr, nullptr, knife, nullptr};
  inventory->Weapons = {a, b, c};

  EXPECT_TRUE(IsSame(a, WeaponDescription{pistol, nullptr, nullptr, nullptr}));
  EXPECT_FALSE(IsSame(a, b));
  EXPECT_FALSE(IsSame(c, WeaponDescription{nullptr, knife, nullptr, nullptr})) << "the hand matters";
  EXPECT_TRUE(c.HasMelee());
  EXPECT_FALSE(a.HasMelee());
  EXPECT_EQ(inventory->IndexOf(b), 1);
  EXPECT_EQ(inventory->IndexOfGun(WeaponType::Pistol), 0);
  // The rifle's Type is never set, so this -1 also relies on Gun's default type not being Sniper.
  EXPECT_EQ(inventory->IndexOfGun(WeaponType::Sniper), -1);
  EXPECT_EQ(inventory->IndexOfMelee(), 2);
  // Index 7 lies past the three entries and yields an empty description.
  EXPECT_TRUE(inventory->Get(7).IsEmpty());

  // A destroyed gun leaves a description equal to the empty one.
  Object::DestroyImmediate(rifle->gameObject());
  // The entry stays in the list, so the knife keeps index 2; just the gun in it now compares as
  // null.
  EXPECT_TRUE(IsSame(inventory->Weapons[1], WeaponDescription{}));
}

TEST_F(CombatHealth, HitRecordKinds) {
  // Runs one value past each end of the melee range 4 to 9, so reordering HitType would show up
  // here.
  for (int t = 0; t <= 10; ++t) {
    Hit h({}, {}, 1, nullptr, nullptr, static_cast<HitType>(t), 0, true);
    EXPECT_EQ(h.IsMelee(), t >= 4 && t <= 9) << t;
    EXPECT_TRUE(h.isHead);
  }
}

TEST_F(CombatHealth, MeleeStrikesTheNearestEnemyAndSparesFriends) {
  GameObject* wielder = GameObject::Create("Brawler");
  wielder->AddComponent<RangeActor>()->side = 1;
  auto* wielderLog = wielder->AddComponent<CombatLog>();
  BaseMelee* fist = Child(wielder, "Fist", {}, 0)->AddComponent<BaseMelee>();
  fist->Character = wielder;
  fist->Damage = 20;

  Target foe = MakeTarget("Foe", {0, 0, 1.5f});
  foe.root->AddComponent<RangeActor>()->side = 2;
  Target friendly = MakeTarget("Friend", {0.9f, 0, 0.9f});
  friendly.root->AddComponent<RangeActor>()->side = 1;
  // Positions set through transforms reach the physics scene with this sync, so it has to follow
  // the last placement and precede the first Strike.
  Physics::SyncTransforms();

  EXPECT_TRUE(fist->IsFriend(friendly.root));
  EXPECT_FALSE(fist->IsFriend(foe.root));
  EXPECT_FALSE(fist->IsFriend(GameObject::Create("Crate"))) << "no registered actor";

  // Aimed between the two, the friend's torso is the nearer: only the foe is struck.
  ASSERT_TRUE(fist->Strike({0, 1.2f, 0}, {0.6f, 1.2f, 1.5f}));
  // 100 - 20 = 80. The friend stands about 1.27 away and the foe 1.5, so picking the nearest body
  // without the side check would hit the wrong one.
  EXPECT_FLOAT_EQ(foe.health->Health, 80.0f);
  EXPECT_FLOAT_EQ(friendly.health->Health, 100.0f);
  ASSERT_EQ(foe.log->hits.size(), 1u);
  EXPECT_EQ(foe.log->hits[0].Type, HitType::Fist);
  EXPECT_TRUE(foe.log->hits[0].IsMelee());
  EXPECT_EQ(wielderLog->successes.size(), 1u);

  EXPECT_FALSE(fist->Strike({0, 1.2f, 0}, {0, 1.2f, -3})) << "nothing behind";
  // Character is left unset, so there is no side to compare and even a registered actor is no
  // friend.
  BaseMelee* loner = GameObject::Create("Club")->AddComponent<BaseMelee>();
  EXPECT_FALSE(loner->IsFriend(friendly.root)) << "no wielder";
}

}  // namespace
}  // namespace redoubt::kit::testing
