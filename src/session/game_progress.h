#pragma once
// GameProgress: where the player's place in the game is kept. Static typed access to the stored
// progress indices and the tutorial flag, the key formats of level completion and unlocking that the
// level session and the world map must build alike (one writes what the other reads), the placement
// switch lookup, and the one run-time flag `isSpecialScreen`.
//
// Every read and write goes straight to the preference store (PlayerPrefs); writes stay in memory
// until `Save()` or the end of the run. Reads never fail: a missing key gives the default below.
// Nothing here checks an index against the level catalogue; the callers do.
//
// Stored keys (all int):
//   "CurrentLocationIndex", "CurrentRegionIndex", "CurrentLevelIndex"   [0]
//   "Tutorial"                                                          [0]  (≤ 0: tutorial mode)
//   Location{L}_unlocked                        [1 for L = 0, else the menu scene's state]
//   Location{L}_region_{R}_unlocked             [1 for L = 0 and R = 0, else the menu scene's state]
//   Location{L}_region_{R}_level_{V}            [0]  (1 = completed)
// Indices are decimal without padding, counted from 0: Location0_region_1_level_4, Location2_unlocked.
// A flag counts as set only when it holds exactly 1.

#include <string>
#include <string_view>

namespace redoubt {

class GameProgress {
 public:
  GameProgress() = delete;

  static constexpr std::string_view kCurrentLocationIndexKey = "CurrentLocationIndex";
  static constexpr std::string_view kCurrentRegionIndexKey = "CurrentRegionIndex";
  static constexpr std::string_view kCurrentLevelIndexKey = "CurrentLevelIndex";
  static constexpr std::string_view kTutorialKey = "Tutorial";

  /// Key formats: "Location{0}" (location index), "{0}_region_{1}" (location prefix, region index),
  /// "{0}_level_{1}" (region prefix, level index); "_unlocked" follows a location or region prefix.
  static constexpr std::string_view kLocationFormat = "Location{0}";
  static constexpr std::string_view kRegionFormat = "{0}_region_{1}";
  static constexpr std::string_view kLevelFormat = "{0}_level_{1}";
  static constexpr std::string_view kUnlockedSuffix = "_unlocked";

  /// Index of the chosen location (0 when never stored).
  static int CurrentLocationIndex();
  static void SetCurrentLocationIndex(int value);
  /// Index of the chosen region within the location.
  static int CurrentRegionIndex();
  static void SetCurrentRegionIndex(int value);
  /// Index of the chosen level within the region; after a completion it may be one past the
  /// region's last level.
  static int CurrentLevelIndex();
  static void SetCurrentLevelIndex(int value);
  /// 1 when the last completion left CurrentLevelIndex above 1, else 0.
  static int Tutorial();
  static void SetTutorial(int value);
  /// Tutorial mode: `Tutorial() <= 0` (a fresh install, and again after completing a level of index 0).
  static bool IsTutorialMode() { return Tutorial() <= 0; }

  /// Writes the preference store to persistent storage. False (with a warning from the store) when
  /// it cannot be written; the values stay in memory.
  static bool Save();

  /// The remote switch of a placement key (see OrdoRemoteConfig::PlacementSwitch): exact,
  /// case-sensitive names only; any other text, the empty text included, answers false.
  static bool RC_Value(std::string_view val);

  /// The menu opens on its level selection (true) or its main screen (false). Set by the level
  /// session on its way back to the menu; not stored: false at every start (and World::Reset).
  static inline bool isSpecialScreen = false;

  // Keys ------------------------------------------------------------------------------------------
  /// "Location{L}".
  static std::string LocationKey(int location);
  /// "{locationPrefix}_region_{R}".
  static std::string RegionKey(std::string_view locationPrefix, int region);
  /// "{regionPrefix}_level_{V}".
  static std::string LevelKey(std::string_view regionPrefix, int level);
  /// "{prefix}_unlocked".
  static std::string UnlockedKey(std::string_view prefix);
  /// The completion key of one level: "Location{L}_region_{R}_level_{V}".
  static std::string LevelCompletionKey(int location, int region, int level);

  /// True only when `key` holds exactly 1; a missing key reads `defaultValue`.
  static bool ReadFlag(std::string_view key, bool defaultValue = false);
  /// Stores 1 or 0 under `key`.
  static void WriteFlag(std::string_view key, bool value);
  /// Level V of region R of location L completed.
  static bool IsLevelCompleted(int location, int region, int level);
};

}  // namespace redoubt
