/*
 * Keeps the catalogue of locations, regions and levels and carries one level from start to
 * completion. Start switches inputs off and activates a single level by three indices, taken from
 * the stored progress or, when testing, from the fields. LevelComplete copies the level's figures
 * to the win screen, shows it, and on the first completion has the progress saved through the
 * nested Save calls, which read the stored indices. Those indices therefore must not move on until
 * the marking is done. The remaining methods switch inputs, pause and panels.
 */
#include "session/game_manager.h"

#include "monetisation/ads_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/kit/character_health.h"
#include "session/game_progress.h"
#include "session/level_manager.h"
#include "platform/engine/saturating.h"

namespace redoubt {

static const TypeRegistration<GameManager::Level> kLevel =
    Reflect<GameManager::Level>("GameManager::Level").Field("levelObject", &GameManager::Level::levelObject);
static const TypeRegistration<GameManager::Region> kRegion = Reflect<GameManager::Region>("GameManager::Region")
                                                                 .Field("regionName", &GameManager::Region::regionName)
                                                                 .Field("levels", &GameManager::Region::levels);
static const TypeRegistration<GameManager::Location> kLocation =
    Reflect<GameManager::Location>("GameManager::Location")
        .Field("locationName", &GameManager::Location::locationName)
        .Field("LocationBgSound", &GameManager::Location::LocationBgSound)
        .Field("regions", &GameManager::Location::regions);

static const TypeRegistration<GameManager> kGameManager =
    Reflect<GameManager>("GameManager")
        .Field("winscreen", &GameManager::winscreen)
        .Field("IslogsEnabled", &GameManager::IslogsEnabled)
        .Field("IsTesting", &GameManager::IsTesting)
        .Field("CurrentLocation", &GameManager::CurrentLocation)
        .Field("CurrentRegion", &GameManager::CurrentRegion)
        .Field("CurrentLevel", &GameManager::CurrentLevel)
        .Field("locations", &GameManager::locations)
        .Field("thirdpersoncamera", &GameManager::thirdpersoncamera)
        .Field("thirdPersonInput", &GameManager::thirdPersonInput)
        .Field("TrackPad", &GameManager::TrackPad)
        .Field("InputStatus", &GameManager::InputStatus)
        .Field("headshotImage", &GameManager::headshotImage)
        .Field("LevelCompletePanel", &GameManager::LevelCompletePanel)
        .Field("LevelFailedPanel", &GameManager::LevelFailedPanel)
        .Field("OpenBagPopUpPanel", &GameManager::OpenBagPopUpPanel)
        .Field("GamePlayPanel", &GameManager::GamePlayPanel)
        .Field("LOADING", &GameManager::LOADING)
        .Field("isPause", &GameManager::isPause)
        .Field("Iscomplete", &GameManager::Iscomplete)
        .Field("isFail", &GameManager::isFail)
        .Field("levelEneviornmentName", &GameManager::levelEneviornmentName)
        .Field("headshotcount", &GameManager::headshotcount)
        .Field("Currentbriefcase", &GameManager::Currentbriefcase)
        .Field("GameplaySound", &GameManager::GameplaySound)
        .Field("IschestOPen", &GameManager::IschestOPen)
        // ActivateLevel and SaveCurrentProgress take three indices: code calls them, not scenes.
        .Method("DeactivateAllLevels", &GameManager::DeactivateAllLevels)
        .Method("LevelComplete", &GameManager::LevelComplete)
        .Method("LevelFailed", &GameManager::LevelFailed)
        .Method("EnableInputs", &GameManager::EnableInputs)
        .Method("PauseGame", &GameManager::PauseGame)
        .Method("StopInputInTuttorialStart", &GameManager::StopInputInTuttorialStart)
        .Method("Next", &GameManager::Next)
        .Method("Home", &GameManager::Home)
        .Method("ReloadScene", &GameManager::ReloadScene)
        .Method("MoveTONext", &GameManager::MoveTONext)
        .Method("ShowInterstital", &GameManager::ShowInterstital)
        .Method("OPenRewardPop", &GameManager::OPenRewardPop)
        .Method("openCase", &GameManager::openCase)
        .Method("BriefCasereward", &GameManager::BriefCasereward)
        .Method("HoldCompletionForSpecialBox", &GameManager::HoldCompletionForSpecialBox)
        .Method("CompleteAfterSpecialBox", &GameManager::CompleteAfterSpecialBox)
        .Method("PlayHeadshotPop", &GameManager::PlayHeadshotPop)
        .Method("OPenGate", &GameManager::OPenGate)
        .Method("OPenGateAll", &GameManager::OPenGateAll)
        .Method("SetCameraPositon", &GameManager::SetCameraPositon)
        .Method("SendFireBaseEvent", &GameManager::SendFireBaseEvent);

// Catalogue records ----------------------------------------------------------------------------------

void GameManager::Level::ActivateLevel() const {
  if (LevelManager* level = levelObject.get()) level->gameObject()->SetActive(true);
}

void GameManager::Level::DeactivateLevel() const {
  if (LevelManager* level = levelObject.get()) level->gameObject()->SetActive(false);
}

void GameManager::Level::Save(std::string_view key) const { PlayerPrefs::SetInt(key, 1); }

// Marks the level named by the stored level index, not one passed in: with index 2, the flag goes
// under LevelKey(prefix, 2). An index outside the region is logged and writes no key.
void GameManager::Region::Save(std::string_view prefix) const {
  const int level = GameProgress::CurrentLevelIndex();
  if (level < 0 || level >= static_cast<int>(levels.size())) {
    Debug::LogError("Region " + regionName + ": the stored level index " + std::to_string(level) +
                    " is not a level of the region; nothing is saved.");
    return;
  }
  PlayerPrefs::SetInt(GameProgress::LevelKey(prefix, level), 1);
}

// Picks the region by its stored index and hands it a key made from this prefix, so the final key
// is built in order from location, region and level.
void GameManager::Location::Save(std::string_view prefix) const {
  const int region = GameProgress::CurrentRegionIndex();
  if (region < 0 || region >= static_cast<int>(regions.size())) {
    Debug::LogError("Location " + locationName + ": the stored region index " + std::to_string(region) +
                    " is not a region of the location; nothing is saved.");
    return;
  }
  regions[region].Save(GameProgress::RegionKey(prefix, region));
}

// Lifecycle ------------------------------------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  Debug::SetLogEnabled(IslogsEnabled);
}

