/*
 * Keeps a stored count of one item and decides what a press does: spend one and run the effect
 * while some are left, otherwise open the refill offer or go straight to a rewarded ad. Every
 * refill, by ad, cash or gold, passes through AddItems, which stores the count and redraws the
 * button. The flag freeUsedUp is worked out again after each change of the count, and both the
 * press and the drawing go by it, so a new way of changing the count has to do the same.
 */
#include "progression/reward_button.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "monetisation/ads_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/tween/engine_binding.h"
#include "progression/menu_manager.h"

namespace redoubt {

static const TypeRegistration<RewardButton> kRewardButton =
    Reflect<RewardButton>("RewardButton")
        .Field("rewardButton", &RewardButton::rewardButton)
        .Field("isHasPopup", &RewardButton::isHasPopup)
        .Field("Popup", &RewardButton::Popup)
        .Field("CashPrice", &RewardButton::CashPrice)
        .Field("rewardText", &RewardButton::rewardText)
        .Field("NotEnoughCash", &RewardButton::NotEnoughCash)
        .Field("bgreward", &RewardButton::bgreward)
        .Field("green", &RewardButton::green)
        .Field("Red", &RewardButton::Red)
        .Field("initialFreeAmount", &RewardButton::initialFreeAmount)
        .Field("itemType", &RewardButton::itemType)
        .Field("currentAmount", &RewardButton::currentAmount)
        .Field("freeUsedUp", &RewardButton::freeUsedUp)
        .Field("OnClick", &RewardButton::OnClick)
        .Method("OnButtonClick", &RewardButton::OnButtonClick)
        .Method("UseItem", &RewardButton::UseItem)
        .Method("WatchAd", &RewardButton::WatchAd)
        .Method("OnAdFinished", &RewardButton::OnAdFinished)
        .Method("AddItems", &RewardButton::AddItems)
        .Method("BuyFromCash", &RewardButton::BuyFromCash)
        .Method("BuyFromGold", &RewardButton::BuyFromGold)
        .Method("ActiveNotEnough", &RewardButton::ActiveNotEnough)
        .Method("UpdateUI", &RewardButton::UpdateUI);

void RewardButton::Start() {
  if (!rewardButton) rewardButton = GetComponent<Button>();
  if (Button* button = rewardButton.get()) {
    // The listener holds a Ref and looks it up at each click, so a click that arrives after this
    // component is gone does nothing.
    Ref<RewardButton> self(this);
    clickListener_ = button->onClick.AddListener([self] {
      if (RewardButton* r = self.get()) r->OnButtonClick();
    });
  }
  // HasKey tells a first use from a stored 0: a player who has spent everything comes back to 0
  // instead of getting the free amount again.
  if (PlayerPrefs::HasKey(itemType)) {
    currentAmount = PlayerPrefs::GetInt(itemType, 0);
  } else {
    currentAmount = initialFreeAmount;
    StoreAmount();
  }
  freeUsedUp = currentAmount <= 0;
  UpdateUI();
}

void RewardButton::OnDestroy() {
  refusal_.Kill();
  // An id of 0 means that Start registered no listener.
  if (Button* button = rewardButton.get(); button && clickListener_) button->onClick.RemoveListener(clickListener_);
}

void RewardButton::StoreAmount() {
  PlayerPrefs::SetInt(itemType, currentAmount);
  PlayerPrefs::Save();
}

void RewardButton::HidePopup() {
  if (GameObject* popup = Popup.get()) popup->SetActive(false);
}

void RewardButton::UpdateUI() {
  // The flag decides before the number does, so a stored count of -2 is drawn as "0" on the Red
  // sprite.
  if (Text* label = rewardText.get()) label->text = freeUsedUp ? "0" : std::to_string(currentAmount);
  if (Image* background = bgreward.get()) background->sprite = freeUsedUp ? Red : green;
}

void RewardButton::OnButtonClick() {
  // Returning here keeps the effect from running without an item and the count from falling below
  // 0.
  if (freeUsedUp) {
    if (isHasPopup) {
      if (GameObject* popup = Popup.get()) popup->SetActive(true);
    } else {
      WatchAd();
    }
    return;
  }
  OnClick.Invoke();
  // From a count of 1 the effect runs, 0 is stored and the button turns to Red; the next press
  // takes the branch above.
  currentAmount -= 1;
  StoreAmount();
  freeUsedUp = currentAmount <= 0;
  UpdateUI();
}

void RewardButton::UseItem() { OnClick.Invoke(); }

void RewardButton::WatchAd() {
  Debug::Log("Ad watched successfully");
  Ref<RewardButton> self(this);
  AdsManager::ShowRewardedAd(
      [self] {
        if (RewardButton* r = self.get()) r->OnAdFinished();
      },
      kAdPlacement);
}

void RewardButton::OnAdFinished() {
  AddItems(1);
  HidePopup();
}

void RewardButton::AddItems(int32_t amount) {
  // A refill adds to what is left. The level offers one only once the kits are gone, where adding
  // and setting agree; the menu's refill pop-up is open while kits remain, and setting the count
  // there would take the player's kits in exchange for the cash.
  const int64_t total = int64_t{std::max(currentAmount, 0)} + amount;
  // The sum is made in 64 bits because the largest int plus 1 would overflow in 32; here it stays
  // at the largest int. A count of 1 with an amount of -3 gives 0.
  currentAmount = static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
  StoreAmount();
  freeUsedUp = currentAmount <= 0;
  UpdateUI();
}

void RewardButton::BuyFromCash() {
  const int cash = PlayerPrefs::GetInt(MenuManager::kCashKey, 0);
  if (cash <= CashPrice) {
    ActiveNotEnough("you don't have enough cash !");
    return;
  }
  AddItems(1);
  PlayerPrefs::SetInt(MenuManager::kCashKey, cash - CashPrice);
  HidePopup();
  // The display reads the stored keys, so it is refreshed after the new balance is written. Where
  // no menu is live, the stored balance is all that changes.
  if (MenuManager* menu = MenuManager::instance.get()) menu->UpdateCurrencyDisplay();
}

void RewardButton::BuyFromGold() {
  const int gold = PlayerPrefs::GetInt(MenuManager::kGoldKey, 0);
  if (gold <= kGoldPrice) {
    ActiveNotEnough("you don't have enough Gold !");
    return;
  }
  AddItems(kItemsForGold);
  PlayerPrefs::SetInt(MenuManager::kGoldKey, gold - kGoldPrice);
  HidePopup();
  if (MenuManager* menu = MenuManager::instance.get()) menu->UpdateCurrencyDisplay();
}

void RewardButton::ActiveNotEnough(std::string_view text) {
  Text* label = NotEnoughCash.get();
  if (!label) return;
  // A refusal lasts 1.3 s. If a second came 1 s after the first, the old sequence would hide the
  // new text 0.3 s later, so it is stopped first.
  refusal_.Kill();
  label->text = std::string(text);
  label->gameObject()->SetActive(true);
  Transform* t = label->transform();
  // The pop starts from nothing even when an earlier one was cut off halfway.
  t->SetLocalScale(Vector3(0, 0, 0));
  Ref<Text> ref(label);
  refusal_ = Tweens::Sequence();
  refusal_.Append(Tweens::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack)).AppendInterval(1.0f).AppendCallback([ref] {
    if (Text* shown = ref.get()) shown->gameObject()->SetActive(false);
  });
  refusal_.SetUpdate(true);
  Tweens::LinkTo(refusal_, label->gameObject());
}

}  // namespace redoubt
