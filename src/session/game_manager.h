#pragma once
// GameManager: the one controller of a loaded level scene.
//
// It holds the catalogue of every level of the game (locations → regions → levels), activates the
// level that stored progress points at, reacts to the level's end (complete or failed), hands the
// reward figures to the win screen, writes progress, and leaves the scene: to the next level scene,
// to the menu scene "Main Menu Night", or back into the same scene. It owns the session flags the
// player's input and the roster read (`isPause`, `Iscomplete`, `isFail`, `InputStatus`), the
// headshot pop-up, the special box (briefcase) opened through a rewarded ad, and the interstitial
// requests at the level's exits.
//
// Level scenes are named locationName + "_" + (level index within its region + 1): Desert_1 is
// level index 0 of the location named Desert. Every level scene carries the whole catalogue; the
// entries whose level object lives in another scene have no `levelObject`.
//
// Seams to the subsystems that build on the session (their classes come later and must not be
// included here):
// - `winscreen` is the win screen's `WinScreenRewards` part (win_screen_rewards.h).
// - `thirdPersonInput` is the player's object: the weapon request of the special box reaches the
//   player input there as the message "inputWeapon" with the inventory index (3, the knife).
// - `TrackPad` is the object of the touch drag area: `EnableInputs` shows or hides it and, when
//   input goes off, clears the `_dragging` field of its component "CameraTrackpad" by name.
// The kit's third-person camera is held directly.
//
// Time: the exits wait in real time, so they run while the game is paused; the special box's 3 s
// call of LevelComplete is a delayed call in scaled time.
//
// One completion per scene: only the first LevelComplete in a scene writes progress and sends the
// completion event. A later one (the special box's way after the waves' way) only refreshes the
// win screen's figures from the level completed first, so the stored level index never advances
// twice.
//
// A level that ends in the special box keeps its final wave final: the box, offered by the final
// wave's end event, takes the level's end from the moment the player kneels at it
// (HoldCompletionForSpecialBox). The roster's completion 2 s after the wave is then set aside, and
// the box's own way completes the level: 3 s after its reward, or at the motor's Complete after the
// case animation (CompleteAfterSpecialBox).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/engine/routine.h"
#include "platform/kit/third_person_camera.h"
#include "platform/tween.h"
#include "session/interface_ref.h"
#include "session/win_screen_rewards.h"

namespace redoubt {

class LevelManager;

class GameManager : public Component {
 public:
  // Catalogue records ----------------------------------------------------------------------------
  struct Level {
    /// The level's roster; none for levels that live in other scenes.
    Ref<LevelManager> levelObject;

    /// Activates / deactivates the level object when present; activating it starts the level.
    void ActivateLevel() const;
    void DeactivateLevel() const;
    /// Writes 1 under `key` (nothing of the session calls it).
    void Save(std::string_view key) const;
  };
  struct Region {
    std::string regionName;
    std::vector<Level> levels;

    /// Writes 1 under "{prefix}_level_{V}", V = the stored CurrentLevelIndex. An index outside
    /// `levels` is logged as an error and nothing is written.
    void Save(std::string_view prefix) const;
  };
  struct Location {
    /// Scene-name and analytics prefix, e.g. "Desert".
    std::string locationName;
    /// Background music of the location; may be none.
    const AudioClip* LocationBgSound = nullptr;
    std::vector<Region> regions;

    /// Region::Save on the region at the stored CurrentRegionIndex with the prefix
    /// "{prefix}_region_{R}". An index outside `regions` is logged as an error.
    void Save(std::string_view prefix) const;
  };

  /// The live controller; set when the component is created, none once it is destroyed.
  static inline Ref<GameManager> instance;

  /// The menu scene the exits go to.
  static constexpr std::string_view kMenuScene = "Main Menu Night";
  /// Gold per head kill.
  static constexpr int32_t kHeadshotGold = 50;

  // Scene-set fields, in declaration order ---------------------------------------------------------
  /// The win screen that receives the reward figures (see the seams above).
  InterfaceRef<WinScreenRewards> winscreen;
  /// When created: the engine's debug log output is switched on exactly when this is true.
  bool IslogsEnabled = false;
  /// The level to activate is (CurrentLocation, CurrentRegion, CurrentLevel) instead of stored progress.
  bool IsTesting = false;
  int32_t CurrentLocation = 0;
  int32_t CurrentRegion = 0;
  int32_t CurrentLevel = 0;
  /// The level catalogue.
  std::vector<Location> locations;
  /// Enemies register with its aim assistance; EnableInputs(true) sets its transform lock.
  Ref<kit::ThirdPersonCamera> thirdpersoncamera;
  /// The player's object (the input component's), see the seams above.
  Ref<GameObject> thirdPersonInput;
  /// The touch drag area's object, see the seams above.
  Ref<GameObject> TrackPad;
  /// Player input enabled; read by the player's input.
  bool InputStatus = false;
  /// The "headshot" pop-up picture.
  Ref<Image> headshotImage;
  Ref<GameObject> LevelCompletePanel;
  Ref<GameObject> LevelFailedPanel;
  Ref<GameObject> OpenBagPopUpPanel;
  Ref<GameObject> GamePlayPanel;
  Ref<GameObject> LOADING;
  /// Paused, or firing held (between waves, tutorial steps).
  bool isPause = false;
  /// The level was completed (also set when the special-box sequence begins).
  bool Iscomplete = false;
  bool isFail = false;
  /// Not used by any operation.
  std::string levelEneviornmentName;
  /// Head kills in this level.
  int32_t headshotcount = 0;
  /// The special box in reach (set by the player's auto-advance).
  Ref<Animator> Currentbriefcase;
  /// Plays the location's background music.
  Ref<AudioSource> GameplaySound;
  /// The special box was opened in this level.
  bool IschestOPen = false;