void GameManager::OnEnable() {
  // The kit's own health (kit-driven enemies) tells of head kills through a static event; the
  // game's enemy health calls PlayHeadshotPop itself. The player's own death is no head kill.
  Ref<GameManager> self(this);
  // The returned handle is what OnDisable needs to take the listener off again; the captured
  // reference makes a late call after destruction do nothing.
  headshotListener_ = kit::CharacterHealth::HeadshotKill().Add([self](GameObject* dead) {
    if (!self) return;
    if (dead && dead == self->thirdPersonInput.get()) return;
    self->PlayHeadshotPop();
  });
}

void GameManager::OnDisable() {
  if (headshotListener_) kit::CharacterHealth::HeadshotKill().Remove(headshotListener_);
  headshotListener_ = 0;
}

void GameManager::OnDestroy() {
  headshotPop_.Kill();
  // Awake of a later manager may have taken over `instance`; only the current holder clears it.
  if (instance.get() == this) instance.reset();
}

void GameManager::Start() {
  // Done before the activation: if the level's own start-up turns the inputs on, this call cannot
  // undo it.
  EnableInputs(false);
  AdsManager::ShowBanner();
  if (IsTesting)
    ActivateLevel(CurrentLocation, CurrentRegion, CurrentLevel);
  else
    ActivateLevel(GameProgress::CurrentLocationIndex(), GameProgress::CurrentRegionIndex(),
                  GameProgress::CurrentLevelIndex());
}

