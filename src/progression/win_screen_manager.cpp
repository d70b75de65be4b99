// WinScreenManager: the reveal of the rows, the claim and the doubled reward.

#include "progression/win_screen_manager.h"

#include <string>

#include "monetisation/ads_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/tween/engine_binding.h"
#include "progression/menu_manager.h"
#include "progression/player_profile.h"
#include "session/game_manager.h"
#include "platform/engine/saturating.h"

namespace redoubt {

// Figures such as earnedXP and killReward are not declared in WinScreenManager itself: they are
// inherited from WinScreenRewards and registered beside its own fields.
static const TypeRegistration<WinScreenManager> kWinScreenManager =
    Reflect<WinScreenManager>("WinScreenManager")
        .Field("levelFiller", &WinScreenManager::levelFiller)
        .Field("xpGlow", &WinScreenManager::xpGlow)
        .Field("levelUpPopup", &WinScreenManager::levelUpPopup)
        .Field("currentLevelText", &WinScreenManager::currentLevelText)
        .Field("nextLevelText", &WinScreenManager::nextLevelText)
        .Field("xpGainedText", &WinScreenManager::xpGainedText)
        .Field("earnedXP", &WinScreenManager::earnedXP)
        .Field("killCount", &WinScreenManager::killCount)
        .Field("killReward", &WinScreenManager::killReward)
        .Field("winReward", &WinScreenManager::winReward)
        .Field("chestReward", &WinScreenManager::chestReward)
        .Field("killRewardText", &WinScreenManager::killRewardText)
        .Field("killCountText", &WinScreenManager::killCountText)
        .Field("winRewardText", &WinScreenManager::winRewardText)
        .Field("chestRewardText", &WinScreenManager::chestRewardText)
        .Field("totalCashText", &WinScreenManager::totalCashText)
        .Field("doubleRewardButton", &WinScreenManager::doubleRewardButton)
        .Field("claimButton", &WinScreenManager::claimButton)
        .Field("headshotReward", &WinScreenManager::headshotReward)
        .Field("headshotCount", &WinScreenManager::headshotCount)
        .Field("headshotGoldText", &WinScreenManager::headshotGoldText)
        .Field("headshotCountText", &WinScreenManager::headshotCountText)
        .Field("audioSource", &WinScreenManager::audioSource)
        .Field("xpGainSound", &WinScreenManager::xpGainSound)
        .Field("cashRewardSound", &WinScreenManager::cashRewardSound)
        .Field("goldRewardSound", &WinScreenManager::goldRewardSound)
        .Field("claimSound", &WinScreenManager::claimSound)
        .Field("doubleRewardSound", &WinScreenManager::doubleRewardSound)
        .Field("xpGainedTextTransform", &WinScreenManager::xpGainedTextTransform)
        .Field("totalCashTextTransform", &WinScreenManager::totalCashTextTransform)
        .Field("headshotGoldTextTransform", &WinScreenManager::headshotGoldTextTransform)
        .Field("xpGainedbg", &WinScreenManager::xpGainedbg)
        .Field("chestrewardbg", &WinScreenManager::chestrewardbg)
        .Field("headshotbg", &WinScreenManager::headshotbg)
        .Field("Killsbg", &WinScreenManager::Killsbg)
        .Field("Winbg", &WinScreenManager::Winbg)
        .Field("totalCashbg", &WinScreenManager::totalCashbg)
        .Field("totalCash", &WinScreenManager::totalCash)
        .Field("originalXP", &WinScreenManager::originalXP)
        .Field("isDoubled", &WinScreenManager::isDoubled)
        .Field("OnRewardAdded", &WinScreenManager::OnRewardAdded)
        .Field("profile", &WinScreenManager::profile)
        .Method("SetupScreen", &WinScreenManager::SetupScreen)
        .Method("ClaimReward", &WinScreenManager::ClaimReward)
        .Method("WatchRewardedAdd", &WinScreenManager::WatchRewardedAdd)
        .Method("DoubleReward", &WinScreenManager::DoubleReward)
        .Method("UpdateLevelTexts", &WinScreenManager::UpdateLevelTexts)
        .Method("experienceLeft", &WinScreenManager::experienceLeft)
        .Method("rewardClaimed", &WinScreenManager::rewardClaimed);

namespace {

// A label the scene does not set is skipped, so callers need no check of their own.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

void Punch(const Ref<Transform>& target) {
  if (Transform* t = target.get()) Tweens::PunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.5f, 5, 0.5f);
}

}  // namespace

