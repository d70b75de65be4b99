// The level HUD a first-time player meets on the shipped game: the touch areas outlined, the hints
// on the first level of a fresh install only, the magazine count, the crosshair.

#include "app/runner.h"
#include "app_fixture.h"
#include "enemy/character_health.h"
#include "platform/engine/io/ui.h"
#include "platform/kit/gun.h"
#include "session/touch_hints.h"

namespace redoubt::testing {
namespace {

class Hud : public AppTest {
 protected:
  /// Opens the shipped game on the data folder and plays `seconds` with no one at the controls.
  void Start(app::Runner& runner, double seconds) {
    app::RunnerSettings s;
    s.dataDir = Data();
    s.contentDir = ShippedContent();
    ASSERT_TRUE(runner.Open(s)) << err_.str();
    ASSERT_TRUE(runner.LoadFirstScene("")) << err_.str();
    while (runner.realTime() + 1e-6 < seconds) runner.Frame();
  }
  static std::string TextAt(const char* path) {
    GameObject* go = GameObject::Find(path);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text : "(no text at " + std::string(path) + ")";
  }
  static TouchHints* Hints() {
    GameObject* panel = GameObject::Find("Canvas/GamePlayPanel");
    return panel ? panel->GetComponent<TouchHints>() : nullptr;
  }
};

TEST_F(Hud, AFreshInstallsFirstLevelTeachesTheControlsAndLaterLevelsDoNot) {
  struct Case {
    const char* name;
    bool completedFirst;
    bool hints;
  };
  const Case cases[] = {{"fresh install", false, true}, {"first level completed", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Data());
    if (c.completedFirst)
      Write("data/prefs.json", R"({"version": 1, "ints": {"Location0_region_0_level_0": 1, "CurrentLevelIndex": 1,
                                   "Tutorial": 0}, "floats": {}, "strings": {}})");
    app::Runner runner(out_, err_);
    Start(runner, 6);  // the splash, then a level
    TouchHints* hints = Hints();
    ASSERT_NE(hints, nullptr) << "no level HUD: " << out_.str();
    EXPECT_EQ(hints->hintsShown(), c.hints);
    // The touch areas are outlined on every level, and their outlines take no touches.
    for (const char* edge : {"Canvas/GamePlayPanel/TrackPad/OutlineTop", "Canvas/GamePlayPanel/FireArea/OutlineLeft"}) {
      GameObject* go = GameObject::Find(edge);
      ASSERT_NE(go, nullptr) << edge;
      EXPECT_FALSE(go->GetComponent<Image>()->raycastTarget) << edge;
    }
    EXPECT_EQ(TextAt("Canvas/GamePlayPanel/WeaponButton/Ammo"), "30 / 450");
    runner.Finish();
  }
}

TEST_F(Hud, TheHintsGoAtTheFirstKillForTheRestOfTheLevel) {
  app::Runner runner(out_, err_);
  Start(runner, 6);
  TouchHints* hints = Hints();
  ASSERT_NE(hints, nullptr) << "no level HUD: " << out_.str();
  ASSERT_TRUE(hints->hintsShown());
  GameObject* enemy = GameObject::Find("Enemy_Rifle(Clone)");
  ASSERT_NE(enemy, nullptr) << "the first wave is out by now";
  enemy->GetComponent<Character_Health>()->DealDamage(1000);
  runner.Frame();
  EXPECT_FALSE(hints->hintsShown());
  while (runner.realTime() < 9) runner.Frame();
  EXPECT_FALSE(hints->hintsShown()) << "they do not come back in the level";
  runner.Finish();
}

TEST_F(Hud, TheMagazineCountShowsTheReload) {
  app::Runner runner(out_, err_);
  Start(runner, 5);
  GameObject* player = GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  kit::Gun* gun = player->GetComponentInChildren<kit::Gun>();
  ASSERT_NE(gun, nullptr);
  gun->LoadedBulletCount = 12;
  runner.Frame();
  EXPECT_EQ(TextAt("Canvas/GamePlayPanel/WeaponButton/Ammo"), "12 / 468");
  ASSERT_TRUE(gun->StartReload());
  runner.Frame();
  EXPECT_EQ(TextAt("Canvas/GamePlayPanel/WeaponButton/Ammo"), "RELOADING");
  runner.Finish();
}

TEST_F(Hud, AFreshInstallsFirstLevelShowsTheCrosshair) {
  app::Runner runner(out_, err_);
  Start(runner, 6);
  GameObject* reticle = GameObject::Find("Crosshair Reticle/Reticle");
  ASSERT_NE(reticle, nullptr);
  EXPECT_TRUE(reticle->activeInHierarchy());
  // Its strokes draw it: seen when one of them is not clear.
  float alpha = 0;
  for (int i = 0; i < reticle->transform()->childCount(); ++i)
    if (auto* stroke = reticle->transform()->GetChild(i)->gameObject()->GetComponent<Image>())
      alpha = std::max(alpha, stroke->enabled() ? stroke->color.a : 0.0f);
  EXPECT_GT(alpha, 0.0f);
  runner.Finish();
}

}  // namespace
}  // namespace redoubt::testing
