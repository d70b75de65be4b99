// WinScreenManager: counting the experience of the win into the player's level bar, one level at a
// time, storing each step as it is shown.

#include <algorithm>
#include <memory>
#include <string>

#include "platform/tween/engine_binding.h"
#include "platform/tween/ui_shortcuts.h"
#include "progression/player_profile.h"
#include "progression/win_screen_manager.h"

namespace redoubt {

// Each pass shows one step and then stores it. A step stops at the level's edge: with 80 of 100
// points and 50 gained, the first pass fills the bar from 0.8 to 1 and adds 20, and the next works
// on the remaining 30.
Routine WinScreenManager::AnimateXPSequence(int32_t gainedXP) {
  xpLeft_ = std::max(gainedXP, 0);
  while (xpLeft_ > 0) {
    PlayerProfile* player = profile.get();
    if (!player) co_return;
    if (player->IsAtTopLevel()) {
      if (Image* filler = levelFiller.get()) filler->fillAmount = 1.0f;
      if (Image* glow = xpGlow.get()) glow->gameObject()->SetActive(false);
      // Kept for the text, because xpLeft_ goes to 0 before the wait and SettleExperience must
      // find nothing to add.
      const int32_t shown = xpLeft_;
      xpLeft_ = 0;  // the top level keeps no points
      co_await AnimateXPTextStep(shown);
      PlaySound(xpGainSound);
      co_return;
    }
    const int32_t level = player->currentLevel;
    const int32_t points = player->currentPoints;
    const int32_t need = player->PointsToLeave(level);
    const int32_t step = std::min(xpLeft_, need - points);
    if (step <= 0) {
      // Stored points that already pay for the level (a changed table): take the level-up first.
      player->AddPoints(0);
      UpdateLevelTexts();
      // With no level gained the loop would repeat on the same numbers for ever. The count ends,
      // and xpLeft_ keeps the rest for SettleExperience.
      if (player->currentLevel == level) co_return;
      continue;
    }
    co_await AnimateXPBarStep(static_cast<float>(points) / need, static_cast<float>(points + step) / need);
    co_await AnimateXPTextStep(step);
    // The two waits take about 2 s, in which the profile may have gone, so it is fetched again.
    player = profile.get();
    if (!player) co_return;
    // No wait may come between storing the step and lowering xpLeft_: a stop there would make
    // SettleExperience add the step twice.
    player->AddPoints(step);
    xpLeft_ -= step;
    UpdateLevelTexts();
    if (player->currentPoints == 0 && player->currentLevel > level) co_await ShowLevelUpPopup();
  }
  // After a level-up on the last step the bar would stay full under the new level's texts.
  if (PlayerProfile* player = profile.get(); player && !player->IsAtTopLevel())
    if (Image* filler = levelFiller.get()) filler->fillAmount = player->Progress();
}

// Returns when the fill is done. With a glow image the wait is a fixed 1 s, the length of the fill
// tweens; without one the routine waits on the filler's own tween, and with neither it goes
// straight to the sound.
Routine WinScreenManager::AnimateXPBarStep(float startFill, float endFill) {
  Image* glow = xpGlow.get();
  Image* filler = levelFiller.get();
  if (glow) {
    glow->fillAmount = startFill;
    if (filler) filler->fillAmount = startFill;
    glow->gameObject()->SetActive(true);
    Ref<Image> glowRef(glow);
    SequenceHandle shine = Tweens::Sequence();
    shine.Append(Tweens::Fill(glow, endFill, 1.0f).SetEase(Ease::InOutSine))
        .Join(Tweens::Fade(glow, 0.8f, 0.2f).SetLoops(2, LoopType::Yoyo))
        .OnComplete([glowRef] {
          if (Image* g = glowRef.get()) g->gameObject()->SetActive(false);
        });
    Tweens::LinkTo(shine, glow->gameObject());
    if (filler) Tweens::Fill(filler, endFill, 1.0f).SetEase(Ease::InOutSine);
    co_await WaitForSeconds{1.0f};
    PlaySound(xpGainSound);
    co_return;
  }
  if (filler) {
    filler->fillAmount = startFill;
    TweenHandle fill = Tweens::Fill(filler, endFill, 1.0f);
    fill.SetEase(Ease::InOutSine);
    WaitWhile filling{[fill] { return fill.IsActive(); }};  // named: see WaitUntil
    co_await filling;
  }
  PlaySound(xpGainSound);
}

Routine WinScreenManager::AnimateXPTextStep(int32_t gainedXP) {
  // The counter goes on from what the earlier steps showed (a level-up splits the count in steps):
  // it never starts again from nought.
  const int32_t from = xpShown_;
  xpShown_ = from + std::max(gainedXP, 0);
  if (Text* label = xpGainedText.get()) label->text = "+" + std::to_string(from) + " XP";
  PlaySound(xpGainSound);
  if (Transform* t = xpGainedTextTransform.get()) Tweens::PunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.5f, 5, 0.5f);
  auto shown = std::make_shared<int>(from);
  Ref<Text> label = xpGainedText;
  TweenHandle count = Tweens::To([shown] { return *shown; },
                                 [shown, label](int v) {
                                   if (v == *shown) return;
                                   *shown = v;
                                   if (Text* t = label.get()) t->text = "+" + std::to_string(v) + " XP";
                                 },
                                 static_cast<int>(xpShown_), 1.0f);
  count.SetEase(Ease::Linear);
  Tweens::LinkTo(count, gameObject());
  WaitWhile counting{[count] { return count.IsActive(); }};  // named: see WaitUntil
  co_await counting;
}

// The caller waits for this, so the next level's bar starts after the pop-up has had its 1.5 s.
// With no pop-up set the count goes on at once.
Routine WinScreenManager::ShowLevelUpPopup() {
  GameObject* popup = levelUpPopup.get();
  if (!popup) co_return;
  popup->SetActive(true);
  co_await WaitForSeconds{1.5f};
  if (GameObject* still = levelUpPopup.get()) still->SetActive(false);
}

// xpLeft_ drops only after a step is stored, so a step cut short is still in it: 50 gained with 20
// stored leaves 30 to add here.
void WinScreenManager::SettleExperience() {
  if (xpRoutine_.IsRunning()) StopCoroutine(xpRoutine_);
  xpRoutine_ = {};
  if (xpLeft_ <= 0) return;
  const int32_t left = xpLeft_;
  // Cleared so that the OnDisable that follows a claim does not add the same points again.
  xpLeft_ = 0;
  if (PlayerProfile* player = profile.get()) {
    player->AddPoints(left);
    UpdateLevelTexts();
  }
}

}  // namespace redoubt
