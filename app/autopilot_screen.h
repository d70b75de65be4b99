#pragma once
// What the autopilot reads off the screen: the objects it looks for by the paths the scenes give
// them, and whether one is shown and where.

#include <string_view>

#include "platform/engine.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui_rect.h"

namespace redoubt::app::screen {

// What the autopilot looks for on the screen, by the paths the scenes give them.
inline constexpr std::string_view kMenuPlay = "Canvas/MainMenu/PlayButton";
inline constexpr std::string_view kMapPlay = "Canvas/LevelSelection/PlayButton";
inline constexpr std::string_view kGamePlay = "Canvas/GamePlayPanel";
inline constexpr std::string_view kFireArea = "Canvas/GamePlayPanel/FireArea";
inline constexpr std::string_view kTrackPad = "Canvas/GamePlayPanel/TrackPad";
inline constexpr std::string_view kReload = "Canvas/GamePlayPanel/ReloadButton";
inline constexpr std::string_view kHealthKit = "Canvas/GamePlayPanel/HealthKitButton";
inline constexpr std::string_view kHealthKitCount = "Canvas/GamePlayPanel/HealthKitButton/Count";
inline constexpr std::string_view kFailPanel = "Canvas/LevelFailedPanel";
inline constexpr std::string_view kRevive = "Canvas/LevelFailedPanel/ReviveButton";
inline constexpr std::string_view kRestart = "Canvas/LevelFailedPanel/RestartButton";
inline constexpr std::string_view kWinPanel = "Canvas/LevelCompletePanel";
inline constexpr std::string_view kNext = "Canvas/LevelCompletePanel/NextButton";
inline constexpr std::string_view kClaim = "Canvas/LevelCompletePanel/ClaimButton";
// The menu's shop and the way back from the map to the main screen.
inline constexpr std::string_view kMapBack = "Canvas/LevelSelection/BackButton";
inline constexpr std::string_view kShopButton = "Canvas/MainMenu/ShopButton";
inline constexpr std::string_view kShopPanel = "Canvas/ShopPanel";
inline constexpr std::string_view kShopBuy = "Canvas/ShopPanel/Window/CashPouch";
inline constexpr std::string_view kShopBuyPrice = "Canvas/ShopPanel/Window/CashPouch/Price";
inline constexpr std::string_view kShopClose = "Canvas/ShopPanel/Window/CloseButton";
inline constexpr std::string_view kMenuCash = "Canvas/MainMenu/Currencies/Cash/Amount";
// The rate dialog (either orientation), the in-game star pop-up and its thank-you panel.
inline constexpr std::string_view kRateDialogs[] = {"NativeAndroidRateDialogMenu(Clone)/Panel",
                                                    "PotraitNativeAndroidRateDialogMenu(Clone)/Panel"};
inline constexpr std::string_view kRatePopupStars = "RateUsPopup/StarPanel/Stars";
inline constexpr std::string_view kRatePopupThanks = "RateUsPopup/ThankYouPanel/CloseButton";
// The special box's offer in a level.
inline constexpr std::string_view kBoxOffer = "Canvas/OpenBagPopUpPanel";


inline GameObject* ShownObject(std::string_view path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy() ? go : nullptr;
}

inline RectTransform* ShownRect(std::string_view path) {
  GameObject* go = ShownObject(path);
  return go ? go->GetComponent<RectTransform>() : nullptr;
}

inline bool IsSelfOrBelow(const GameObject* hit, const GameObject* object) {
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == object) return true;
  return false;
}

inline bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
         p.y < static_cast<float>(Screen::height());
}

}  // namespace redoubt::app::screen
