// The game's drawers in a picture of the render fixture's scene (render_fixture.h): spots free and
// reserved, an enemy's state ring and health bar, a projectile with its trail.

#include <gtest/gtest.h>

#include "actors/projectile.h"
#include "actors/projectile_drawers.h"
#include "enemy/particle_homing.h"
#include "enemy/ai_brain.h"
#include "enemy/character_health.h"
#include "enemy/drum_blast.h"
#include "enemy/enemy_drawers.h"
#include "enemy/target_spot.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/render/render_fixture.h"

namespace redoubt::testing {
namespace {

namespace E = EnemyViewColors;
namespace P = ProjectileViewColors;

class GameDrawersTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LoadAndDraw(kRenderScene);
  }
  static GameObject* Place(const char* name, float x, float z) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({x, 0, z});
    return go;
  }
  uint32_t At(float x, float z) const {
    int px = 0, py = 0;
    PixelOf(x, z, px, py);
    return renderer_.PixelAt(px, py);
  }
  // The floor shows through where nothing was drawn.
  bool IsFloor(uint32_t p) const { return Near(p, render::ViewColors::Floor, 3); }
  // A warm mark (a trail over the floor, blended): much more red than blue.
  static bool IsWarm(uint32_t p) { return Red(p) > 150 && Blue(p) < 120; }
};

TEST_F(GameDrawersTest, SpotsShowWhetherTheyAreHeld) {
  auto* held = Place("Held", -8, -5)->AddComponent<TargetSpot>();
  held->SetSpotReserved(true);
  auto* free = Place("Free", -8, -9)->AddComponent<TargetSpot>();
  renderer_.Draw();

  // A held spot is filled with the reserved colour.
  EXPECT_TRUE(Near(At(-8, -5), E::ReservedSpot, 12)) << Hex(At(-8, -5));
  // A free one is a ring: its middle is floor, its edge the free colour, and it is about the spot's
  // size (0.45 m = 11 px of radius).
  EXPECT_TRUE(IsFloor(At(-8, -9))) << Hex(At(-8, -9));
  int px = 0, py = 0;
  PixelOf(-8, -9, px, py);
  const Box ring = InkBox(E::FreeSpot, 40, px - 20, py - 20, px + 20, py + 20);
  EXPECT_GE(ring.w(), 18);
  EXPECT_LE(ring.w(), 26);
  EXPECT_FALSE(InkBox(E::ReservedSpot, 40, px - 20, py - 20, px + 20, py + 20).w() > 0) << "a free spot shows no reserved ink";

  // Released and taken: the picture follows the flags, not the state at creation.
  held->SetSpotReserved(false);
  free->SetSpotReserved(true);
  renderer_.Draw();
  EXPECT_TRUE(IsFloor(At(-8, -5))) << Hex(At(-8, -5));
  EXPECT_TRUE(Near(At(-8, -9), E::ReservedSpot, 12)) << Hex(At(-8, -9));

  // An inactive spot is not drawn.
  free->gameObject()->SetActive(false);
  renderer_.Draw();
  EXPECT_TRUE(IsFloor(At(-8, -9))) << Hex(At(-8, -9));
}

TEST_F(GameDrawersTest, EnemyShowsItsStateAndHealth) {
  GameObject* enemy = Place("Reloader", 10, -6);
  auto* brain = enemy->AddComponent<AIBrain>();
  brain->currentState = AIStates::Reloading;
  brain->isReloading = true;
  auto* health = enemy->AddComponent<Character_Health>();
  health->MaxHealth = 100;
  health->Health = 25;
  renderer_.Draw();

  int px = 0, py = 0;
  PixelOf(10, -6, px, py);
  // The reload ring around the enemy (0.62 m = 15 px out).
  const Box ring = InkBox(E::Reloading, 30, px - 25, py - 25, px + 25, py + 25);
  EXPECT_GE(ring.w(), 26);
  EXPECT_LE(ring.w(), 36);
  // The health bar, 30 px wide, 20 px above: a quarter filled, the rest dark.
  const int barY = py - 20;
  EXPECT_FALSE(IsFloor(renderer_.PixelAt(px - 12, barY)));
  EXPECT_GT(Red(renderer_.PixelAt(px - 12, barY)), 150) << "a quarter of health reads red-ish: " << Hex(renderer_.PixelAt(px - 12, barY));
  EXPECT_LT(Red(renderer_.PixelAt(px + 10, barY)), 30) << "the empty part is dark: " << Hex(renderer_.PixelAt(px + 10, barY));

  // Dead: a grey mark, no ring, no bar.
  brain->OnPlayerDeath();
  renderer_.Draw();
  EXPECT_TRUE(Near(At(10, -6), E::Dead, 20)) << Hex(At(10, -6));
  EXPECT_EQ(InkBox(E::Reloading, 30, px - 25, py - 25, px + 25, py + 25).w(), 0);
  EXPECT_TRUE(IsFloor(renderer_.PixelAt(px + 10, barY))) << Hex(renderer_.PixelAt(px + 10, barY));
}