void WinScreenManager::OnEnable() { SetupScreen(); }

// The flag claimed_ starts out false, so without the active check a panel that was never shown
// would also claim on quitting.
void WinScreenManager::OnApplicationQuit() {
  if (isActiveAndEnabled() && !claimed_) ClaimReward();
}

// The reveal is stopped so that its remaining rows do not fire on a hidden panel. The cash count
// is a tween of its own, not a member of the reveal, and has to be stopped separately.
void WinScreenManager::OnDisable() {
  SettleExperience();
  reveal_.Kill();
  cashCount_.Kill();
}

void WinScreenManager::PlaySound(const AudioClip* clip) {
  AudioSource* source = audioSource.get();
  if (source && clip) source->PlayOneShot(clip);
}

// Appends one row to the timeline: 0.4 s of popping in, then the action, then the hold. The
// experience row with a hold of 2 s thus takes 2.4 s, and the action of the row after it runs at
// 2.8 s.
void WinScreenManager::Row(SequenceHandle& sequence, Transform* background, std::function<void()> action, float hold) {
  if (background)
    sequence.Append(Tweens::Scale(background, 1.0f, 0.4f).SetEase(Ease::OutBack));
  else
    sequence.AppendInterval(0.4f);  // the row's timing stays, with nothing to show
  sequence.AppendCallback(std::move(action));
  sequence.AppendInterval(hold);
}

