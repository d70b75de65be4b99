// Area damage: the drum's explosion slot per drum kind, and drum and missile blasts dealing their
// damage once to each health inside the sphere, however many of its colliders are inside.

#include <gtest/gtest.h>

#include "enemy/character_health.h"
#include "enemy/drum_blast.h"
#include "enemy/impacts_pool_manager.h"
#include "enemy/particle_homing.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

// Sets off drums and missiles beside objects that carry health and counts what each health loses.
// SetUp builds a small impact pool with one explosion in each of three slots, and a drum's blast()
// takes its effect from there, while a missile brings its own effect. Damage is read from the
// health after the blast, so a health hit once per collider would show too low a number.
class DrumTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* go = GameObject::Create("Pools");
    pools_ = go->AddComponent<ImpactsPoolManager>();
    // Thirteen entries make 12, the highest slot used here, a valid index.
    pools_->objRegistry.resize(13);
    for (int slot : {6, 7, 12}) {
      std::string name = "Boom" + std::to_string(slot);
      // Each slot gets its own template, so an explosion from the wrong slot is a different
      // object.
      pools_->objRegistry[static_cast<size_t>(slot)].prefab =
          Ref<GameObject>(Templates::LoadFromText(name, R"({"name": ")" + name + R"("})"));
      pools_->objRegistry[static_cast<size_t>(slot)].poolSize = 1;
    }
    // The pools fill over the first frames, and pooledObjs[0] must exist before a drum asks for
    // it.
    Frames(16);
  }
  DrumBlast* Drum(Vector3 at) {
    GameObject* go = GameObject::Create("Drum");
    go->transform()->SetPosition(at);
    return go->AddComponent<DrumBlast>();
  }
  ImpactsPoolManager* pools_ = nullptr;
};

TEST_F(DrumTest, ExplosionComesFromTheDrumsSlot) {
  struct Case {
    bool fuelCan, bigCylinder;
    int slot;
  } cases[] = {{true, true, 7}, {false, true, 6}, {false, false, 12}};
  // The first case sets both flags: fuelCan wins over bigCylinder and gives slot 7. With neither
  // set the drum falls back to slot 12.
  for (const Case& c : cases) {
    DrumBlast* drum = Drum(Vector3(4, 0, 4));
    drum->fuelCan = c.fuelCan;
    drum->bigCylinder = c.bigCylinder;
    drum->blast();
    ASSERT_TRUE(drum->DestroyDrum);
    // The effect must be the pooled object itself, switched on and moved to the drum, not a fresh
    // copy.
    EXPECT_EQ(drum->DestroyDrum.get(), pools_->objRegistry[static_cast<size_t>(c.slot)].pooledObjs[0].get());
    EXPECT_TRUE(drum->DestroyDrum->activeSelf());
    EXPECT_EQ(drum->DestroyDrum->transform()->position(), Vector3(4, 0, 4));
  }
}

TEST_F(DrumTest, EachHealthInsideTakesTheDamageOnceHoweverManyOfItsCollidersAreInside) {
  GameObject* body = GameObject::Create("Soldier");
  body->transform()->SetPosition(Vector3(2, 0, 0));
  auto* health = body->AddComponent<Character_Health>();
  for (int i = 0; i < 3; ++i) {
    GameObject* part = GameObject::Create("Part", body->transform());
    // The centres are 0.5 apart and the radius is 0.2, so these are three separate colliders that
    // an overlap query reports one by one.
    part->transform()->SetLocalPosition(Vector3(0, 0.5f * static_cast<float>(i), 0));
    part->AddComponent<SphereCollider>()->radius = 0.2f;
  }
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition(Vector3(20, 0, 0));
  auto* farHealth = far->AddComponent<Character_Health>();
  far->AddComponent<SphereCollider>();
  Frames(1);
  // Positions set through transforms reach the physics world here; without it the blast could
  // query stale places.
  Physics::SyncTransforms();

  DrumBlast* drum = Drum(Vector3(0, 0, 0));
  drum->damage = 5;
  // One hit leaves 100 - 5 = 95; one per collider would leave 85.
  drum->blast();
  EXPECT_EQ(health->Health, 95) << "three colliders of one health: the damage once";
  EXPECT_EQ(farHealth->Health, 100);
}

TEST_F(DrumTest, NoPoolNoExplosionButStillDamage) {
  // The pool has to be gone at once, before blast() looks for it. The drum then has no effect to
  // show, and the damage must not depend on that.
  Object::DestroyImmediate(pools_->gameObject());
  GameObject* target = GameObject::Create("Crate");
  auto* health = target->AddComponent<Character_Health>();
  target->AddComponent<BoxCollider>();
  Frames(1);
  Physics::SyncTransforms();
  DrumBlast* drum = Drum(Vector3(1, 0, 0));
  drum->blast();
  EXPECT_FALSE(drum->DestroyDrum);
  EXPECT_EQ(health->Health, 95);
}

// A missile fired by an enemy strikes a character whose capsule and three hit zones all lie inside
// its blast: the character's one kit health takes the damage once. Fired by the player's side, the
// same holds for the game's own health.
TEST_F(DrumTest, AMissileBlastDealsOnceToEachHealthWhoeverFiredIt) {
  for (bool ai : {true, false}) {
    SCOPED_TRACE(ai ? "enemy missile on a kit character" : "player missile on a game enemy");
    GameObject* body = GameObject::Create("Soldier");
    body->transform()->SetPosition(Vector3(0, 0, 6));
    body->AddComponent<CapsuleCollider>();
    // Each round creates one kind of health and leaves the other pointer null, so the checks below
    // must branch on ai as well.
    kit::CharacterHealth* kitHealth = ai ? body->AddComponent<kit::CharacterHealth>() : nullptr;
    Character_Health* health = ai ? nullptr : body->AddComponent<Character_Health>();
    for (int i = 0; i < 3; ++i) {
      GameObject* zone = GameObject::Create("Zone", body->transform());
      zone->transform()->SetLocalPosition(Vector3(0, 0.5f * static_cast<float>(i), 0));
      zone->AddComponent<SphereCollider>()->radius = 0.2f;
      zone->AddComponent<kit::BodyPartHealth>();
    }
    GameObject* missile = GameObject::Create("Missile");
    auto* homing = missile->AddComponent<particleHoming>();
    homing->explosionEffect = Ref<GameObject>(Templates::LoadFromText("Blast", R"({"name": "Blast"})"));
    homing->IsAi = ai;
    homing->damage = 30;
    // The missile starts at the origin and the soldier stands at z = 6, so at 60 a second it needs
    // about six frames; ten leave some room. The speed is set before SetSpeed(), which applies it.
    homing->speed = 60;
    homing->SetSpeed();
    Frames(1);
    Physics::SyncTransforms();
    Frames(10);
    // A spent missile is switched off, not destroyed, so the pointer can still be read here.
    EXPECT_FALSE(missile->activeSelf()) << "it struck";
    if (ai) {
      // Four colliders lie in the blast, and 100 - 30 = 70 shows a single hit; two would leave 40.
      EXPECT_FLOAT_EQ(kitHealth->Health, 70.0f);
    } else {
      EXPECT_EQ(health->Health, 70);
    }
    // Both objects go at once, so the second round's missile meets only its own soldier.
    Object::DestroyImmediate(body);
    Object::DestroyImmediate(missile);
  }
}

}  // namespace
}  // namespace redoubt
