// GameManager: the ways out of a level scene (next level, menu, reload) and the failure.
//
// Every wait here is in real time: the exits start from paused states (the fail panel pauses the
// game) and must run all the same.

#include "monetisation/ads_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "session/game_manager.h"
#include "session/game_progress.h"
#include "session/scene_names.h"
#include "platform/engine/saturating.h"

namespace redoubt {

void GameManager::LevelFailed(float wait) { StartCoroutine(FailDelay(wait)); }

Routine GameManager::FailDelay(float wait) {
  co_await WaitForSecondsRealtime{wait};
  isFail = true;
  SetShown(GamePlayPanel, false);  // back with a revive
  SetShown(LevelFailedPanel, true);
  PauseGame(true);
  const std::string event = LevelEventName(GameProgress::CurrentLocationIndex(), GameProgress::CurrentLevelIndex(), "Failed");
  if (!event.empty()) AdsManager::SendFirebaseEevents(event);
}

void GameManager::ReloadScene() {
  PauseGame(false);
  if (Scene* active = SceneManager::GetActiveScene()) SceneManager::LoadScene(active->name());
  const std::string event = LevelEventName(GameProgress::CurrentLocationIndex(), GameProgress::CurrentLevelIndex(), "Restart");
  if (!event.empty()) AdsManager::SendFirebaseEevents(event);
  if (GameProgress::RC_Value("Inter_lvlfail")) AdsManager::ShowInterstitilAd("Inter_lvl_failrestart");
}

void GameManager::Next() {
  PauseGame(false);
  SetShown(LOADING, true);
  if (GameProgress::Tutorial() <= 0) {
    StartCoroutine(PlayTutorialFlow());
  } else {
    StartCoroutine(delayRoutine());
    GameProgress::isSpecialScreen = true;
  }
  if (GameProgress::RC_Value("Inter_lvlcmplt")) AdsManager::ShowInterstitilAd("Inter_lvlcmplt");
}

void GameManager::Home() {
  PauseGame(false);
  SetShown(LOADING, true);
  GameProgress::isSpecialScreen = false;
  StartCoroutine(delayRoutine());
  if (GameProgress::RC_Value("Inter_lvlfail")) AdsManager::ShowInterstitilAd("Inter_lvl_failhom");
}

void GameManager::MoveTONext() {
  if (GameProgress::Tutorial() <= 0) {
    StartCoroutine(MoveTONextPlayTutorialFlow());
  } else {
    StartCoroutine(MoveTONextdelayRoutine());
    GameProgress::isSpecialScreen = true;
  }
}

void GameManager::ShowInterstital(std::string_view placement) {
  if (GameProgress::RC_Value(placement)) AdsManager::ShowInterstitilAd(placement);
}

std::string GameManager::NextLevelScene() const {
  const Location* location = StoredLocation();
  if (!location) return {};
  return location->locationName + "_" + std::to_string(SaturatingAdd(GameProgress::CurrentLevelIndex(), 1));
}

void GameManager::LoadMenu() { SceneManager::LoadSceneAsync(kMenuScene); }

void GameManager::LoadNextLevelOrMenu() {
  const std::string scene = NextLevelScene();
  // The next level of a region may live in no scene (the last level of a short region, a location
  // index the catalogue lacks): the loading screen would stay up for ever. The menu's level
  // selection is the way on then.
  if (scene.empty() || !SceneIsAvailable(scene)) {
    Debug::LogWarning("The next level's scene '" + scene + "' does not exist; going to the level selection instead.");
    GameProgress::isSpecialScreen = true;
    LoadMenu();
    return;
  }
  Debug::LogError("SceneToLoad :" + scene);
  SceneManager::LoadSceneAsync(scene);
}

Routine GameManager::PlayTutorialFlow() {
  co_await WaitForSecondsRealtime{2.0f};
  LoadNextLevelOrMenu();
}

Routine GameManager::delayRoutine() {
  co_await WaitForSecondsRealtime{2.0f};
  LoadMenu();
}

Routine GameManager::MoveTONextPlayTutorialFlow() {
  co_await WaitForSecondsRealtime{0.75f};
  SetShown(LOADING, true);
  co_await WaitForSecondsRealtime{1.25f};
  LoadNextLevelOrMenu();
}

Routine GameManager::MoveTONextdelayRoutine() {
  co_await WaitForSecondsRealtime{0.75f};
  SetShown(LOADING, true);
  co_await WaitForSecondsRealtime{1.25f};
  LoadMenu();
}

}  // namespace redoubt