void WinScreenManager::SetupScreen() {
  PlayerProfile* player = profile.get();
  if (!player) return;
  // Whatever an earlier showing left running is stopped before the state is reset, or its
  // callbacks would write into the new reveal.
  reveal_.Kill();
  cashCount_.Kill();
  if (xpRoutine_.IsRunning()) StopCoroutine(xpRoutine_);
  claimed_ = false;
  isDoubled = false;

  Transform* doubleButton = doubleRewardButton ? doubleRewardButton->transform() : nullptr;
  Transform* claim = claimButton ? claimButton->transform() : nullptr;
  // The rows are hidden by scale and stay active, so their places in the layout hold and the
  // reveal only has to scale them up to 1.
  for (Transform* t : {xpGainedbg.get(), headshotbg.get(), chestrewardbg.get(), Killsbg.get(), Winbg.get(),
                       totalCashbg.get(), doubleButton, claim})
    if (t) t->SetLocalScale(Vector3(0, 0, 0));

  // The profile may sit below the panel and wake after it: read its stored state now.
  player->LoadData();
  // Taken after LoadData, since before it the profile may still hold its initial points instead of
  // the stored ones.
  originalXP = player->currentPoints;
  UpdateLevelTexts();
  // Bar and glow start from the same share: at level 2 with 15 points and the default table, 15 of
  // 30 fills half.
  const float fill = player->Progress();
  if (Image* glow = xpGlow.get()) glow->fillAmount = fill;
  if (Image* filler = levelFiller.get()) filler->fillAmount = fill;
  // A negative figure counts as no experience.
  xpLeft_ = earnedXP > 0 ? earnedXP : 0;
  xpShown_ = 0;
  // The total is known from the start, so that a claim before its row is shown still pays it.
  totalCash = SaturatingAdd(SaturatingAdd(killReward, winReward), chestReward);

  Ref<WinScreenManager> self(this);
  reveal_ = Tweens::Sequence();
  Row(
      reveal_, xpGainedbg.get(),
      [self] {
        // The count runs as a coroutine beside the timeline, which goes on after its 2 s hold
        // whether or not the count has finished. The amount is read when the row appears, so it is
        // what is still uncounted then.
        if (WinScreenManager* w = self.get()) w->xpRoutine_ = w->StartCoroutine(w->AnimateXPSequence(w->xpLeft_));
      },
      2.0f);
  Row(
      reveal_, headshotbg.get(),
      [self] {
        // The figures are read when the row appears, not when the timeline is built, so a headshot
        // reward doubled in between is shown doubled.
        WinScreenManager* w = self.get();
        if (!w) return;
        SetText(w->headshotGoldText, std::to_string(w->headshotReward));
        SetText(w->headshotCountText, std::to_string(w->headshotCount));
        w->PlaySound(w->goldRewardSound);
      },
      0.4f);
  // Without a chest the row is hidden and left out of the timeline, and everything after it comes
  // 0.8 s earlier (0.4 s pop and 0.4 s hold).
  ShowChestRow(chestReward > 0);
  if (chestReward > 0)
    Row(
        reveal_, chestrewardbg.get(),
        [self] {
          WinScreenManager* w = self.get();
          if (!w) return;
          SetText(w->chestRewardText, std::to_string(w->chestReward));
          w->PlaySound(w->cashRewardSound);
        },
        0.4f);
  Row(
      reveal_, Killsbg.get(),
      [self] {
        WinScreenManager* w = self.get();
        if (!w) return;
        SetText(w->killRewardText, std::to_string(w->killReward));
        SetText(w->killCountText, std::to_string(w->killCount));
        w->PlaySound(w->cashRewardSound);
      },
      0.3f);
  Row(
      reveal_, Winbg.get(),
      [self] {
        WinScreenManager* w = self.get();
        if (!w) return;
        SetText(w->winRewardText, std::to_string(w->winReward));
        w->PlaySound(w->cashRewardSound);
      },
      0.3f);
  // The hold of 1.25 s outlasts the 1 s cash count, so the total has settled before the buttons
  // appear.
  Row(
      reveal_, totalCashbg.get(),
      [self] {
        WinScreenManager* w = self.get();
        if (!w) return;
        // After a doubling totalCash already holds the doubled sum. With rewards of 120, 200 and
        // 50, adding them up again would show 370 where 740 was paid.
        if (!w->isDoubled) w->totalCash = SaturatingAdd(SaturatingAdd(w->killReward, w->winReward), w->chestReward);
        w->AnimateCashReward(w->totalCash);
      },
      1.25f);
  if (doubleButton) reveal_.Append(Tweens::Scale(doubleButton, 1.0f, 0.4f).SetEase(Ease::OutBack));
  reveal_.AppendInterval(0.2f);
  if (claim) reveal_.Append(Tweens::Scale(claim, 1.0f, 0.4f).SetEase(Ease::OutBack));
  if (doubleButton) {
    // The button already stands at scale 1, so this step is a one-second rest before the breathing
    // begins.
    reveal_.Append(Tweens::Scale(doubleButton, 1.0f, 1.0f)).AppendInterval(0.05f);
    // The offer breathes until the screen goes: an endless member ends the timeline here.
    reveal_.Append(Tweens::Scale(doubleButton, 1.1f, 1.0f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo));
    reveal_.AppendInterval(0.2f);
  }
  Tweens::LinkTo(reveal_, gameObject());
}

// Can be called repeatedly with the same value, because chestRoomClosed_ remembers the shift
// already applied. With the headshot row at y -100 and the chest row at -160 the pitch is 60:
// hiding moves the lower rows up by 60, hiding again moves them by 0, and showing moves them back
// by -60. The two rows that are measured never move, so the pitch stays the same.
void WinScreenManager::ShowChestRow(bool shown) {
  Transform* chest = chestrewardbg.get();
  if (!chest) return;
  chest->gameObject()->SetActive(shown);
  // The rows are laid out one under the other; a hidden row leaves no gap: the rows below it move
  // up by the distance from the row above it.
  auto* chestRect = chest->gameObject()->GetComponent<RectTransform>();
  RectTransform* above = headshotbg ? headshotbg->gameObject()->GetComponent<RectTransform>() : nullptr;
  // If either row has no RectTransform the pitch is 0, and hiding the chest leaves the lower rows
  // where they are.
  const float pitch = chestRect && above ? above->anchoredPosition().y - chestRect->anchoredPosition().y : 0;
  const float move = (shown ? 0.0f : pitch) - chestRoomClosed_;
  if (move == 0) return;
  for (Transform* t : {Killsbg.get(), Winbg.get(), totalCashbg.get()})
    if (auto* rect = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr)
      rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, move});
  chestRoomClosed_ += move;
}