// Levels ---------------------------------------------------------------------------------------------

void GameManager::ActivateLevel(int32_t locationIndex, int32_t regionIndex, int32_t levelIndex) {
  // All three indices are checked before anything changes: a bad one leaves the active level and
  // the music as they were and sends no event.
  if (locationIndex < 0 || locationIndex >= static_cast<int32_t>(locations.size())) return;
  const Location& location = locations[locationIndex];
  if (regionIndex < 0 || regionIndex >= static_cast<int32_t>(location.regions.size())) return;
  const Region& region = location.regions[regionIndex];
  if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(region.levels.size())) return;

  // Everything goes off first so that the chosen level is the only one of the catalogue left
  // active, whichever levels the scene was saved with.
  DeactivateAllLevels();
  if (location.LocationBgSound) {
    if (AudioSource* music = GameplaySound.get()) {
      music->clip = location.LocationBgSound;
      music->Play();
    }
  }
  region.levels[levelIndex].ActivateLevel();
  AdsManager::SendFirebaseEevents(LevelEventName(locationIndex, levelIndex, "Play"));
}

void GameManager::DeactivateAllLevels() {
  for (const Location& location : locations)
    for (const Region& region : location.regions)
      for (const Level& level : region.levels) level.DeactivateLevel();
}

// The pointer leads into `locations`, so it must not be kept across a change to that list.
const GameManager::Location* GameManager::StoredLocation() const {
  const int index = GameProgress::CurrentLocationIndex();
  if (index < 0 || index >= static_cast<int>(locations.size())) return nullptr;
  return &locations[index];
}

// Null for an index outside its list at any of the three depths, and also when the entry's level
// object is gone.
LevelManager* GameManager::StoredLevel() const {
  const Location* location = StoredLocation();
  if (!location) return nullptr;
  const int r = GameProgress::CurrentRegionIndex();
  if (r < 0 || r >= static_cast<int>(location->regions.size())) return nullptr;
  const Region& region = location->regions[r];
  const int v = GameProgress::CurrentLevelIndex();
  if (v < 0 || v >= static_cast<int>(region.levels.size())) return nullptr;
  return region.levels[v].levelObject.get();
}

// The name counts levels from 1: location "Desert", index 2 and "Play" give "Desert_Level_3_Play".
// The saturating add keeps the largest index from overflowing. A location out of range gives an
// empty string, which SaveCurrentProgress takes as no event to send.
std::string GameManager::LevelEventName(int32_t locationIndex, int32_t levelIndex, std::string_view what) const {
  if (locationIndex < 0 || locationIndex >= static_cast<int32_t>(locations.size())) return {};
  return locations[locationIndex].locationName + "_Level_" + std::to_string(SaturatingAdd(levelIndex, int32_t{1})) + "_" + std::string(what);
}

// Completion and progress ----------------------------------------------------------------------------