// A drum is a prop: a square lid in its own colour with no health bar, where an enemy beside it is a
// red disc with a bar; a breakable box the combat damages gets no bar either.
TEST_F(GameDrawersTest, PropsLookUnlikeCharacters) {
  GameObject* drum = Place("Drum", -10, -6);
  drum->AddComponent<Character_Health>()->Health = 10;
  drum->AddComponent<DrumBlast>()->damageRadius = 3;
  GameObject* crate = Place("Crate", -14, 6);
  crate->AddComponent<Character_Health>()->Health = 50;
  GameObject* enemy = Place("Enemy2", 10, -6);
  enemy->SetLayer(render::ViewLayers::Enemy);
  enemy->AddComponent<CapsuleCollider>()->radius = 0.4f;
  enemy->AddComponent<AIBrain>();
  enemy->AddComponent<Character_Health>()->Health = 100;
  Frames(1);
  renderer_.Draw();

  int dx = 0, dy = 0, ex = 0, ey = 0, cx = 0, cy = 0;
  PixelOf(-10, -6, dx, dy);
  PixelOf(10, -6, ex, ey);
  PixelOf(-14, 6, cx, cy);
  const uint32_t lid = renderer_.PixelAt(dx + 6, dy - 6);
  EXPECT_TRUE(Near(lid, E::Drum, 12)) << "the drum's lid: " << Hex(lid);
  EXPECT_FALSE(Near(lid, render::ViewColors::Foe, 40)) << "not a foe's red";
  // Square, not a disc: the lid's corner (0.35 m = 8 px out on both axes; 6 px is inside its rim and outside its ring) is filled.
  EXPECT_TRUE(Near(renderer_.PixelAt(dx - 6, dy + 6), E::Drum, 12)) << Hex(renderer_.PixelAt(dx - 6, dy + 6));
  // Bars: above the enemy, none above the drum or the crate.
  const auto barInk = [&](int x, int y) {
    return InkBox(E::HealthHigh, 40, x - 20, y - 30, x + 20, y - 8).w();
  };
  EXPECT_GT(barInk(ex, ey), 20) << "the enemy's bar";
  EXPECT_EQ(barInk(dx, dy), 0) << "no bar over the drum";
  EXPECT_EQ(barInk(cx, cy), 0) << "no bar over the crate";
}

// State words are developers' notes: the plain picture has none; with the overlay the reloading
// enemy says so above itself.
TEST_F(GameDrawersTest, StateWordsShowOnlyWithTheDebugOverlay) {
  GameObject* enemy = Place("Reloader", 10, -6);
  auto* brain = enemy->AddComponent<AIBrain>();
  brain->currentState = AIStates::Reloading;
  brain->isReloading = true;
  // The word sits 31 px above, in the reload colour; the ring is lower, out of this box.
  const auto wordInk = [](const render::FrameRenderer& r) {
    const Vector2 at = r.camera().ToPixels({10, 0, -6});
    const int px = static_cast<int>(at.x), py = static_cast<int>(at.y);
    return InkBoxIn(r, E::Reloading, 40, px - 30, py - 40, px + 30, py - 24).w();
  };
  renderer_.Draw();
  EXPECT_EQ(wordInk(renderer_), 0);
  render::RenderSettings debug;
  debug.debugOverlay = true;
  render::FrameRenderer overlay(debug);
  overlay.Draw();
  EXPECT_GT(wordInk(overlay), 15);
}

