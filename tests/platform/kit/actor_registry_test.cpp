// The global list of actors: registration, radius queries and the team comparison.

#include "platform/kit/actor_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine_fixture.h"

namespace redoubt::kit {
namespace {

struct FakeActor final : KitActor {
  FakeActor(Vector3 p, int s, bool alive = true) : position(p), side(s), alive(alive) {}
  Vector3 ActorPosition() const override { return position; }
  std::int32_t ActorSide() const override { return side; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return object; }
  Vector3 position;
  int side;
  bool alive;
  GameObject* object = nullptr;
};

// Takes the addresses out of the registry's view into a vector of its own, which later queries
// cannot change and which compares element by element.
std::vector<const KitActor*> Copy(std::span<KitActor* const> found) { return {found.begin(), found.end()}; }

// Five actors on the x axis: a (0) alive, b (2) dead, c (4) alive, d (6) alive, e (20) alive.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FakeActor* a : {&a_, &b_, &c_, &d_, &e_}) registry_.Register(a);
  }
  ActorRegistry registry_;
  // Sides are 1 for a, b and e, and 2 for c and d. Only b is dead.
  FakeActor a_{{0, 0, 0}, 1}, b_{{2, 0, 0}, 1, false}, c_{{4, 0, 0}, 2}, d_{{6, 0, 0}, 2}, e_{{20, 0, 0}, 1};
};

// Results follow the order of registration, not distance, and the radius is inclusive: d at
// exactly 6 is found with radius 6. A negative or NaN radius finds nobody, not even the actor at
// distance zero.
TEST_F(Registry, RadiusQueriesAliveOnlyOrWithTheDeadInRegistrationOrder) {
  struct Case {
    const char* name;
    float radius;
    bool withDead;
    const KitActor* exclude;
    std::vector<const KitActor*> expected;
  } cases[] = {
      {"alive within 5", 5, false, nullptr, {&a_, &c_}},
      {"with dead within 5", 5, true, nullptr, {&a_, &b_, &c_}},
      {"boundary is included", 6, false, nullptr, {&a_, &c_, &d_}},
      {"one actor excluded", 6, false, &a_, {&c_, &d_}},
      {"excluding a dead one changes nothing", 5, true, &b_, {&a_, &c_}},
      {"zero radius finds the actor on the spot", 0, false, nullptr, {&a_}},
      {"negative radius finds nobody", -1, true, nullptr, {}},
      {"NaN radius finds nobody", std::nanf(""), true, nullptr, {}},
  };
  for (const Case& c : cases) {
    // One table serves both queries: they take the same arguments and differ only in whether the
    // dead b may appear.
    auto found = c.withDead ? registry_.FindWithDead({0, 0, 0}, c.radius, c.exclude)
                            : registry_.FindAlive({0, 0, 0}, c.radius, c.exclude);
    EXPECT_EQ(Copy(found), c.expected) << c.name;
  }
}

// The actor stands 3 units straight above the query point. Measured on the ground its distance
// would be 0 and radius 2.9 would find it. a_ is excluded because it stands on the point itself.
TEST_F(Registry, DistanceIsMeasuredIn3D) {
  FakeActor above{{0, 3, 0}, 1};
  registry_.Register(&above);
  EXPECT_EQ(Copy(registry_.FindAlive({0, 0, 0}, 2.9f, &a_)), std::vector<const KitActor*>{});
  EXPECT_EQ(Copy(registry_.FindAlive({0, 0, 0}, 3.0f, &a_)), std::vector<const KitActor*>{&above});
}

// Removing a leaves b, c, d, e in place, and registering it again appends it. The repeated c keeps
// its old place, and the null is not stored, so five entries remain.
TEST_F(Registry, UnregisteringKeepsTheOrderOfTheOthers) {
  registry_.Unregister(&a_);
  registry_.Unregister(&a_);  // twice is harmless
  registry_.Register(&a_);    // comes back at the end
  registry_.Register(&c_);    // a second registration is ignored
  registry_.Register(nullptr);
  EXPECT_EQ(Copy(registry_.All()), (std::vector<const KitActor*>{&b_, &c_, &d_, &e_, &a_}));
  // The same order without the dead b. No actor is excluded when the last argument is left out.
  EXPECT_EQ(Copy(registry_.FindAlive({0, 0, 0}, 100)), (std::vector<const KitActor*>{&c_, &d_, &e_, &a_}));
  EXPECT_FALSE(registry_.IsRegistered(nullptr));
  registry_.Clear();
  EXPECT_EQ(registry_.Count(), 0);
  EXPECT_TRUE(registry_.FindWithDead({0, 0, 0}, 100).empty());
}

// Both queries find exactly one actor, so the first view keeps a valid length while its element
// changes from a to e.
TEST_F(Registry, TheResultListIsSharedByTheNextQuery) {
  auto first = registry_.FindAlive({0, 0, 0}, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], &a_);
  registry_.FindAlive({20, 0, 0}, 1);
  EXPECT_EQ(first[0], &e_) << "a view shows the latest query; callers copy what they keep";
}

using ActorObjects = redoubt::testing::EngineTest;

// Needs the engine fixture because it creates real game objects, which the tests above do without.
TEST_F(ActorObjects, TheActorOfAnObject) {
  ActorRegistry registry;
  FakeActor loose{{}, 1}, placed{{}, 1};
  placed.object = GameObject::Create("Soldier");
  registry.Register(&loose);
  registry.Register(&placed);
  EXPECT_EQ(registry.ActorOf(placed.object), &placed);
  EXPECT_EQ(registry.ActorOf(GameObject::Create("Crate")), nullptr);
  // The loose actor has a null object, so a bare pointer comparison would return it here.
  EXPECT_EQ(registry.ActorOf(nullptr), nullptr) << "actors without an object never match a null one";
}

// The first argument is judged from the point of view of the second. Without that second actor
// only All holds: friend and enemy are both false, so not being a friend does not imply being an
// enemy.
TEST(ActorTeams, ComparedWithAnActor) {
  FakeActor mine{{}, 1}, friendOfMine{{}, 1}, enemy{{}, 2};
  EXPECT_TRUE(IsTeam(friendOfMine, &mine, ActorTeam::Friendly));
  EXPECT_TRUE(IsTeam(mine, &mine, ActorTeam::Friendly)) << "an actor is its own friend";
  EXPECT_FALSE(IsTeam(enemy, &mine, ActorTeam::Friendly));
  EXPECT_TRUE(IsTeam(enemy, &mine, ActorTeam::Enemy));
  EXPECT_TRUE(IsTeam(enemy, nullptr, ActorTeam::All));
  EXPECT_FALSE(IsTeam(enemy, nullptr, ActorTeam::Enemy)) << "without an actor to compare with";
  EXPECT_FALSE(IsTeam(enemy, nullptr, ActorTeam::Friendly));
}

}  // namespace
}  // namespace redoubt::kit
