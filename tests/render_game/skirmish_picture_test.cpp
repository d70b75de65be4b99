// Pictures of the skirmish scene with enemies from the real templates: what the drawers show follows
// what the waypoint AI does (spots it holds, shots it fires).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "enemy/ai_brain.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/enemy_drawers.h"
#include "enemy/ai_fixture.h"
#include "platform/render/frame_renderer.h"

namespace redoubt::testing {
namespace {

namespace E = EnemyViewColors;

class SkirmishPictureTest : public AITest {
 protected:
  bool Near(uint32_t a, uint32_t b, int tolerance) const {
    auto ch = [](uint32_t p, int s) { return static_cast<int>((p >> s) & 0xFF); };
    return std::abs(ch(a, 16) - ch(b, 16)) <= tolerance && std::abs(ch(a, 8) - ch(b, 8)) <= tolerance &&
           std::abs(ch(a, 0) - ch(b, 0)) <= tolerance;
  }
  // Pixels near `color` within `radius` metres of a world point.
  int Ink(const render::FrameRenderer& r, Vector3 at, float radius, uint32_t color, int tolerance) const {
    const Vector2 c = r.camera().ToPixels(at);
    const int rp = static_cast<int>(r.camera().ToPixels(radius));
    int n = 0;
    for (int y = static_cast<int>(c.y) - rp; y <= static_cast<int>(c.y) + rp; ++y)
      for (int x = static_cast<int>(c.x) - rp; x <= static_cast<int>(c.x) + rp; ++x)
        if (Near(r.PixelAt(x, y), color, tolerance)) ++n;
    return n;
  }
};

TEST_F(SkirmishPictureTest, HeldSpotsAndShotsShow) {
  LoadSkirmish();
  TargetSpot* a = Spot("Spot_A");
  TargetSpot* c = Spot("Spot_C");
  ASSERT_TRUE(a && c);
  GameObject* enemy = Spawn("Enemy_Rifle", a->transform()->position() + Vector3{0, 0, 6}, a);
  auto* brain = enemy->GetComponent<AIBrain>();
  ASSERT_NE(brain, nullptr);

  render::FrameRenderer renderer;
  int firingPictures = 0, pictures = 0;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    World::Frame(1.0f / 60.0f);
    if (frame % 6) continue;
    renderer.Draw();
    ++pictures;
    // An enemy in a fire sequence has the firing ring around it.
    const AIFireBrain* gun = brain->shootingController.get();
    const bool firing = gun && gun->executingFireSequence && brain->currentState == AIStates::Firing;
    const int yellow = Ink(renderer, enemy->transform()->position(), 0.8f, E::Firing, 30);
    if (firing) {
      ++firingPictures;
      EXPECT_GT(yellow, 20) << "firing at frame " << frame;
    }
  }
  EXPECT_GT(firingPictures, 0) << "the enemy fired within 10 s of " << pictures << " pictures";

  // The spot the enemy holds shows reserved; an untaken one free.
  TargetSpot* held = enemy->GetComponent<PlayerMovementController>()->currentSpot.get();
  ASSERT_NE(held, nullptr);
  for (TargetSpot* spot : {a, Spot("Spot_B"), c}) {
    const int reserved = Ink(renderer, spot->transform()->position(), 0.5f, E::ReservedSpot, 12);
    const int free = Ink(renderer, spot->transform()->position(), 0.5f, E::FreeSpot, 30);
    if (spot == held) {
      EXPECT_GT(reserved, 0) << spot->gameObject()->name();
    } else {
      EXPECT_EQ(reserved, 0) << spot->gameObject()->name();
      EXPECT_GT(free, 20) << spot->gameObject()->name();
    }
  }
}

}  // namespace
}  // namespace redoubt::testing
