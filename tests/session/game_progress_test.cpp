// Stored progress: defaults of a fresh install, the keys the session and the world map share, the
// "exactly 1" rule of flags, the placement switch lookup, and what survives a save and a new run.

#include "monetisation/ordo_remote_config.h"
#include "platform/engine/engine_fixture.h"
#include "session/game_progress.h"

namespace redoubt::testing {
namespace {

using GameProgressTest = EngineTest;

// An empty store reads as 0 for each index and for the tutorial flag, and 0 is also the value that
// means tutorial mode, so a new player needs no set-up step.
TEST_F(GameProgressTest, AFreshInstallStartsAtTheBeginningInTutorialMode) {
  EXPECT_EQ(GameProgress::CurrentLocationIndex(), 0);
  EXPECT_EQ(GameProgress::CurrentRegionIndex(), 0);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 0);
  EXPECT_EQ(GameProgress::Tutorial(), 0);
  EXPECT_TRUE(GameProgress::IsTutorialMode());
  EXPECT_FALSE(GameProgress::IsLevelCompleted(0, 0, 0));
  EXPECT_FALSE(GameProgress::isSpecialScreen);
}

// Each case goes both ways: it writes through the property and reads the raw key, then writes the
// raw key and reads the property.
TEST_F(GameProgressTest, EachPropertyLivesUnderItsOwnKey) {
  struct Case {
    const char* key;
    void (*set)(int);
    int (*get)();
  };
  const Case cases[] = {
      {"CurrentLocationIndex", GameProgress::SetCurrentLocationIndex, GameProgress::CurrentLocationIndex},
      {"CurrentRegionIndex", GameProgress::SetCurrentRegionIndex, GameProgress::CurrentRegionIndex},
      {"CurrentLevelIndex", GameProgress::SetCurrentLevelIndex, GameProgress::CurrentLevelIndex},
      {"Tutorial", GameProgress::SetTutorial, GameProgress::Tutorial},
  };
  int value = 10;
  for (const Case& c : cases) {
    // The values differ from case to case, 11 to 14 and then 111 to 114, so a property wired to
    // another's key could not pass by chance.
    c.set(++value);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), value) << c.key;
    PlayerPrefs::SetInt(c.key, value + 100);
    EXPECT_EQ(c.get(), value + 100) << c.key << " reads the store, not a copy";
  }
  // The first key was last written before the other three properties were used, so it still holds
  // 11 + 100.
  EXPECT_EQ(GameProgress::CurrentLocationIndex(), 111) << "no property writes another's key";
}

// The rule differs from that of the flags: a stored 2 means the tutorial is over, whereas a flag
// holding 2 counts as not set.
TEST_F(GameProgressTest, TutorialModeIsAnyValueUpToZero) {
  const std::pair<int, bool> cases[] = {{-5, true}, {0, true}, {1, false}, {2, false}};
  for (auto [stored, tutorial] : cases) {
    GameProgress::SetTutorial(stored);
    EXPECT_EQ(GameProgress::IsTutorialMode(), tutorial) << stored;
  }
}

