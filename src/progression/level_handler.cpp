/*
 * Keeps the player's progress through locations, their regions and levels, and decides which level
 * scene to play next. Awake loads the stored progress and then selects a location and a region;
 * Start opens whatever that progress has earned. Selecting and completing levels change the lists
 * in memory and the indices in GameProgress, and Play turns the selection into a scene name and
 * loads it. The selected location and the current region are held as separate indices, so code
 * that changes one must keep the other in step.
 */
#include "progression/level_handler.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scene.h"
#include "progression/location_button.h"
#include "progression/menu_manager.h"
#include "session/game_progress.h"
#include "session/scene_names.h"

namespace redoubt {

static const ReflectEnum<LevelHandler::Difficulty> kDifficulty("LevelHandler::Difficulty",
                                                               {{"Easy", LevelHandler::Difficulty::Easy},
                                                                {"Medium", LevelHandler::Difficulty::Medium},
                                                                {"Hard", LevelHandler::Difficulty::Hard}});
static const TypeRegistration<LevelHandler::Level> kLevel =
    Reflect<LevelHandler::Level>("LevelHandler::Level").Field("isCompleted", &LevelHandler::Level::isCompleted);
static const TypeRegistration<LevelHandler::Region> kRegion =
    Reflect<LevelHandler::Region>("LevelHandler::Region")
        .Field("regionName", &LevelHandler::Region::regionName)
        .Field("difficulty", &LevelHandler::Region::difficulty)
        .Field("levels", &LevelHandler::Region::levels)
        .Field("isUnlocked", &LevelHandler::Region::isUnlocked)
        .Field("requiredCompletedLevelsToUnlockNext", &LevelHandler::Region::requiredCompletedLevelsToUnlockNext)
        .Field("regionNameText", &LevelHandler::Region::regionNameText)
        .Field("levelStatusText", &LevelHandler::Region::levelStatusText)
        .Field("difficultyLabel", &LevelHandler::Region::difficultyLabel)
        .Field("levelProgressImage", &LevelHandler::Region::levelProgressImage)
        .Field("difficultyHeads", &LevelHandler::Region::difficultyHeads);
static const TypeRegistration<LevelHandler::Location> kLocation =
    Reflect<LevelHandler::Location>("LevelHandler::Location")
        .Field("locationName", &LevelHandler::Location::locationName)
        .Field("regions", &LevelHandler::Location::regions)
        .Field("isUnlocked", &LevelHandler::Location::isUnlocked);

static const TypeRegistration<LevelHandler> kLevelHandler =
    Reflect<LevelHandler>("LevelHandler")
        .Field("locations", &LevelHandler::locations)
        .Field("currentLevelIndex", &LevelHandler::currentLevelIndex)
        .Field("locationPanels", &LevelHandler::locationPanels)
        .Field("locationScrollView", &LevelHandler::locationScrollView)
        .Field("locationButtons", &LevelHandler::locationButtons)
        .Field("currentLocationIndex", &LevelHandler::currentLocationIndex)
        .Field("playLastIfCompleted", &LevelHandler::playLastIfCompleted)
        .Method("LoadProgress", &LevelHandler::LoadProgress)
        .Method("Initialize", &LevelHandler::Initialize)
        .Method("SelectLocation", &LevelHandler::SelectLocation)
        .Method("SelectRegion", &LevelHandler::SelectRegion)
        .Method("TryUnlockNextRegion", &LevelHandler::TryUnlockNextRegion)
        .Method("Play", &LevelHandler::Play)
        .Method("CompleteLevel", &LevelHandler::CompleteLevel)
        .Method("SaveProgress", &LevelHandler::SaveProgress)
        .Method("UpdateAllLocationButtons", &LevelHandler::UpdateAllLocationButtons)
        .Method("SnapToClosestLocation", &LevelHandler::SnapToClosestLocation)
        .Method("OnScrollEnd", &LevelHandler::OnScrollEnd)
        .Method("SceneToPlay", &LevelHandler::SceneToPlay);

// The selection --------------------------------------------------------------------------------------

LevelHandler::Region* LevelHandler::currentRegion() {
  // Casting const away is sound here because this object is not const; the bounds checks stay in
  // the const overload alone.
  return const_cast<Region*>(static_cast<const LevelHandler*>(this)->currentRegion());
}

// Null when either index is out of range. The pointer leads into the locations vector, so it must
// not be kept across a change of that list's size.
const LevelHandler::Region* LevelHandler::currentRegion() const {
  if (currentRegionLocation_ < 0 || currentRegionLocation_ >= static_cast<int>(locations.size())) return nullptr;
  const Location& location = locations[currentRegionLocation_];
  if (currentRegionIndex_ < 0 || currentRegionIndex_ >= static_cast<int>(location.regions.size())) return nullptr;
  return &location.regions[currentRegionIndex_];
}

LevelHandler::Location* LevelHandler::currentLoc() {
  return const_cast<Location*>(static_cast<const LevelHandler*>(this)->currentLoc());
}

const LevelHandler::Location* LevelHandler::currentLoc() const {
  if (currentLocIndex_ < 0 || currentLocIndex_ >= static_cast<int>(locations.size())) return nullptr;
  return &locations[currentLocIndex_];
}

std::string LevelHandler::SceneToPlay() const {
  const Location* location = currentLoc();
  if (!location || !currentRegion()) return {};
  // The index counts from 0 and scene names from 1: location "Desert" with index 0 gives
  // "Desert_1". The region is not part of the name.
  return location->locationName + "_" + std::to_string(currentLevelIndex + 1);
}

// Lifecycle ------------------------------------------------------------------------------------------

void LevelHandler::Awake() {
  // The order matters: SelectLocation tests the unlocked flags that LoadProgress fills in. The
  // stored region index is read last, after SelectLocation may have rewritten it through
  // ChooseLevel.
  LoadProgress();
  Initialize();
  SelectLocation(currentLocationIndex);
  SelectRegion(GameProgress::CurrentRegionIndex());
}

void LevelHandler::Start() {
  // Reset first so that the flag reports this pass alone; TryUnlockNextRegion raises it when it
  // opens a region in the selected location.
  unlockedInSelection_ = false;
  TryUnlockNextRegion();
  // A region opened by this pass may hold the level to play next (after the last level of the
  // region before it, whose stored index is now one past its end): choose again.
  if (unlockedInSelection_ && currentLoc()) {
    ChooseLevel();
    GameProgress::Save();
  }
  StartCoroutine(SnapAfterFirstFrame());
}

void LevelHandler::OnDestroy() { snapTween_.Kill(); }

Routine LevelHandler::SnapAfterFirstFrame() {
  co_await NextFrame{};
  // Checked after the wait, not before it, because the selection may change during that frame.
  if (!currentLoc() || currentLocationIndex < 0 || currentLocationIndex >= static_cast<int>(locationButtons.size()))
    co_return;
  SnapToButton(locationButtons[currentLocationIndex].get());
}

// Progress -------------------------------------------------------------------------------------------

void LevelHandler::LoadProgress() {
  // Progress is keyed by a location's position in the list, so reordering the locations would
  // attach saved progress to the wrong ones.
  for (size_t l = 0; l < locations.size(); ++l) locations[l].Load(GameProgress::LocationKey(static_cast<int>(l)));
  currentLocationIndex = GameProgress::CurrentLocationIndex();
  currentLevelIndex = GameProgress::CurrentLevelIndex();
}

void LevelHandler::SaveProgress() {
  for (size_t l = 0; l < locations.size(); ++l) locations[l].Save(GameProgress::LocationKey(static_cast<int>(l)));
  GameProgress::SetCurrentLocationIndex(currentLocationIndex);
  GameProgress::SetCurrentLevelIndex(currentLevelIndex);
  // The region index is stored only when the region belongs to the selected location. Otherwise -1
  // is stored, which SelectRegion ignores on the next load.
  GameProgress::SetCurrentRegionIndex(
      currentRegionLocation_ == currentLocIndex_ && currentRegion() ? currentRegionIndex_ : -1);
  GameProgress::Save();
}

// Draws every region as not current. SetCurrentRegion marks the current one afterwards, so calling
// this later would wipe that mark.
void LevelHandler::Initialize() {
  for (const Location& location : locations)
    for (const Region& region : location.regions) region.UpdateUI(false);
}

// Choosing -------------------------------------------------------------------------------------------

void LevelHandler::SelectLocation(int32_t index) {
  // A bad index or a locked location leaves the present selection as it was.
  if (index < 0 || index >= static_cast<int32_t>(locations.size()) || !locations[index].isUnlocked) return;
  for (size_t i = 0; i < locationPanels.size(); ++i)
    if (GameObject* panel = locationPanels[i].get()) panel->SetActive(static_cast<int32_t>(i) == index);
  // Set before UpdateAllLocationButtons, which compares each button's index with this value to
  // mark the selected one.
  currentLocationIndex = index;
  currentLocIndex_ = index;
  GameProgress::SetCurrentLocationIndex(index);
  UpdateAllLocationButtons();
  if (index < static_cast<int32_t>(locationButtons.size())) SnapToButton(locationButtons[index].get());
  Initialize();
  ChooseLevel();
  GameProgress::Save();
}

void LevelHandler::ChooseLevel() {
  const Location* location = currentLoc();
  if (!location) return;
  const int l = currentLocIndex_;
  // Example: region 0 is complete and region 1 is unlocked with only its first level done, so
  // region 1 and level index 1 are chosen. A location without levels counts as complete and takes
  // the branch further down.
  if (location->CompletedLevelCount() < location->LevelCount()) {
    // The first unlocked region with a level to play; when every unlocked one is done, the last of
    // them stays current and the stored indices stay as they are.
    for (size_t r = 0; r < location->regions.size(); ++r) {
      const Region& region = location->regions[r];
      if (!region.isUnlocked) continue;
      // Made current before its levels are checked, which is how the last unlocked region stays
      // current when none has a level left. It also reloads currentLevelIndex from the store, so
      // the chosen level has to be assigned after it.
      SetCurrentRegion(l, static_cast<int32_t>(r));
      const int first = region.FirstUncompletedLevel();
      if (first < 0) continue;
      GameProgress::SetCurrentRegionIndex(static_cast<int>(r));
      GameProgress::SetCurrentLevelIndex(first);
      currentLevelIndex = first;
      return;
    }
    return;
  }
  if (location->regions.empty()) return;
  const int last = static_cast<int>(location->regions.size()) - 1;
  GameProgress::SetCurrentRegionIndex(last);
  SetCurrentRegion(l, last);
  const int count = static_cast<int>(location->regions[last].levels.size());
  if (count == 0) return;
  // Everything is done, so a level is replayed from the last region: with five levels and
  // playLastIfCompleted, index 4.
  const int level = playLastIfCompleted ? count - 1 : Random::Range(0, count);
  GameProgress::SetCurrentLevelIndex(level);
  currentLevelIndex = level;
}

// With four levels all completed the answer is 3. An empty region gives -1, so callers must rule
// that out first.
int LevelHandler::LevelToPlayIn(const Region& region) {
  const int first = region.FirstUncompletedLevel();
  return first >= 0 ? first : static_cast<int>(region.levels.size()) - 1;
}

// Overwrites currentLevelIndex with the stored one; a caller that wants another level must set it
// after this call.
void LevelHandler::SetCurrentRegion(int32_t locationIndex, int32_t regionIndex) {
  currentRegionLocation_ = locationIndex;
  currentRegionIndex_ = regionIndex;
  currentLevelIndex = GameProgress::CurrentLevelIndex();
  const Region* current = currentRegion();
  // Regions are compared by address, so two with equal contents are still told apart, and no
  // region is marked when there is no current one.
  for (const Location& location : locations)
    for (const Region& region : location.regions) region.UpdateUI(&region == current);
}

// Keeps the stored level index if it fits the new region. A stored 4 in a region of three levels
// does not, so LevelToPlayIn picks one.
void LevelHandler::SelectRegion(int32_t regionIndex) {
  const Location* location = currentLoc();
  if (!location || regionIndex < 0 || regionIndex >= static_cast<int32_t>(location->regions.size())) return;
  const Region& region = location->regions[regionIndex];
  if (!region.isUnlocked) return;
  SetCurrentRegion(currentLocIndex_, regionIndex);
  GameProgress::SetCurrentRegionIndex(regionIndex);
  // The stored level index belongs to the region played last; past this region's end (after the
  // last level of a region) it would name a level scene that does not exist.
  if ((currentLevelIndex < 0 || currentLevelIndex >= static_cast<int32_t>(region.levels.size())) &&
      !region.levels.empty()) {
    currentLevelIndex = LevelToPlayIn(region);
    GameProgress::SetCurrentLevelIndex(currentLevelIndex);
  }
  GameProgress::Save();
}

// Opens regions and locations in list order, so one pass can cascade: a location opened here is
// itself examined on the next turn of the loop. Locked locations have their regions checked too,
// but cannot open the location after them.
void LevelHandler::TryUnlockNextRegion() {
  for (size_t l = 0; l < locations.size(); ++l) {
    Location& location = locations[l];
    // Starts at 1 because the first region has no predecessor; it is opened together with its
    // location further down.
    for (size_t r = 1; r < location.regions.size(); ++r) {
      Region& region = location.regions[r];
      const Region& before = location.regions[r - 1];
      if (region.isUnlocked || !(before.IsRegionCompleted() || before.HasEnoughLevelsToUnlockNext())) continue;
      region.isUnlocked = true;
      if (static_cast<int32_t>(l) == currentLocIndex_) unlockedInSelection_ = true;
      Debug::Log("Unlocked region: " + region.regionName);
    }
    // True for a location without regions as well, so an empty unlocked location does not hold up
    // the next one.
    const bool completed = std::all_of(location.regions.begin(), location.regions.end(),
                                       [](const Region& region) { return region.IsRegionCompleted(); });
    // A next location that is already open is skipped; otherwise each pass would pull the
    // selection over to it again.
    if (!location.isUnlocked || l + 1 >= locations.size() || !completed || locations[l + 1].isUnlocked) continue;

    const int32_t n = static_cast<int32_t>(l + 1);
    Location& next = locations[n];
    next.isUnlocked = true;
    Debug::Log("Unlocked location: " + next.locationName);
    if (!next.regions.empty() && !next.regions[0].isUnlocked) {
      next.regions[0].isUnlocked = true;
      Debug::Log("Auto-unlocked first region in " + next.locationName + ": " + next.regions[0].regionName);
    }
    // Must come after the unlocking above, since SelectLocation refuses a locked location and
    // ChooseLevel passes over locked regions.
    SelectLocation(n);
    // Settles on the first unlocked region even if it has no level left to play, whereas
    // ChooseLevel goes on to a later one.
    for (size_t r = 0; r < next.regions.size(); ++r) {
      const Region& region = next.regions[r];
      if (!region.isUnlocked) continue;
      SetCurrentRegion(n, static_cast<int32_t>(r));
      GameProgress::SetCurrentRegionIndex(static_cast<int>(r));
      const int first = region.FirstUncompletedLevel();
      if (first >= 0) {
        GameProgress::SetCurrentLevelIndex(first);
        currentLevelIndex = first;
      }
      break;
    }
    GameProgress::Save();
  }
}

// Records the completion, lets the unlock pass run on it, then steps the selection on. In a region
// of five levels index 2 becomes 3, while 4 stays 4 because the step is capped at the last level.
void LevelHandler::CompleteLevel(int32_t levelIndex) {
  Region* region = currentRegion();
  if (!region || levelIndex < 0 || levelIndex >= static_cast<int32_t>(region->levels.size())) return;
  region->levels[levelIndex].isCompleted = true;
  region->UpdateUI(true);
  TryUnlockNextRegion();
  // The unlock pass may have moved on to another location; the level steps on within the region
  // that is current now.
  if (const Region* current = currentRegion(); current && !current->levels.empty())
    currentLevelIndex = std::min(currentLevelIndex + 1, static_cast<int32_t>(current->levels.size()) - 1);
  GameProgress::SetCurrentLevelIndex(currentLevelIndex);
  // Writes the completed and unlocked flags through Location::Save; the other methods here store
  // only the selection indices.
  SaveProgress();
}

void LevelHandler::UpdateAllLocationButtons() {
  for (size_t i = 0; i < locationButtons.size(); ++i) {
    LocationButton* button = locationButtons[i].get();
    // Buttons beyond the end of the locations list have nothing to show and are left alone.
    if (!button || i >= locations.size()) continue;
    button->UpdateUI(locations[i], static_cast<int32_t>(i) == currentLocationIndex);
  }
}

// Play -----------------------------------------------------------------------------------------------

void LevelHandler::Play() {
  if (!currentRegion() || !currentLoc()) return;
  if (playRoutine_.IsRunning()) return;  // a second tap while the level loads
  playRoutine_ = StartCoroutine(PlayRoutine());
}

Routine LevelHandler::PlayRoutine() {
  MenuManager* menu = MenuManager::instance.get();
  if (menu && menu->Loading) menu->Loading->SetActive(true);
  co_await WaitForSeconds{kPlayDelay};
  // Read after the delay, so a selection changed during the wait decides the scene.
  const std::string scene = SceneToPlay();
  Debug::Log("Loading scene: " + scene);
  if (scene.empty() || !SceneIsAvailable(scene)) {
    Debug::LogError("Loading scene: '" + scene + "' does not exist; staying on the level selection.");
    // Fetched again because the menu may have changed or gone during the wait. Hiding the loading
    // panel lets the player choose again.
    menu = MenuManager::instance.get();
    if (menu && menu->Loading) menu->Loading->SetActive(false);
    co_return;
  }
  SceneManager::LoadSceneAsync(scene);
}

}  // namespace redoubt
