/*
 * Runs the menu scene's screens, graphics quality and currency display on top of the values in
 * PlayerPrefs. Awake publishes the component through the static instance, and Start then picks the
 * screen, applies the quality, draws the currencies and asks for the banner. The stored keys are
 * the source for the display: a change is written to them first and then read back into the fields
 * and texts. Ads, analytics and links are passed straight on to AdsManager and Application.
 */
#include "progression/menu_manager.h"

#include <algorithm>
#include <string>

#include "monetisation/ads_manager.h"
#include "platform/engine/external_link.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/reflect.h"
#include "session/game_progress.h"

namespace redoubt {

// The strings are the names the members are registered under, spelled exactly as the members are.
// UpdateCurrency and SetButtonState are not registered, so they can be reached from C++ only.
static const TypeRegistration<MenuManager> kMenuManager =
    Reflect<MenuManager>("MenuManager")
        .Field("LevelSelection", &MenuManager::LevelSelection)
        .Field("MainMenu", &MenuManager::MainMenu)
        .Field("Loading", &MenuManager::Loading)
        .Field("lowButton", &MenuManager::lowButton)
        .Field("mediumButton", &MenuManager::mediumButton)
        .Field("highButton", &MenuManager::highButton)
        .Field("selectedSprite", &MenuManager::selectedSprite)
        .Field("unselectedSprite", &MenuManager::unselectedSprite)
        .Field("goldText", &MenuManager::goldText)
        .Field("cashText", &MenuManager::cashText)
        .Field("goldAmount", &MenuManager::goldAmount)
        .Field("cashAmount", &MenuManager::cashAmount)
        .Method("InItScreen", &MenuManager::InItScreen)
        .Method("InitializeQualitySetting", &MenuManager::InitializeQualitySetting)
        .Method("UpdateCurrencyDisplay", &MenuManager::UpdateCurrencyDisplay)
        .Method("SetQuality", &MenuManager::SetQuality)
        .Method("UpdateQualityUI", &MenuManager::UpdateQualityUI)
        .Method("OpenExternalLink", &MenuManager::OpenExternalLink)
        .Method("ShowInterstital", &MenuManager::ShowInterstital)
        .Method("SendFireBaseEvent", &MenuManager::SendFireBaseEvent)
        .Method("ShowMainMenu", &MenuManager::ShowMainMenu)
        .Method("ShowLevelSelection", &MenuManager::ShowLevelSelection);

namespace {

// An unset or vanished object is skipped, so a scene may leave out a screen.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

}  // namespace

void MenuManager::Awake() { instance = this; }

void MenuManager::OnDestroy() {
  // Clears the reference only if it still points here; a newer menu that has already run its Awake
  // stays published when the older one is destroyed.
  if (instance.get() == this) instance.reset();
}

void MenuManager::Start() {
  InItScreen();
  InitializeQualitySetting();
  UpdateCurrencyDisplay();
  AdsManager::ShowBanner();
}

// Exactly one of the two screens gets shown. The flag is only read, not cleared, so calling this
// again gives the same screen until something else changes it.
void MenuManager::InItScreen() {
  SetShown(MainMenu, !GameProgress::isSpecialScreen);
  SetShown(LevelSelection, GameProgress::isSpecialScreen);
}

void MenuManager::ShowMainMenu() {
  SetShown(LevelSelection, false);
  SetShown(MainMenu, true);
}

void MenuManager::ShowLevelSelection() {
  SetShown(MainMenu, false);
  SetShown(LevelSelection, true);
}

// A stored 7 with three quality levels gives last = 2, so level 2 is applied and marked. The
// corrected number is not written back; the key keeps its value until SetQuality stores another.
void MenuManager::InitializeQualitySetting() {
  int level = PlayerPrefs::GetInt(kQualityKey, 0);
  const int last = static_cast<int>(QualitySettings::names().size()) - 1;
  if (level < 0 || level > last) {
    Debug::LogWarning(PlayerPrefs::FilePath() + ": " + std::string(kQualityKey) + " " + std::to_string(level) +
                      " is not a quality level; using " + QualitySettings::names()[std::clamp(level, 0, last)] + ".");
    level = std::clamp(level, 0, last);
  }
  QualitySettings::SetQualityLevel(level);
  UpdateQualityUI(level);
}

void MenuManager::SetQuality(int32_t level) {
  QualitySettings::SetQualityLevel(level);
  // What the engine applied: an index it does not have was clamped.
  level = QualitySettings::GetQualityLevel();
  // Stores the level read back from the engine, so the key and the marked button agree with what
  // is in force.
  PlayerPrefs::SetInt(kQualityKey, level);
  UpdateQualityUI(level);
}

// Redraws all three buttons each time, which also unmarks the previous choice. A level above 2
// would leave none marked.
void MenuManager::UpdateQualityUI(int32_t selected) {
  SetButtonState(lowButton.get(), selected == 0);
  SetButtonState(mediumButton.get(), selected == 1);
  SetButtonState(highButton.get(), selected == 2);
}

void MenuManager::SetButtonState(Button* button, bool isSelected) {
  if (!button) return;
  if (Image* image = button->GetComponent<Image>()) image->sprite = isSelected ? selectedSprite : unselectedSprite;
}

// Overwrites goldAmount and cashAmount from the store, so code that changes a balance must write
// its key before calling this.
void MenuManager::UpdateCurrencyDisplay() {
  goldAmount = PlayerPrefs::GetInt(kGoldKey, 0);
  cashAmount = PlayerPrefs::GetInt(kCashKey, 0);
  if (Text* gold = goldText.get()) gold->text = std::to_string(goldAmount);
  if (Text* cash = cashText.get()) cash->text = std::to_string(cashAmount);
}

void MenuManager::UpdateCurrency(int32_t gold, int32_t cash) {
  goldAmount = gold;
  cashAmount = cash;
  // Both keys must be written before the display call, which would otherwise bring the old
  // balances back into the fields.
  PlayerPrefs::SetInt(kGoldKey, gold);
  PlayerPrefs::SetInt(kCashKey, cash);
  UpdateCurrencyDisplay();
}

void MenuManager::OpenExternalLink(std::string_view url) { Application::OpenURL(url); }

void MenuManager::ShowInterstital(std::string_view placement) {
  // The same string names the remote switch and the ad placement, so the two have to be spelled
  // alike.
  if (GameProgress::RC_Value(placement)) AdsManager::ShowInterstitilAd(placement);
}

void MenuManager::SendFireBaseEvent(std::string_view Name) { AdsManager::SendFirebaseEevents(Name); }

}  // namespace redoubt
