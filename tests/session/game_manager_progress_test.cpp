// The level controller's completion: stored progress, the win screen's figures, the way on, and
// one completion per scene.

#include "session/level_session_fixture.h"

namespace redoubt::testing {
namespace {

using GameManagerProgressTest = LevelSessionTest;

// Every row starts from an empty world and empty storage, puts the player in region 1 at the row's
// level and completes it once. The stored index then moves on by one while location and region
// stay put, so the last row stores 3, one past the region's last index.
TEST_F(GameManagerProgressTest, CompletionStoresTheNextIndexTheTutorialFlagAndTheCompletionKey) {
  struct Case {
    const char* what;
    int levelIndex;
    int storedNext;
    int tutorial;
    const char* event;
  };
  // Region 1 of location 0, three levels: index 2 is the region's last.
  const Case cases[] = {
      {"first level", 0, 1, 0, "Desert_Level_1_Complete"},
      {"second level", 1, 2, 1, "Desert_Level_2_Complete"},
      {"last level of the region", 2, 3, 1, "Desert_Level_3_Complete"},
  };
  for (const Case& c : cases) {
    // The rows share one fixture, so the world, the stored progress and the fixture's list of
    // levels are emptied by hand. The indices are written after DeleteAll, which would wipe them,
    // and before MakeSession builds the session that completes the level.
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    GameProgress::SetCurrentRegionIndex(1);
    GameProgress::SetCurrentLevelIndex(c.levelIndex);
    GameManager* gm = MakeSession(3, 2);
    Frames(1);
    gm->LevelComplete();
    EXPECT_EQ(GameProgress::CurrentLevelIndex(), c.storedNext) << c.what;
    EXPECT_EQ(GameProgress::Tutorial(), c.tutorial) << c.what;
    EXPECT_EQ(GameProgress::CurrentLocationIndex(), 0) << c.what;
    EXPECT_EQ(GameProgress::CurrentRegionIndex(), 1) << c.what;
    EXPECT_TRUE(GameProgress::IsLevelCompleted(0, 1, c.levelIndex)) << c.what;
    EXPECT_FALSE(PlayerPrefs::IsDirty()) << c.what << ": flushed, tutorial flag included";
    EXPECT_TRUE(gm->Iscomplete) << c.what;
    EXPECT_TRUE(winPanel->activeSelf()) << c.what;
    ASSERT_FALSE(hub->events.empty());
    EXPECT_EQ(hub->events.back(), c.event) << c.what;
  }
}

TEST_F(GameManagerProgressTest, TheWinScreenGetsTheLevelsFiguresAndTheChestOnlyWhenOpened) {
  for (bool opened : {false, true}) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    GameManager* gm = MakeSession();
    Frames(1);
    LevelManager* level = levels[0];
    // The figures are set after the first frame, because a starting level adds its first wave to
    // TotalKills and would disturb the 12. The screen then gets 20 * 12 = 240 for kills, and 150
    // for three headshots, which is 50 for each.
    level->KillReward = 20;
    level->TotalKills = 12;
    level->WinReward = 300;
    level->XpPoints = 25;
    level->ChestReward = 400;
    for (int i = 0; i < 3; ++i) gm->PlayHeadshotPop();
    gm->IschestOPen = opened;
    gm->LevelComplete();
    EXPECT_EQ(win->killReward, 240);
    EXPECT_EQ(win->killCount, 12);
    EXPECT_EQ(win->winReward, 300);
    EXPECT_EQ(win->earnedXP, 25);
    EXPECT_EQ(win->headshotReward, 150);
    EXPECT_EQ(win->headshotCount, 3);
    EXPECT_EQ(win->chestReward, opened ? 400 : 200) << "unopened: the win screen's own value stays";
  }
}

TEST_F(GameManagerProgressTest, ASecondCompletionInTheSceneWritesNoProgress) {
  GameManager* gm = MakeSession();
  Frames(1);
  gm->LevelComplete();
  ASSERT_EQ(GameProgress::CurrentLevelIndex(), 1);
  // The first completion already moved the stored index to 1. A second one that wrote progress
  // would mark level 1 completed and store 2, while the new chest value shows that the win
  // screen's figures are still passed on again.
  levels[0]->ChestReward = 500;
  gm->IschestOPen = true;
  gm->LevelComplete();
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1) << "the stored level must not advance twice";
  EXPECT_FALSE(GameProgress::IsLevelCompleted(0, 0, 1)) << "the next level is not marked completed";
  EXPECT_EQ(std::count(hub->events.begin(), hub->events.end(), "Desert_Level_1_Complete"), 1);
  EXPECT_EQ(win->chestReward, 500) << "the figures are refreshed";
}

