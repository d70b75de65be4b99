#pragma once
// RewardButton: a consumable item's button (the health kit of the levels by default). A few free
// uses, then refills: one for `CashPrice` cash, two for 1000 gold, or one for a rewarded ad at
// "Health_free". A purchase needs strictly more than the price (100 cash with a price of 100 is
// refused). The item count is stored under `itemType` ("HealthKit"), 3 on first use.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/ui.h"
#include "platform/tween.h"

namespace redoubt {

class RewardButton : public Component {
 public:
  static constexpr int32_t kGoldPrice = 1000;
  static constexpr int32_t kItemsForGold = 2;
  static constexpr const char* kAdPlacement = "Health_free";

  /// Its own button when not set.
  Ref<Button> rewardButton;
  bool isHasPopup = false;
  /// The refill offer.
  Ref<GameObject> Popup;
  int32_t CashPrice = 0;
  Ref<Text> rewardText;
  /// Shows the refusal of a purchase.
  Ref<Text> NotEnoughCash;
  Ref<Image> bgreward;
  const Sprite* green = nullptr;
  const Sprite* Red = nullptr;
  int32_t initialFreeAmount = 3;
  /// The stored key of the item count.
  std::string itemType = "HealthKit";
  int32_t currentAmount = 0;
  /// No item left.
  bool freeUsedUp = false;
  /// The item's effect.
  SceneEvent OnClick;

  void OnButtonClick();
  /// The item's effect without spending one.
  void UseItem();
  void WatchAd();
  void OnAdFinished();
  /// Adds `amount` to the count (never below 0, never past the largest int), stores and flushes it.
  void AddItems(int32_t amount);
  void BuyFromCash();
  void BuyFromGold();
  /// Shows `text` on the refusal label: pops in over 0.3 s, goes 1 s later (real time).
  void ActiveNotEnough(std::string_view text);
  void UpdateUI();

  void Start() override;
  void OnDestroy() override;

 private:
  void HidePopup();
  void StoreAmount();
  SequenceHandle refusal_;
  ListenerId clickListener_ = 0;
};

}  // namespace redoubt