// LevelCompletionKey(0, 1, 4) must equal the nested result of LocationKey, RegionKey and LevelKey,
// since one side may write a key that the other reads. Numbers are not padded, and changing a
// format would cut players off from progress already stored under the old keys.
TEST_F(GameProgressTest, KeysAreBuiltFromTheSharedFormats) {
  const std::pair<std::string, const char*> cases[] = {
      {GameProgress::LocationKey(0), "Location0"},
      {GameProgress::LocationKey(2), "Location2"},
      {GameProgress::RegionKey("Location0", 1), "Location0_region_1"},
      {GameProgress::LevelKey("Location0_region_1", 4), "Location0_region_1_level_4"},
      {GameProgress::LevelCompletionKey(0, 1, 4), "Location0_region_1_level_4"},
      {GameProgress::LevelCompletionKey(10, 12, 100), "Location10_region_12_level_100"},
      {GameProgress::UnlockedKey(GameProgress::LocationKey(2)), "Location2_unlocked"},
      {GameProgress::UnlockedKey(GameProgress::RegionKey(GameProgress::LocationKey(3), 0)),
       "Location3_region_0_unlocked"},
  };
  for (auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST_F(GameProgressTest, AFlagIsSetOnlyWhenItHoldsExactlyOne) {
  const std::string key = GameProgress::LevelCompletionKey(0, 1, 4);
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, completed] : cases) {
    PlayerPrefs::SetInt(key, stored);
    EXPECT_EQ(GameProgress::IsLevelCompleted(0, 1, 4), completed) << stored;
  }
  PlayerPrefs::SetString("Location5_unlocked", "1");
  EXPECT_FALSE(GameProgress::ReadFlag("Location5_unlocked")) << "a text is not the int 1";
  // This key was never written, so the default decides. A default does not rescue a key that holds
  // something other than 1.
  EXPECT_TRUE(GameProgress::ReadFlag("Location0_unlocked", true)) << "a missing key reads the caller's default";
  EXPECT_FALSE(GameProgress::ReadFlag("Location1_unlocked", false));
  GameProgress::WriteFlag("Location1_unlocked", true);
  EXPECT_EQ(PlayerPrefs::GetInt("Location1_unlocked"), 1);
  GameProgress::WriteFlag("Location1_unlocked", false);
  // Clearing a flag stores 0 and does not remove the key; a removed key would give the -1 asked
  // for here.
  EXPECT_EQ(PlayerPrefs::GetInt("Location1_unlocked", -1), 0);
}

// The lookup is case-sensitive, and a name that is not a switch gives false, so a misspelt switch
// silently turns its ad off.
TEST_F(GameProgressTest, PlacementSwitchesFollowTheRemoteConfigurationByExactName) {
  EXPECT_TRUE(GameProgress::RC_Value("Inter_lvlcmplt")) << "on before any fetch";
  EXPECT_TRUE(GameProgress::RC_Value("Inter_lvlfail"));
  EXPECT_FALSE(GameProgress::RC_Value("Inter_lvl_failhom")) << "a placement name, not a switch";
  EXPECT_FALSE(GameProgress::RC_Value("inter_lvlfail")) << "another letter case";
  EXPECT_FALSE(GameProgress::RC_Value(""));
  OrdoRemoteConfig::Inter_lvlfail = false;
  // The switch is read at each call, so a change to the configuration takes effect immediately and
  // leaves the other switch alone.
  EXPECT_FALSE(GameProgress::RC_Value("Inter_lvlfail"));
  EXPECT_TRUE(GameProgress::RC_Value("Inter_lvlcmplt"));
}

TEST_F(GameProgressTest, SavedProgressSurvivesANewRunAndTheMenuFlagDoesNot) {
  GameProgress::SetCurrentLocationIndex(1);
  GameProgress::SetCurrentRegionIndex(2);
  GameProgress::SetCurrentLevelIndex(3);
  GameProgress::SetTutorial(1);
  // Level 2 is marked completed while index 3 is stored, the same pair of values that completing
  // level 2 leaves behind.
  GameProgress::WriteFlag(GameProgress::LevelCompletionKey(1, 2, 2), true);
  GameProgress::isSpecialScreen = true;
  ASSERT_TRUE(GameProgress::Save());
  EXPECT_FALSE(PlayerPrefs::IsDirty());

  World::Reset();
  // This empties the values in memory, so whatever is read below must have come from the file that
  // Save wrote. The menu flag is not stored, which is why it falls back to false.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Load(DataPath());  // the next start of the application
  EXPECT_EQ(GameProgress::CurrentLocationIndex(), 1);
  EXPECT_EQ(GameProgress::CurrentRegionIndex(), 2);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 3);
  EXPECT_EQ(GameProgress::Tutorial(), 1);
  EXPECT_TRUE(GameProgress::IsLevelCompleted(1, 2, 2));
  EXPECT_FALSE(GameProgress::isSpecialScreen);
}

}  // namespace
}  // namespace redoubt::testing
