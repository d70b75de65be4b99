#pragma once
// MenuManager: the menu scene's controller ("Main Menu Night"). It opens on the main screen, or on
// the level selection (the world map) when the level session came back from a won level
// (GameProgress::isSpecialScreen); it shows the two currencies, applies the stored graphics quality
// and marks its button, owns the loading screen the map's Play shows, and gives the menu's buttons
// their interstitials, analytics events and external links.
//
// Stored keys (int, default 0): "QualitySetting" (0 low, 1 medium, 2 high), "Gold", "Cash".

#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/ui.h"

namespace redoubt {

class MenuManager : public Component {
 public:
  static constexpr std::string_view kQualityKey = "QualitySetting";
  static constexpr std::string_view kGoldKey = "Gold";
  static constexpr std::string_view kCashKey = "Cash";

  /// The live menu; set when the component is created, none once it is destroyed.
  static inline Ref<MenuManager> instance;

  Ref<GameObject> LevelSelection;
  Ref<GameObject> MainMenu;
  /// The loading screen (shown by the map's Play).
  Ref<GameObject> Loading;
  Ref<Button> lowButton;
  Ref<Button> mediumButton;
  Ref<Button> highButton;
  const Sprite* selectedSprite = nullptr;
  const Sprite* unselectedSprite = nullptr;
  Ref<Text> goldText;
  Ref<Text> cashText;
  int32_t goldAmount = 0;
  int32_t cashAmount = 0;

  /// Main screen, or the level selection when GameProgress::isSpecialScreen.
  void InItScreen();
  /// Applies the stored quality level (a stored value outside 0 … 2 is clamped, with a warning).
  void InitializeQualitySetting();
  /// Reads "Gold" and "Cash" and shows them.
  void UpdateCurrencyDisplay();
  /// Applies, stores and marks quality level `level` (0 low, 1 medium, 2 high).
  void SetQuality(int32_t level);
  void UpdateQualityUI(int32_t selected);
  void SetButtonState(Button* button, bool isSelected);
  void OpenExternalLink(std::string_view url);
  /// Sets and stores both currencies, then shows them.
  void UpdateCurrency(int32_t gold, int32_t cash);
  /// An interstitial at `placement` when its remote switch (GameProgress::RC_Value) is on.
  void ShowInterstital(std::string_view placement);
  void SendFireBaseEvent(std::string_view Name);
  /// Shows the main screen / the level selection (the menu's buttons).
  void ShowMainMenu();
  void ShowLevelSelection();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace redoubt
