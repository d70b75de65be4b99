// A thrower's grenades come from a pool made at its start: once first throws have grown the shared
// lists (live grenades, the blast's overlaps and victims), throwing, flying and blowing up
// allocate nothing, however many are in the air, and the blasts still do their damage.

#include <set>

#include "counting_allocator.h"
#include "platform/kit/motor_test_scene.h"

namespace redoubt::kit::testing {
namespace {

class GrenadeAllocation : public MotorScene {
 protected:
  void SetUp() override {
    MotorScene::SetUp();
    original = GameObject::Create("Grenade");
    auto* g = original->AddComponent<Grenade>();
    g->Duration = 1.2f;
    g->ExplosionRadius = 4.0f;
    g->Damage = 10.0f;
    original->SetActive(false);
    thrower = Character({0, 0, 0});
    thrower->Grenade = original;
    CharacterMotor* victim = Character({0, 0, 8}, 180.0f, "Victim");
    health = victim->gameObject()->AddComponent<CharacterHealth>();
    health->MaxHealth = health->Health = 1e6f;
    Frames(2);  // the thrower starts: its pool is made
  }

  // Throws at the victim's feet and waits for the grenade to leave the hand; returns its object.
  GameObject* Throw() {
    GameObject* last = thrower->LastThrownGrenade();
    thrower->InputThrowGrenade({0, 0, 7.5f});
    for (int i = 0; i < 120 && thrower->LastThrownGrenade() == last; ++i) Frames(1);
    return thrower->LastThrownGrenade();
  }
  void RunUntilAllExploded() {
    for (int i = 0; i < 600 && !Grenade::All().empty(); ++i) Frames(1);
    Frames(1);
  }

  GameObject* original = nullptr;
  CharacterMotor* thrower = nullptr;
  CharacterHealth* health = nullptr;
};

TEST_F(GrenadeAllocation, ThrowsFlightsAndBlastsOfPooledGrenadesAllocateNothing) {
  // The first two throws, in the air together, grow the shared lists.
  GameObject* first = Throw();
  ASSERT_NE(first, nullptr);
  Frames(50);
  ASSERT_NE(Throw(), nullptr);
  RunUntilAllExploded();
  EXPECT_FALSE(first->activeSelf()) << "switched off after its blast, not destroyed";
  const float afterFirst = health->Health;
  ASSERT_LT(afterFirst, health->MaxHealth) << "the blast reached the victim";

  // Four throws in a row, two grenades in the air at a time: the pool's three go round.
  std::set<GameObject*> thrown{first};
  const long long before = bench::Allocations();
  for (int i = 0; i < 4; ++i) {
    GameObject* g = Throw();
    ASSERT_NE(g, nullptr);
    thrown.insert(g);
    Frames(50);  // past the end of the throw
  }
  RunUntilAllExploded();
  EXPECT_EQ(bench::Allocations() - before, 0);
  EXPECT_LE(thrown.size(), static_cast<size_t>(kPooledGrenades)) << "the same objects thrown again";
  EXPECT_LT(health->Health, afterFirst - 3.5f * 2.0f) << "every blast did its damage";
  for (GameObject* g : thrown) EXPECT_EQ(g->name(), "Grenade(Clone)") << "named as a copy made at the throw";
}

TEST_F(GrenadeAllocation, AGrenadeInFlightOutlivesItsThrowerAndIsThenDestroyed) {
  GameObject* g = Throw();
  ASSERT_NE(g, nullptr);
  Ref<GameObject> flying(g);
  const float before = health->Health;
  Object::Destroy(thrower->gameObject());
  Frames(1);
  ASSERT_TRUE(flying) << "still flying";
  RunUntilAllExploded();
  EXPECT_LT(health->Health, before) << "it still went off";
  EXPECT_FALSE(flying) << "no pool to go back to: destroyed";
}

}  // namespace
}  // namespace redoubt::kit::testing