TEST_F(GameManagerProgressTest, NextGoesToTheNextLevelInTutorialModeAndToTheLevelSelectionOtherwise) {
  struct Case {
    const char* what;
    int levelIndex;
    bool nextSceneExists;
    const char* expected;
    bool specialScreen;
  };
  // Completing index 0 leaves the tutorial flag at 0, so Next goes straight on to the following
  // scene; completing index 1 sets the flag and leads to the menu. The third row is still in the
  // tutorial, but without a scene to load it falls back to the menu.
  const Case cases[] = {
      {"after level index 0 (tutorial)", 0, true, "Desert_2", false},
      {"after level index 1", 1, true, "Main Menu Night", true},
      {"tutorial, next scene missing", 0, false, "Main Menu Night", true},
  };
  LogCapture log;  // the game prints "SceneToLoad :NAME" as an error line (its debug output)
  for (const Case& c : cases) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    // This flag and the scene files outlive World::Reset. Without removing the file, the third row
    // would find the Desert_2 written by the first and go there instead of to the menu.
    GameProgress::isSpecialScreen = false;
    WriteStubScene("Main Menu Night");
    std::filesystem::remove(root_ / "content/scenes/Desert_2.json");
    if (c.nextSceneExists) WriteStubScene("Desert_2");
    GameProgress::SetCurrentLevelIndex(c.levelIndex);
    GameManager* gm = MakeSession();
    Frames(1);
    gm->LevelComplete();
    gm->PauseGame(true);
    gm->Next();
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
    EXPECT_TRUE(loading->activeSelf()) << c.what;
    // 1.9 s and then 2.1 s in total bracket the two-second wait; the extra frames leave room for
    // the scene change.
    RunFor(1.9f);
    EXPECT_NE(ActiveScene(), c.expected) << c.what << ": not before 2 s";
    RunFor(0.2f);
    Frames(3);
    EXPECT_EQ(ActiveScene(), c.expected) << c.what;
    EXPECT_EQ(GameProgress::isSpecialScreen, c.specialScreen) << c.what;
  }
}

TEST_F(GameManagerProgressTest, TheInterstitialAfterACompletionFollowsItsRemoteSwitch) {
  for (bool on : {true, false}) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    OrdoRemoteConfig::Inter_lvlcmplt = on;
    GameManager* gm = MakeSession();
    Frames(1);
    // Calls made while the session started are dropped, so the size check below counts what Next
    // alone asked for.
    ads->calls.clear();
    gm->Next();
    const bool asked = std::count(ads->calls.begin(), ads->calls.end(), "ShowAd(INTERSTITIAL,Inter_lvlcmplt,none)") == 1;
    EXPECT_EQ(asked, on);
    EXPECT_EQ(ads->calls.size(), on ? 1u : 0u);
  }
}

TEST_F(GameManagerProgressTest, MoveTONextShowsTheLoadingScreenAfterThreeQuartersOfASecondAndLoadsAtTwo) {
  WriteStubScene("Main Menu Night");
  GameProgress::SetCurrentLevelIndex(1);
  GameManager* gm = MakeSession();
  DontDestroyOnLoad(ads->gameObject());  // as the real controller does: it hears the whole way on
  Frames(1);
  gm->LevelComplete();
  ads->calls.clear();
  gm->PauseGame(true);
  gm->MoveTONext();
  EXPECT_TRUE(GameProgress::isSpecialScreen);
  RunFor(0.7f);
  EXPECT_FALSE(loading->activeSelf());
  RunFor(0.1f);
  EXPECT_TRUE(loading->activeSelf()) << "real-time waits run while paused";
  EXPECT_EQ(Time::timeScale(), 0.0f) << "MoveTONext does not unpause";
  RunFor(1.3f);
  Frames(3);
  EXPECT_EQ(ActiveScene(), "Main Menu Night");
  EXPECT_TRUE(ads->calls.empty()) << "no ad on this way";
}

}  // namespace
}  // namespace redoubt::testing
