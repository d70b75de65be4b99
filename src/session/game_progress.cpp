/*
 * Turns typed questions about the player's progress into integer reads and writes in the
 * preference store, without caching anything here. The key builders nest: a location key is the
 * prefix of a region key, which is the prefix of a level key, and the flag helpers then store or
 * test 1 and 0 under the result. Because readers and writers share these builders, a change to a
 * format also orphans the progress already saved under the old keys.
 */
#include "session/game_progress.h"

#include "monetisation/ordo_remote_config.h"
#include "monetisation/text_format.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace redoubt {

namespace {
// A world reset is a fresh run: the flag that lives only as long as the application goes back too.
const int kResetListener = World::AddResetListener([] { GameProgress::isSpecialScreen = false; });
}  // namespace

int GameProgress::CurrentLocationIndex() { return PlayerPrefs::GetInt(kCurrentLocationIndexKey, 0); }
void GameProgress::SetCurrentLocationIndex(int value) { PlayerPrefs::SetInt(kCurrentLocationIndexKey, value); }
int GameProgress::CurrentRegionIndex() { return PlayerPrefs::GetInt(kCurrentRegionIndexKey, 0); }
void GameProgress::SetCurrentRegionIndex(int value) { PlayerPrefs::SetInt(kCurrentRegionIndexKey, value); }
int GameProgress::CurrentLevelIndex() { return PlayerPrefs::GetInt(kCurrentLevelIndexKey, 0); }
void GameProgress::SetCurrentLevelIndex(int value) { PlayerPrefs::SetInt(kCurrentLevelIndexKey, value); }
int GameProgress::Tutorial() { return PlayerPrefs::GetInt(kTutorialKey, 0); }
void GameProgress::SetTutorial(int value) { PlayerPrefs::SetInt(kTutorialKey, value); }

bool GameProgress::Save() { return PlayerPrefs::Save(); }

bool GameProgress::RC_Value(std::string_view val) { return OrdoRemoteConfig::PlacementSwitch(val); }

std::string GameProgress::LocationKey(int location) { return FormatText(kLocationFormat, location); }

std::string GameProgress::RegionKey(std::string_view locationPrefix, int region) {
  return FormatText(kRegionFormat, locationPrefix, region);
}

std::string GameProgress::LevelKey(std::string_view regionPrefix, int level) {
  return FormatText(kLevelFormat, regionPrefix, level);
}

std::string GameProgress::UnlockedKey(std::string_view prefix) {
  // The prefix is copied into an owned string first, since a view cannot be appended to.
  std::string key(prefix);
  key += kUnlockedSuffix;
  return key;
}

std::string GameProgress::LevelCompletionKey(int location, int region, int level) {
  // Built from the inside out: location 2, region 0, level 3 gives "Location2", then
  // "Location2_region_0", then "Location2_region_0_level_3".
  return LevelKey(RegionKey(LocationKey(location), region), level);
}

bool GameProgress::ReadFlag(std::string_view key, bool defaultValue) {
  // The default goes through the same comparison as a stored value, so it matters only for a
  // missing key: a stored 2 reads false even when the default is true.
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void GameProgress::WriteFlag(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

bool GameProgress::IsLevelCompleted(int location, int region, int level) {
  return ReadFlag(LevelCompletionKey(location, region, level));
}

}  // namespace redoubt