  // Entry points -------------------------------------------------------------------------------------
  /// Activates level (location, region, level) of the catalogue after deactivating all others,
  /// starts the location's music and sends "<location>_Level_<level+1>_Play". Any index out of
  /// range changes nothing.
  void ActivateLevel(int32_t locationIndex, int32_t regionIndex, int32_t levelIndex);
  void DeactivateAllLevels();
  /// Marks the stored current level completed, then stores location and region, sends
  /// "<location>_Level_<levelIndex+1>_Complete", stores CurrentLevelIndex = levelIndex + 1 (even one
  /// past the region's last level), flushes the store and sets Tutorial (1 when the new index > 1).
  void SaveCurrentProgress(int32_t locationIndex, int32_t regionIndex, int32_t levelIndex);
  /// Hands the figures of the level at the stored indices to the win screen, shows the win panel and
  /// (the first time in the scene only) saves progress.
  void LevelComplete();
  /// After `wait` seconds of real time: isFail, fail panel, PauseGame(true), "..._Failed".
  void LevelFailed(float wait);
  void EnableInputs(bool status);
  /// Time scale 0 (true) or 1 (false), isPause = val, fixed step = time scale × 0.02 s.
  void PauseGame(bool val);
  /// isPause = val (holds firing during tutorial steps).
  void StopInputInTuttorialStart(bool val);
  /// The win screen's way on: the next level scene in tutorial mode, else the menu's level selection.
  void Next();
  /// Back to the menu's main screen.
  void Home();
  /// Loads this scene again.
  void ReloadScene();
  /// Called by the win screen when it is done: as Next, without unpausing or an ad.
  void MoveTONext();
  /// An interstitial at `placement` when its remote switch (GameProgress::RC_Value) is on.
  void ShowInterstital(std::string_view placement);
  /// Special box: hide the game controls, show the offer.
  void OPenRewardPop();
  /// Special box offer's button: a rewarded ad at "Specialbox_get" paying BriefCasereward.
  void openCase();
  /// Special box reward: open the case, IschestOPen, hide the offer, the completion 3 s later (scaled,
  /// CompleteAfterSpecialBox).
  void BriefCasereward();
  /// The special box takes the level's end: until CompleteAfterSpecialBox, LevelComplete sets the
  /// call aside (the roster's completion after the final wave the box was offered by).
  void HoldCompletionForSpecialBox();
  /// The special box's way has run: the completion goes ahead (LevelComplete).
  void CompleteAfterSpecialBox();
  /// The special box holds the level's end.
  bool completionHeldForSpecialBox() const { return boxHoldsCompletion_; }
  /// One head kill: counts it and plays the pop-up.
  void PlayHeadshotPop();
  void OPenGate();
  void OPenGateAll(std::string_view id);
  /// Puts the camera at the target's position and rotation (none: nothing).
  void SetCameraPositon(Transform* target);
  /// Forwards to AdsManager::SendFirebaseEevents.
  void SendFireBaseEvent(std::string_view Name);

  // Queries -----------------------------------------------------------------------------------------
  /// The location at the stored index, or null when it is out of range.
  const Location* StoredLocation() const;
  /// The roster of the level at the stored indices, or null.
  LevelManager* StoredLevel() const;
  /// True once a completion has written progress in this scene.
  bool progressWritten() const { return progressWritten_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void SetShown(const Ref<GameObject>& object, bool shown);
  /// "<location>_Level_<level+1>_<what>" for the location at `locationIndex`; "" when out of range.
  std::string LevelEventName(int32_t locationIndex, int32_t levelIndex, std::string_view what) const;
  /// The next level's scene from the stored indices, or "" when there is none to load.
  std::string NextLevelScene() const;
  void LoadMenu();
  void LoadNextLevelOrMenu();

  Routine FailDelay(float wait);
  Routine PlayTutorialFlow();
  Routine delayRoutine();
  Routine MoveTONextPlayTutorialFlow();
  Routine MoveTONextdelayRoutine();

  bool progressWritten_ = false;
  bool boxHoldsCompletion_ = false;
  Ref<LevelManager> completedLevel_;  // the level the first completion stored
  SequenceHandle headshotPop_;
  uint32_t headshotListener_ = 0;
};

}  // namespace redoubt