TEST_F(GameDrawersTest, ProjectileInFlightLeavesAShortTrail) {
  GameObject* go = Place("Bullet", -2, -8);
  go->transform()->SetForward({1, 0, 0});
  auto* shot = go->AddComponent<Projectile>();
  shot->Speed = 30;
  shot->Distance = 500;
  shot->destroyTime = 3;
  renderer_.Draw();  // seen at its start
  Frames(12);        // 0.2 s at 30 m/s: 6 m along +x
  ASSERT_NEAR(go->transform()->position().x, 4, 0.2f);
  renderer_.Draw();

  EXPECT_TRUE(Near(At(4, -8), P::Bullet, 40)) << Hex(At(4, -8));
  // Behind it the trail, cut to a few metres; ahead of it nothing.
  EXPECT_TRUE(IsWarm(At(3, -8))) << Hex(At(3, -8));
  EXPECT_TRUE(IsWarm(At(2, -8))) << Hex(At(2, -8));
  EXPECT_TRUE(IsFloor(At(-1, -8))) << "the trail is short: " << Hex(At(-1, -8));
  EXPECT_TRUE(IsFloor(At(5.5f, -8))) << Hex(At(5.5f, -8));

  // Back in its pool it is gone, trail and all.
  shot->RePoolMe();
  renderer_.Draw();
  EXPECT_TRUE(IsFloor(At(4, -8))) << Hex(At(4, -8));
  EXPECT_TRUE(IsFloor(At(3, -8))) << Hex(At(3, -8));

  // Handed out again elsewhere, it starts a fresh trail: nothing joins it to its last flight.
  go->transform()->SetPosition({-6, 0, -11});
  go->SetActive(true);
  renderer_.Draw();
  EXPECT_TRUE(IsFloor(At(-1, -9.5f))) << Hex(At(-1, -9.5f));
}

// A homing missile flies its own object: an arrow along its flight with a trail; its explosion (a
// copy of the missile's explosion template) is a disc of the damage radius while its particles play.
TEST_F(GameDrawersTest, MissileAndItsExplosionShow) {
  GameObject* boomTemplate = GameObject::Create("Boom");
  boomTemplate->SetActive(false);
  GameObject* go = Place("Missile", -2, -8);
  go->transform()->SetPosition({-2, 1, -8});
  go->transform()->SetForward({1, 0, 0});
  go->AddComponent<ParticleSystem>();
  auto* homing = go->AddComponent<particleHoming>();
  homing->explosionEffect = boomTemplate;
  homing->damageRadius = 2;
  homing->speed = 10;
  homing->SetSpeed();
  renderer_.Draw();
  Frames(12);  // 0.2 s at 10 m/s
  ASSERT_NEAR(go->transform()->position().x, 0, 0.1f);
  renderer_.Draw();
  EXPECT_TRUE(Near(At(0, -8), P::Missile, 40)) << Hex(At(0, -8));
  EXPECT_TRUE(IsWarm(At(-1.2f, -8))) << "its trail: " << Hex(At(-1.2f, -8));
  EXPECT_TRUE(IsFloor(At(0, -6))) << Hex(At(0, -6));

  GameObject* boom = Place("Boom(Clone)", 8, -4);
  auto* particles = boom->AddComponent<ParticleSystem>();
  particles->loop = false;
  particles->duration = 1;
  particles->startLifetime = 1.5f;
  particles->Play();
  renderer_.Draw();
  EXPECT_TRUE(IsWarm(At(8, -4))) << Hex(At(8, -4));
  const uint32_t rim = At(9.5f, -4);
  EXPECT_GT(Red(rim), Blue(rim) + 40) << "orange within its damage radius: " << Hex(rim);
  EXPECT_TRUE(IsFloor(At(10.5f, -4))) << Hex(At(10.5f, -4));
  Frames(180);  // its particles are gone after 2.5 s
  renderer_.Draw();
  EXPECT_TRUE(IsFloor(At(8, -4))) << Hex(At(8, -4));
}

}  // namespace
}  // namespace redoubt::testing
