#pragma once
// LevelHandler: the world map of the menu scene — locations, their regions and levels, which of
// them are unlocked, and which level Play loads.
//
// The map's catalogue is authored in the menu scene and lists the same locations, regions and levels,
// in the same order, as every level scene's GameManager: both index the same stored keys
// (session/game_progress.h). Completion is read from Location{L}_region_{R}_level_{V}; a location or
// region is unlocked by its stored Location{L}[_region_{R}]_unlocked key, else by the scene's flag
// (location 0 and its region 0 always are on a fresh install).
//
// Unlock rule (TryUnlockNextRegion, before the first frame): a region unlocks when the one before it
// is completed or has at least `requiredCompletedLevelsToUnlockNext` completed levels; the next
// location (and its first region) unlocks when every region of a location is completed, and is then
// selected. These unlocks are not stored: the completion keys give the same unlocks whenever the map
// opens.
//
// Choice of the level (SelectLocation): the first uncompleted level of the first unlocked region that
// has one; in a fully completed location the last region's last level (or a random one of it when
// `playLastIfCompleted` is off). The chosen indices are stored at once, so the level scene activates
// the same level.
//
// A completed region leaves a stored level index one past its end (the session advances it after
// every completion). Once the unlock pass has opened the next region the map chooses again, and
// selecting a region whose stored index it does not have picks that region's first uncompleted
// level: Play never asks for a level number the region lacks.
//
// Play shows the menu's loading screen and loads locationName + "_" + (level index + 1) 3 s later
// (scaled time). A scene that does not exist is logged as an error and the loading screen goes away
// again, instead of staying up for ever.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/routine.h"
#include "platform/tween.h"

namespace redoubt {

class LocationButton;

class LevelHandler : public Component {
 public:
  enum class Difficulty { Easy = 0, Medium = 1, Hard = 2 };

  struct Level {
    bool isCompleted = false;
  };

  struct Region {
    std::string regionName;
    Difficulty difficulty = Difficulty::Easy;
    std::vector<Level> levels;
    /// The scene's value is the default for a fresh install.
    bool isUnlocked = false;
    int32_t requiredCompletedLevelsToUnlockNext = 5;
    Ref<Text> regionNameText;
    /// "completed/count", e.g. "3/10".
    Ref<Text> levelStatusText;
    Ref<Text> difficultyLabel;
    /// Filled by the completed share of the levels.
    Ref<Image> levelProgressImage;
    /// Head i is shown when the difficulty is at least i (Easy one head, Hard three).
    std::vector<Ref<GameObject>> difficultyHeads;

    /// Reads the unlock flag under prefix + "_unlocked" (default 1 for the first region of the
    /// first location or when the scene flag is set) and each level's completion key.
    void Load(std::string_view prefix, bool isFirstRegionInFirstLocation);
    /// Writes the unlock flag and every level's completion (1/0) under the keys Load reads.
    void Save(std::string_view prefix) const;
    /// Name, "completed/count" and the progress fill; heads and difficulty label only when selected.
    void UpdateUI(bool isSelected) const;

    int GetCompletedLevelCount() const;
    bool IsRegionCompleted() const { return GetCompletedLevelCount() >= static_cast<int>(levels.size()); }
    bool HasEnoughLevelsToUnlockNext() const { return GetCompletedLevelCount() >= requiredCompletedLevelsToUnlockNext; }
    /// Index of the first uncompleted level, or -1.
    int FirstUncompletedLevel() const;
  };

  struct Location {
    /// Prefix of the level scenes' names, e.g. "Desert".
    std::string locationName;
    std::vector<Region> regions;
    /// The scene's value is the default for a fresh install.
    bool isUnlocked = false;

    /// Reads the unlock flag under prefix + "_unlocked" (default 1 for "Location0" or when the scene
    /// flag is set), then each region with the prefix "{prefix}_region_{R}".
    void Load(std::string_view prefix);
    void Save(std::string_view prefix) const;

    int CompletedLevelCount() const;
    int LevelCount() const;
  };

  /// Names shown by the difficulty label.
  static std::string_view DifficultyName(Difficulty difficulty);
  /// Scaled seconds from Play to the load of the level scene.
  static constexpr float kPlayDelay = 3.0f;

  // Scene-set fields, in declaration order ---------------------------------------------------------
  std::vector<Location> locations;
  /// The level index within the current region that Play loads.
  int32_t currentLevelIndex = 0;
  /// One panel per location; only the selected one is shown.
  std::vector<Ref<GameObject>> locationPanels;
  /// Holds the location buttons in its content.
  Ref<ScrollRect> locationScrollView;
  /// One button per location, by index.
  std::vector<Ref<LocationButton>> locationButtons;
  /// Index of the selected location.
  int32_t currentLocationIndex = 0;
  /// In a fully completed location: its last level (true) or a random one of its last region.
  bool playLastIfCompleted = true;

  // The selection --------------------------------------------------------------------------------------
  /// The region whose level Play loads, or null.
  Region* currentRegion();
  const Region* currentRegion() const;
  /// The selected location, or null.
  Location* currentLoc();
  const Location* currentLoc() const;
  /// The scene Play would load ("" without a selection).
  std::string SceneToPlay() const;

  // Operations (the menu's controls call them by name) -------------------------------------------------
  void LoadProgress();
  /// Draws every region unselected.
  void Initialize();
  void SelectLocation(int32_t index);
  void SetCurrentRegion(int32_t locationIndex, int32_t regionIndex);
  void SelectRegion(int32_t regionIndex);
  void TryUnlockNextRegion();
  /// Shows the loading screen and loads the chosen level's scene 3 s later.
  void Play();
  void CompleteLevel(int32_t levelIndex);
  void SaveProgress();
  void UpdateAllLocationButtons();

  // Scrolling -------------------------------------------------------------------------------------------
  /// Moves the scroll view's content so that `button` sits in the middle of the viewport (0.4 s).
  void SnapToButton(LocationButton* button);
  /// Selects the unlocked location whose button is nearest the viewport's middle.
  void SnapToClosestLocation();
  void OnScrollEnd() { SnapToClosestLocation(); }
  /// From the scroll view's watcher: the drag ended / began.
  void OnEndDrag();
  void StopScrollEndRoutine();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// Step 4 of SelectLocation: chooses the region and level of the selected location and stores them.
  void ChooseLevel();
  /// The region's first uncompleted level, else its last level (-1 for a region without levels).
  static int LevelToPlayIn(const Region& region);
  Routine PlayRoutine();
  Routine ScrollEndRoutine();
  Routine SnapAfterFirstFrame();

  int32_t currentRegionLocation_ = -1;  // the current region by indices: the catalogue may be rewritten
  int32_t currentRegionIndex_ = -1;
  int32_t currentLocIndex_ = -1;
  bool unlockedInSelection_ = false;  // the unlock pass opened a region of the selected location
  RoutineHandle scrollEndRoutine;
  RoutineHandle playRoutine_;
  TweenHandle snapTween_;
};

}  // namespace redoubt