void GameManager::LevelComplete() {
  // The special box ends this level its own way: the roster's call waits for it.
  if (boxHoldsCompletion_) {
    Debug::Log("LevelComplete: the special box completes this level.");
    return;
  }
  // After the first completion the stored indices point at the next level: a later completion
  // takes its figures from the level that was completed.
  LevelManager* level = progressWritten_ ? completedLevel_.get() : StoredLevel();
  // Kept before the save below moves the stored index on, as a later call can no longer find this
  // level through StoredLevel.
  if (!progressWritten_) completedLevel_ = level;
  if (!level) {
    Debug::LogError("LevelComplete: the stored progress names no level of this scene; the win screen gets no figures.");
  } else if (WinScreenRewards* win = winscreen.get()) {
    // Kill and headshot rewards are rates, multiplied here: a KillReward of 10 with 12 kills gives
    // 120. All figures are in place before the panel is shown, so code run by its activation can
    // read them.
    win->killReward = level->KillReward * level->TotalKills;
    win->winReward = level->WinReward;
    win->killCount = level->TotalKills;
    win->headshotReward = kHeadshotGold * headshotcount;
    win->headshotCount = headshotcount;
    win->earnedXP = level->XpPoints;
    // With the chest unopened the field keeps the value it had.
    if (IschestOPen) win->chestReward = level->ChestReward;
  }
  Iscomplete = true;
  SetShown(OpenBagPopUpPanel, false);
  // The level's controls are of no use under the win screen, and would show through it.
  SetShown(GamePlayPanel, false);
  SetShown(LevelCompletePanel, true);

  // A second completion in the same scene (the special box after the waves, a scene button) must
  // not store the level again: it would advance the stored level index past the next level.
  if (progressWritten_) return;
  // Raised before the save, so that a completion triggered from within it would return above
  // without advancing the index again.
  progressWritten_ = true;
  SaveCurrentProgress(GameProgress::CurrentLocationIndex(), GameProgress::CurrentRegionIndex(),
                      GameProgress::CurrentLevelIndex());
}

// Marks the stored level as completed, then writes the given indices and moves the level on by
// one. The order matters: the nested Save calls read the stored region and level, so the setters
// must come after them. Completing index 2 marks level 2, sends the event with Level_3 and stores
// 3. A missing location is only logged; the indices still advance.
void GameManager::SaveCurrentProgress(int32_t locationIndex, int32_t regionIndex, int32_t levelIndex) {
  const int stored = GameProgress::CurrentLocationIndex();
  if (const Location* location = StoredLocation())
    location->Save(GameProgress::LocationKey(stored));
  else
    Debug::LogError("SaveCurrentProgress: the stored location index " + std::to_string(stored) +
                    " is not in the catalogue; no level is marked completed.");

  GameProgress::SetCurrentLocationIndex(locationIndex);
  GameProgress::SetCurrentRegionIndex(regionIndex);
  const std::string event = LevelEventName(GameProgress::CurrentLocationIndex(), levelIndex, "Complete");
  if (!event.empty()) AdsManager::SendFirebaseEevents(event);
  GameProgress::SetCurrentLevelIndex(SaturatingAdd(levelIndex, int32_t{1}));
  // Tests the index just stored: completing level 0 stores 1 and leaves the flag 0, completing
  // level 1 stores 2 and sets it to 1.
  GameProgress::SetTutorial(GameProgress::CurrentLevelIndex() > 1 ? 1 : 0);
  // Flushed after the tutorial flag too, so that a run cut short after a completion never keeps the
  // new level index with the old mode.
  GameProgress::Save();
}

// Input and pause --------------------------------------------------------------------------------------

void GameManager::EnableInputs(bool status) {
  InputStatus = status;
  if (GameObject* pad = TrackPad.get()) {
    pad->SetActive(status);
    // A drag under way when the pad is hidden could otherwise still be marked when it returns.
    if (!status)
      if (Component* trackpad = pad->GetComponent("CameraTrackpad")) WriteField(trackpad, "_dragging", false);
  }
  // The lock is only set here; switching inputs off does not release it.
  if (status)
    if (kit::ThirdPersonCamera* camera = thirdpersoncamera.get()) camera->IsTransformLocked = true;
}

// The time scale is set first because the fixed step is derived from it: resuming gives 1 × 0.02 =
// 0.02 seconds. Resuming goes to a scale of 1, whatever it was before the pause.
void GameManager::PauseGame(bool val) {
  Time::SetTimeScale(val ? 0.0f : 1.0f);
  isPause = val;
  Time::SetFixedDeltaTime(Time::timeScale() * 0.02f);
}

// Changes the pause flag alone: time keeps its scale, so the scene goes on running while code that
// tests `isPause` sees a pause.
void GameManager::StopInputInTuttorialStart(bool val) { isPause = val; }

void GameManager::SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace redoubt