void WinScreenManager::UpdateLevelTexts() {
  PlayerProfile* player = profile.get();
  if (!player) return;
  SetText(currentLevelText, "Lvl " + std::to_string(player->currentLevel));
  // With a maxLevel of 10, level 9 is followed by "Lvl 10" and level 10 by "MAX".
  SetText(nextLevelText, player->currentLevel < player->maxLevel ? "Lvl " + std::to_string(player->currentLevel + 1)
                                                                 : std::string("MAX"));
}

void WinScreenManager::AnimateCashReward(int32_t amount) {
  SetText(totalCashText, "0");
  PlaySound(cashRewardSound);
  Punch(totalCashTextTransform);
  // A doubling can start a second count while the first still runs; two tweens would then write
  // different numbers to the same label.
  cashCount_.Kill();
  // The running value is shared by the getter and the setter, which outlive this call. Only the
  // label follows it: totalCash and the stored cash are not touched.
  auto shown = std::make_shared<int>(0);
  Ref<Text> label = totalCashText;
  cashCount_ = Tweens::To([shown] { return *shown; },
                          [shown, label](int v) {
                            *shown = v;
                            if (Text* t = label.get()) t->text = std::to_string(v);
                          },
                          static_cast<int>(amount), 1.0f);
  cashCount_.SetEase(Ease::OutCubic);
  Tweens::LinkTo(cashCount_, gameObject());
}

void WinScreenManager::ClaimReward() {
  if (claimed_) return;  // one payout per showing
  // Set before anything is paid, so a second call finds the claim already taken.
  claimed_ = true;
  SettleExperience();
  PlaySound(claimSound);
  // The addition stops at the largest int, so a nearly full balance does not wrap to a negative
  // one. With 500 stored and a total of 370 the new balance is 870.
  PlayerPrefs::SetInt(MenuManager::kCashKey, SaturatingAdd(PlayerPrefs::GetInt(MenuManager::kCashKey, 0), totalCash));
  PlayerPrefs::SetInt(MenuManager::kGoldKey, SaturatingAdd(PlayerPrefs::GetInt(MenuManager::kGoldKey, 0), headshotReward));
  Debug::Log("Reward Claimed: " + std::to_string(totalCash) + " Cash, " + std::to_string(headshotReward) + " Gold");
}

void WinScreenManager::WatchRewardedAdd() {
  // Checked before the ad, so that the player does not watch one that can no longer pay.
  if (claimed_ || isDoubled) return;  // nothing left to double
  Ref<WinScreenManager> self(this);
  AdsManager::ShowRewardedAd(
      [self] {
        if (WinScreenManager* w = self.get()) w->DoubleReward();
      },
      kDoublePlacement);
}

void WinScreenManager::DoubleReward() {
  // Checked again because the ad's callback comes later: a claim made in the meantime has already
  // paid the plain reward.
  if (isDoubled || claimed_) return;
  isDoubled = true;
  PlaySound(doubleRewardSound);
  // The total was computed when the screen was set up, so doubling works even before its row is
  // shown: 370 becomes 740.
  totalCash = SaturatingMul(totalCash, int32_t{2});
  AnimateCashReward(totalCash);
  headshotReward = SaturatingMul(headshotReward, int32_t{2});
  SetText(headshotGoldText, std::to_string(headshotReward));
  PlaySound(goldRewardSound);
  Punch(headshotGoldTextTransform);
  // Both figures must be doubled before this call, which pays them as they stand and closes the
  // showing to further claims.
  ClaimReward();
  // Paid and on the way on: neither button has anything left to do.
  if (GameObject* button = doubleRewardButton.get()) button->SetActive(false);
  if (GameObject* button = claimButton.get()) button->SetActive(false);
  // Raised after the payout, so a listener that reads the stored currencies finds the doubled
  // reward in them.
  OnRewardAdded.Invoke();
  // ClaimReward does not move the session on by itself; the doubling does so here, when a session
  // exists.
  if (GameManager* session = GameManager::instance.get()) session->MoveTONext();
  Debug::Log("Double Reward Activated");
}

}  // namespace redoubt
