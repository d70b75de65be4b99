// What the game reports as the fight the view frames: living enemies of the waypoint AI, kit actors
// against the player, target dummies while they live; the dead and the player's friends are left
// out. Each case puts one of them 30 m ahead of the player, where the closest zoom cannot show it.

#include <gtest/gtest.h>

#include "enemy/ai_brain.h"
#include "enemy/character_health.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_health.h"
#include "platform/render/render_fixture.h"
#include "session/healtbar_tut.h"

namespace redoubt::testing {
namespace {

struct TestActor final : kit::KitActor {
  Vector3 at;
  int side = 1;
  bool alive = true;
  GameObject* object = nullptr;
  Vector3 ActorPosition() const override { return at; }
  int32_t ActorSide() const override { return side; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return object; }
};

class FightFocusTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LoadAndDraw(kRenderScene);
    Object::DestroyImmediate(GameObject::Find("Enemy"));  // the fixture's bare capsule
  }
  void TearDown() override {
    kit::ActorRegistry::Global().Clear();
    RenderTest::TearDown();
  }
  // Draws afresh and tells whether the point (x, z) is in the picture.
  bool Framed(float x, float z) {
    renderer_.ResetFraming();
    renderer_.Draw();
    int px, py;
    PixelOf(x, z, px, py);
    return px >= 0 && py >= 0 && px < 1280 && py < 720;
  }
  static GameObject* At(const char* name, float x, float z) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({x, 0, z});
    return go;
  }
};

TEST_F(FightFocusTest, LivingFoesAreFramedTheDeadAndFriendsAreNot) {
  EXPECT_FALSE(Framed(0, 30)) << "nothing there yet: the closest zoom does not reach";

  struct Case {
    const char* what;
    bool alive;
  } enemies[] = {{"a living enemy", true}, {"a dead enemy", false}};
  for (const Case& c : enemies) {
    SCOPED_TRACE(c.what);
    GameObject* go = At("Enemy", 0, 30);
    auto* brain = go->AddComponent<AIBrain>();
    brain->isPlayerActive = c.alive;
    EXPECT_EQ(Framed(0, 30), c.alive);
    Object::DestroyImmediate(go);
  }

  struct ActorCase {
    const char* what;
    int side;
    bool alive, framed;
  } actors[] = {{"a foe of the kit", 2, true, true}, {"a dead foe", 2, false, false}, {"a friend", 1, true, false}};
  TestActor player;
  player.object = GameObject::Find("Player");
  kit::ActorRegistry::Global().Register(&player);
  for (const ActorCase& c : actors) {
    SCOPED_TRACE(c.what);
    TestActor other;
    other.at = {0, 0, 30};
    other.side = c.side;
    other.alive = c.alive;
    kit::ActorRegistry::Global().Register(&other);
    EXPECT_EQ(Framed(0, 30), c.framed);
    kit::ActorRegistry::Global().Unregister(&other);
  }

  // A dummy: its bar's kit health tells whether it still stands.
  GameObject* dummy = At("Dummy", 0, 30);
  auto* health = dummy->AddComponent<kit::CharacterHealth>();
  GameObject* bar = GameObject::Create("HealthBar");
  bar->transform()->SetParent(dummy->transform(), false);
  bar->AddComponent<HealtbarTut>()->health = health;
  EXPECT_TRUE(Framed(0, 30)) << "a standing dummy";
  health->Deal(1000, false);
  EXPECT_FALSE(Framed(0, 30)) << "a fallen dummy";
}

}  // namespace
}  // namespace redoubt::testing
