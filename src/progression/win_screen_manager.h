#pragma once
// WinScreenManager: the win panel of a level scene. The level controller fills in the figures of the
// level (WinScreenRewards) and shows the panel; the screen then pops its rows in one after another,
// counts the experience into the player's level bar (stored step by step, a level-up pop-up at each
// level gained), counts up the cash, and offers two ways on: claim, or double the cash and gold
// through a rewarded ad at "x2_cshclaim".
//
// Figures of one win: cash = killReward + winReward + chestReward, gold = headshotReward,
// experience = earnedXP. Doubling doubles cash and gold, not experience. Claimed amounts are added
// to the stored "Cash" and "Gold" (the store is flushed by the next save of the session).
//
// One payout per showing: a second claim, or a claim after the doubled reward was paid, pays
// nothing; after a doubling both buttons go, since the screen is already on its way on. Leaving the
// screen (claim, doubling, or the panel going away) adds the experience the bar has not counted
// yet at once, so no experience is lost to a quick tap.
//
// The application quitting while the screen is up and unclaimed (the window closed, the run
// interrupted) claims the plain reward then: the level's completion is already stored, and its
// cash and gold go with it instead of being lost. Only the stored keys of a claim are written.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/routine.h"
#include "platform/tween.h"
#include "session/win_screen_rewards.h"

namespace redoubt {

class PlayerProfile;

class WinScreenManager : public Component, public WinScreenRewards {
 public:
  static constexpr const char* kDoublePlacement = "x2_cshclaim";

  // Scene-set fields, in declaration order (the reward figures come from WinScreenRewards) ---------
  Ref<Image> levelFiller;
  Ref<Image> xpGlow;
  Ref<GameObject> levelUpPopup;
  Ref<Text> currentLevelText;
  Ref<Text> nextLevelText;
  Ref<Text> xpGainedText;
  Ref<Text> killRewardText;
  Ref<Text> killCountText;
  Ref<Text> winRewardText;
  Ref<Text> chestRewardText;
  Ref<Text> totalCashText;
  Ref<GameObject> doubleRewardButton;
  Ref<GameObject> claimButton;
  Ref<Text> headshotGoldText;
  Ref<Text> headshotCountText;
  Ref<AudioSource> audioSource;
  const AudioClip* xpGainSound = nullptr;
  const AudioClip* cashRewardSound = nullptr;
  const AudioClip* goldRewardSound = nullptr;
  const AudioClip* claimSound = nullptr;
  const AudioClip* doubleRewardSound = nullptr;
  Ref<Transform> xpGainedTextTransform;
  Ref<Transform> totalCashTextTransform;
  Ref<Transform> headshotGoldTextTransform;
  Ref<Transform> xpGainedbg;
  Ref<Transform> chestrewardbg;
  Ref<Transform> headshotbg;
  Ref<Transform> Killsbg;
  Ref<Transform> Winbg;
  Ref<Transform> totalCashbg;
  /// Cash of this win, computed on screen.
  int32_t totalCash = 0;
  /// The player's points when the screen opened.
  int32_t originalXP = 0;
  bool isDoubled = false;
  SceneEvent OnRewardAdded;
  Ref<PlayerProfile> profile;

  // Operations -------------------------------------------------------------------------------------
  /// Resets the rows and buttons and runs the reveal; nothing without a profile.
  void SetupScreen();
  /// Adds the cash and gold of this win to the stored currencies (once per showing).
  void ClaimReward();
  /// Asks for the rewarded ad that doubles the reward.
  void WatchRewardedAdd();
  /// The ad's reward: doubles cash and gold, pays them and moves on (once per showing).
  void DoubleReward();
  void UpdateLevelTexts();
  /// Plays `clip` once on the audio source, when both exist.
  void PlaySound(const AudioClip* clip);

  /// Experience of this win not yet counted into the profile.
  int32_t experienceLeft() const { return xpLeft_; }
  bool rewardClaimed() const { return claimed_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

 private:
  Routine AnimateXPSequence(int32_t gainedXP);
  Routine AnimateXPBarStep(float startFill, float endFill);
  Routine AnimateXPTextStep(int32_t gainedXP);
  Routine ShowLevelUpPopup();
  void AnimateCashReward(int32_t amount);
  /// Adds the experience not yet counted and stops the count.
  void SettleExperience();
  void Row(SequenceHandle& sequence, Transform* background, std::function<void()> action, float hold);
  /// Shows or hides the chest row; the rows below it close up while it is hidden.
  void ShowChestRow(bool shown);

  SequenceHandle reveal_;
  TweenHandle cashCount_;
  RoutineHandle xpRoutine_;
  int32_t xpLeft_ = 0;
  int32_t xpShown_ = 0;  // the experience the counter shows: it only counts up
  bool claimed_ = false;
  float chestRoomClosed_ = 0;  // how far the rows below the hidden chest row moved up, UI units
};

}  // namespace redoubt
