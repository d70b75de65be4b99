// DrumBlast: the explosion slot per drum kind, damage once per collider inside the sphere.

#include <gtest/gtest.h>

#include "enemy/character_health.h"
#include "enemy/drum_blast.h"
#include "enemy/impacts_pool_manager.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

// Sets off drums and checks which pooled explosion appears and how much health nearby objects
// lose. SetUp builds an effect pool with templates in just the three slots that drums use, then
// steps frames until it is filled. A test places a drum, sets its fields and calls blast()
// directly; the effect and the damage can be read straight afterwards.
class DrumTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* go = GameObject::Create("Pools");
    pools_ = go->AddComponent<ImpactsPoolManager>();
    // Thirteen slots make index 12 valid; those without a template stay empty.
    pools_->objRegistry.resize(13);
    for (int slot : {6, 7, 12}) {
      std::string name = "Boom" + std::to_string(slot);
      pools_->objRegistry[static_cast<size_t>(slot)].prefab =
          Ref<GameObject>(Templates::LoadFromText(name, R"({"name": ")" + name + R"("})"));
      pools_->objRegistry[static_cast<size_t>(slot)].poolSize = 1;
    }
    // The pool waits one frame and then fills one entry per frame, so 13 slots need 14 frames; the
    // rest is margin.
    Frames(16);
  }
  DrumBlast* Drum(Vector3 at) {
    GameObject* go = GameObject::Create("Drum");
    go->transform()->SetPosition(at);
    return go->AddComponent<DrumBlast>();
  }
  // The pool's game object owns this component, so the pointer dangles once a test destroys that
  // object.
  ImpactsPoolManager* pools_ = nullptr;
};

TEST_F(DrumTest, ExplosionComesFromTheDrumsSlot) {
  struct Case {
    bool fuelCan, bigCylinder;
    // The fuel can flag wins over the cylinder flag: with both set the slot is 7, not 6.
    int slot;
  } cases[] = {{true, true, 7}, {false, true, 6}, {false, false, 12}};
  for (const Case& c : cases) {
    DrumBlast* drum = Drum(Vector3(4, 0, 4));
    drum->fuelCan = c.fuelCan;
    drum->bigCylinder = c.bigCylinder;
    drum->blast();
    ASSERT_TRUE(drum->DestroyDrum);
    // The slot holds a single copy, so the drum must have received exactly this object.
    EXPECT_EQ(drum->DestroyDrum.get(), pools_->objRegistry[static_cast<size_t>(c.slot)].pooledObjs[0].get());
    EXPECT_TRUE(drum->DestroyDrum->activeSelf());
    EXPECT_EQ(drum->DestroyDrum->transform()->position(), Vector3(4, 0, 4));
  }
}

TEST_F(DrumTest, EachColliderInsideTakesTheDamage) {
  GameObject* body = GameObject::Create("Soldier");
  body->transform()->SetPosition(Vector3(2, 0, 0));
  auto* health = body->AddComponent<Character_Health>();
  // The parts have no health of their own; their hits count against the parent's, 5 points for
  // each of the three: 100 - 15 = 85.
  for (int i = 0; i < 3; ++i) {
    GameObject* part = GameObject::Create("Part", body->transform());
    part->transform()->SetLocalPosition(Vector3(0, 0.5f * static_cast<float>(i), 0));
    part->AddComponent<SphereCollider>()->radius = 0.2f;
  }
  GameObject* far = GameObject::Create("Far");
  far->transform()->SetPosition(Vector3(20, 0, 0));
  auto* farHealth = far->AddComponent<Character_Health>();
  far->AddComponent<SphereCollider>();
  Frames(1);
  // Brings collider positions up to date with the transforms, so that the blast finds them where
  // they were just placed.
  Physics::SyncTransforms();

  DrumBlast* drum = Drum(Vector3(0, 0, 0));
  drum->damage = 5;
  drum->blast();
  EXPECT_EQ(health->Health, 85) << "three colliders, three times the damage";
  EXPECT_EQ(farHealth->Health, 100);
}

TEST_F(DrumTest, NoPoolNoExplosionButStillDamage) {
  // The pool has to be gone before the blast, so the immediate form is used rather than one that
  // waits for the end of the frame.
  Object::DestroyImmediate(pools_->gameObject());
  GameObject* target = GameObject::Create("Crate");
  auto* health = target->AddComponent<Character_Health>();
  target->AddComponent<BoxCollider>();
  Frames(1);
  Physics::SyncTransforms();
  DrumBlast* drum = Drum(Vector3(1, 0, 0));
  drum->blast();
  EXPECT_FALSE(drum->DestroyDrum);
  // The damage is left at its default, so this also pins that default to 5 for one collider.
  EXPECT_EQ(health->Health, 95);
}

}  // namespace
}  // namespace redoubt
