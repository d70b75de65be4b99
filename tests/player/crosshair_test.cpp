// The crosshair: the sprite and size for a spread, and no reticle while scoped.

#include <gtest/gtest.h>

#include "platform/engine/io/device.h"
#include "player/crosshair.h"
#include "player_scene.h"

namespace redoubt {
namespace {

// Tests the crosshair in two layers: the static functions that turn a spread into a fraction, a
// sprite index and a size, then the component drawing over a live player scene. The first needs
// only settings, the second needs sprites loaded and a weapon in hand.
TEST(CrosshairPick, SpriteAndSizeFollowTheSpread) {
  CrosshairSettings s;
  s.Sprites = {"a", "b", "c", "d", "e"};
  struct Case {
    float spread, f;
    int index;
  };
  // Below LowAngle the tightest at the LowAngle size, above HighAngle the widest at its size.
  const Case cases[] = {{5.75f, 0.5f, 2}, {1.0f, 0.0f, 0}, {12.0f, 1.0f, 4}, {7.8f, 0.741176f, 2}};
  // For 5.75 the fraction is (5.75 - 1.5) / 8.5 = 0.5, and the size 5.75 * 12 = 69 pixels, 12
  // being 720 / 60. Five sprites make four steps: 0.741176 * 4 is 2.96, cut down to index 2, not
  // rounded to 3.
  for (const Case& c : cases) {
    const float f = Crosshair::SpreadFraction(s, c.spread);
    EXPECT_NEAR(f, c.f, 1e-5f) << c.spread;
    EXPECT_EQ(Crosshair::SpriteIndex(s, f), c.index) << c.spread;
    EXPECT_NEAR(Crosshair::SizeInPixels(s, f, 720, 60), (1.5f + 8.5f * c.f) * 12.0f, 1e-3f) << c.spread;
  }
  s.LowAngle = s.HighAngle = 3;
  EXPECT_EQ(Crosshair::SpreadFraction(s, 9), 0.0f) << "equal angles: the first sprite";
}

class CrosshairTest : public testing::PlayerScene {
 protected:
  // The sprite file has to be written before Assets::Load reads it. Its 64 by 32 rect gives the
  // aspect of 2 the width check relies on.
  void SetUp() override {
    PlayerScene::SetUp();
    WriteContent("assets.json", R"({"sprites": {"cross": {"rect": [0, 0, 64, 32], "pivot": [32, 16]}}})");
    Assets::Load();
    crosshair = camera->gameObject()->AddComponent<Crosshair>();
    crosshair->Rifle.Sprites = {"cross"};
    crosshair->Sniper.Sprites = {"cross"};
    Frames(40);  // the rifle is drawn and ready
  }
  Crosshair* crosshair = nullptr;
};

TEST_F(CrosshairTest, DrawsTheRifleReticleOnTheAimPointAndNoneWhileScoped) {
  ASSERT_FALSE(motor->EquippedWeapon().IsEmpty());
  const CrosshairDraw& draw = crosshair->lastDraw();
  ASSERT_TRUE(draw.visible);
  EXPECT_EQ(draw.spriteIndex, 0);
  EXPECT_NEAR(draw.rect.width, draw.size * 2.0f, 1e-3f) << "width follows the sprite's aspect";
  const Vector3 aim = camera->WorldToScreenPoint(camera->CalculateAimTarget(true));
  EXPECT_NEAR(draw.rect.x + draw.rect.width * 0.5f, aim.x, 0.5f);
  EXPECT_NEAR(draw.rect.y + draw.size * 0.5f, Screen::height() - aim.y, 0.5f) << "GUI y grows downwards";

  // The sniper has a sprite too, so a hidden reticle comes from scoping and not from a missing
  // picture.
  motor->EquippedWeapon().Gun->Type = kit::WeaponType::Sniper;
  controller->ZoomInput = true;
  controller->ScopeInput = true;
  Frames(3);
  ASSERT_TRUE(motor->IsScoping());
  EXPECT_FALSE(crosshair->lastDraw().visible);
}

}  // namespace
}  // namespace redoubt
