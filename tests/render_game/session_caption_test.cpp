// The session's caption for whoever watches: what it says for the live level of the catalogue, and
// that it shows in the picture's upper-left corner, clear of the HUD, and only while a level is live.

#include <gtest/gtest.h>

#include "platform/kit/character_health.h"
#include "platform/render/render_fixture.h"
#include "session/game_manager.h"
#include "session/level_manager.h"
#include "session/session_drawers.h"

namespace redoubt::testing {
namespace {

namespace S = SessionViewColors;

// The render fixture's scene with a session: a catalogue of one location whose region "Dunes" holds
// one level of three waves, each waiting for two scene enemies that never come; the player has kit
// health 150 of 200.
class SessionCaptionTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    LoadAndDraw(kRenderScene);
    GameObject* player = GameObject::Find("Player");
    auto* health = player->AddComponent<kit::CharacterHealth>();
    health->MaxHealth = 200;
    health->Health = 150;

    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    levelObject = GameObject::Create("Dunes_Level_1");
    levelObject->SetActive(false);
    level = levelObject->AddComponent<LevelManager>();
    level->gameManager = gm;
    level->waves.resize(3);
    for (LevelManager::Wave& w : level->waves) {
      w.spawnFromPrefab = false;
      w.enemyCount = 2;
    }
    GameManager::Region dunes;
    dunes.regionName = "Dunes";
    dunes.levels.push_back(GameManager::Level{Ref<LevelManager>(level)});
    GameManager::Location desert;
    desert.locationName = "Desert";
    desert.regions.push_back(dunes);
    gm->locations.push_back(desert);
  }

  GameManager* gm = nullptr;
  GameObject* levelObject = nullptr;
  LevelManager* level = nullptr;
};

TEST_F(SessionCaptionTest, SaysTheLevelTheWaveTheKillsAndThePlayersHealth) {
  levelObject->SetActive(true);  // the level starts: wave 1 of 3, two enemies to go
  struct Case {
    const char* what;
    int wave, alive, total;
    bool failed, complete;
    const char* levelLine;
    const char* waveLine;
  } cases[] = {
      {"before the first wave", -1, 0, 0, false, false, "Fixture · Dunes level 1", "before wave 1 of 3"},
      {"the first wave", 0, 2, 2, false, false, "Fixture · Dunes level 1", "wave 1 of 3 · 2 enemies left · 0 kills"},
      {"one down in the second", 1, 1, 4, false, false, "Fixture · Dunes level 1", "wave 2 of 3 · 1 enemy left · 3 kills"},
      {"a death reported twice", 1, -1, 4, false, false, "Fixture · Dunes level 1", "wave 2 of 3 · cleared · 4 kills"},
      {"between two waves", 0, 0, 2, false, false, "Fixture · Dunes level 1", "wave 1 of 3 · cleared · 2 kills"},
      {"the last wave cleared", 2, 0, 6, false, true, "Fixture · Dunes level 1 · complete", "all 3 waves cleared · 6 kills"},
      {"past the last wave", 3, 0, 6, false, true, "Fixture · Dunes level 1 · complete", "all 3 waves cleared · 6 kills"},
      {"failed", 1, 2, 4, true, false, "Fixture · Dunes level 1 · failed", "wave 2 of 3 · 2 enemies left · 2 kills"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level->currentWaveIndex = c.wave;
    level->aliveEnemyCount = c.alive;
    level->TotalKills = c.total;
    gm->isFail = c.failed;
    gm->Iscomplete = c.complete;
    const SessionCaption caption = SessionCaption::Read();
    EXPECT_EQ(caption.level, c.levelLine);
    EXPECT_EQ(caption.wave, c.waveLine);
    EXPECT_EQ(caption.health, "health 150 / 200");
    EXPECT_FLOAT_EQ(caption.healthFraction, 0.75f);
  }
  // Firing stops as the player kneels at the special box, but the level is not over until the box is.
  gm->isFail = false;
  gm->Iscomplete = true;
  gm->HoldCompletionForSpecialBox();
  EXPECT_EQ(SessionCaption::Read().level, "Fixture · Dunes level 1 · special box");
}

TEST_F(SessionCaptionTest, HealthReadsAsAWholeNumberRoundedUp) {
  levelObject->SetActive(true);
  auto* health = GameObject::Find("Player")->GetComponent<kit::CharacterHealth>();
  struct Case {
    float health;
    const char* line;
  } cases[] = {{150, "health 150 / 200"}, {0.3f, "health 1 / 200"}, {0, "health 0 / 200"}, {-0.0f, "health 0 / 200"},
               {-3, "health 0 / 200"}, {NAN, "health 0 / 200"}};
  for (const Case& c : cases) {
    health->Health = c.health;
    EXPECT_EQ(SessionCaption::Read().health, c.line) << c.health;
  }
}

TEST_F(SessionCaptionTest, ShowsInTheUpperLeftCornerOnlyWhileALevelIsLive) {
  // Pixels of the caption's level line (near white) in the upper-left corner, the wave line below.
  auto title = [this] { return InkBox(S::Title, 8, 0, 0, 640, 200); };
  renderer_.Draw();
  EXPECT_EQ(title().w(), 0) << "no live level: no caption";
  EXPECT_TRUE(SessionCaption::Read().level.empty());

  levelObject->SetActive(true);
  renderer_.Draw();
  const Box level = title();
  const Box wave = InkBox(S::Wave, 8, 0, 0, 640, 200);
  ASSERT_GT(level.w(), 100) << "\"Fixture · Dunes level 1\" is written";
  ASSERT_GT(wave.w(), 100);
  EXPECT_LT(level.x0, 30);
  EXPECT_LT(level.y0, 30);
  EXPECT_GT(wave.y0, level.y1 - 2) << "the wave under the level";
  EXPECT_LT(wave.y1, 100) << "within the band the framing keeps free";
  // The health line's bar: three quarters of it in a healthy green.
  const Box bar = InkBox(0xFF5BD15B, 25, 0, 0, 640, 200);
  EXPECT_GT(bar.w(), 55);
  EXPECT_LT(bar.w(), 80);
  // Nothing of it anywhere else: not in the upper right, not over the HUD at the bottom right.
  EXPECT_EQ(InkBox(S::Wave, 8, 640, 0, 1280, 720).w(), 0);
  EXPECT_EQ(InkBox(S::Wave, 8, 0, 200, 640, 720).w(), 0);

  levelObject->SetActive(false);
  renderer_.Draw();
  EXPECT_EQ(title().w(), 0) << "the level is over: the caption goes";
}

}  // namespace
}  // namespace redoubt::testing
