// The main menu (its first screen, quality buttons, currencies, ads and links), the reward button's
// prices and free uses, and the small button components.

#include <gtest/gtest.h>

#include "monetisation/fake_services.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/prefs.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/shine_effect.h"
#include "progression/button_click_sound.h"
#include "progression/close_button.h"
#include "progression/menu_manager.h"
#include "progression/reward_button.h"
#include "progression/shiny_effect_animator.h"
#include "progression_fixture.h"

namespace redoubt::testing {
namespace {

// Builds menu and reward button objects in code, steps the engine a frame at a time and reads back
// widgets, stored prefs and the calls recorded by fake services. Stored values and fakes have to
// be in place before the builder runs, because the components pick them up as they wake or start.
// Each builder leaves its component in a fixture member that the test then drives directly. The
// tables of cases call Fresh first, which empties world and store, so pointers from the previous
// case must not be used again.
class Menu : public ProgressionTest {
 protected:
  // The object stays inactive while its references are filled in, so Awake runs at the final
  // SetActive with everything wired. Start follows in the next frame, which is why the tests call
  // Frames(1) before they look at the menu.
  MenuManager* MakeMenu() {
    GameObject* go = GameObject::Create("MenuManager");
    go->SetActive(false);
    menu = go->AddComponent<MenuManager>();
    menu->MainMenu = Ui("MainMenu");
    menu->LevelSelection = Ui("LevelSelection");
    menu->Loading = Ui("LOADING");
    menu->Loading->SetActive(false);
    Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
      GameObject* b = Ui("Quality" + std::to_string(i));
      // Sprite() reads the mark from an Image on the button's own object, so each quality button
      // needs one.
      b->AddComponent<Image>();
      buttons[i] = b->AddComponent<Button>();
    }
    menu->lowButton = buttons[0];
    menu->mediumButton = buttons[1];
    menu->highButton = buttons[2];
    // Both names come from the fixture's asset list. The tests tell a marked button from an
    // unmarked one by these names.
    menu->selectedSprite = Assets::FindSprite("selected");
    menu->unselectedSprite = Assets::FindSprite("unlocked");
    menu->goldText = Label("Gold");
    menu->cashText = Label("Cash");
    go->SetActive(true);
    return menu;
  }
  // Neither the Image nor its sprite is checked for null, so call this after the menu has started
  // and given the button a sprite.
  std::string Sprite(const Ref<Button>& b) const { return b->GetComponent<Image>()->sprite->name; }

  MenuManager* menu = nullptr;
};

TEST_F(Menu, OpensOnTheMainScreenOrOnTheLevelSelectionAfterAWin) {
  for (bool special : {false, true}) {
    SCOPED_TRACE(special ? "after a win" : "from the start");
    Fresh();
    // This has to come after Fresh, which clears the flag, and before the menu starts and chooses
    // its screen.
    GameProgress::isSpecialScreen = special;
    MakeMenu();
    Frames(1);
    EXPECT_EQ(menu->MainMenu->activeSelf(), !special);
    EXPECT_EQ(menu->LevelSelection->activeSelf(), special);
    EXPECT_FALSE(menu->Loading->activeSelf());
  }
  // The menu here is the one from the last pass, which opened on the level selection, so
  // ShowMainMenu has a real switch to make.
  menu->ShowMainMenu();
  EXPECT_TRUE(menu->MainMenu->activeSelf());
  menu->ShowLevelSelection();
  EXPECT_FALSE(menu->MainMenu->activeSelf());
  EXPECT_TRUE(menu->LevelSelection->activeSelf());
}

TEST_F(Menu, TheStoredQualityIsAppliedAndOnlyItsButtonMarked) {
  // Level 2 is the highest of the three, so the high button should carry the mark and the other
  // two should not.
  PlayerPrefs::SetInt("QualitySetting", 2);
  MakeMenu();
  Frames(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(Sprite(menu->lowButton), "unlocked");
  EXPECT_EQ(Sprite(menu->mediumButton), "unlocked");
  EXPECT_EQ(Sprite(menu->highButton), "selected");

  // No frame is stepped after this call: the level, the stored value and the sprites must have
  // changed by the time it returns.
  menu->SetQuality(0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  // The default of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("QualitySetting", -1), 0);
  EXPECT_EQ(Sprite(menu->lowButton), "selected");
  EXPECT_EQ(Sprite(menu->highButton), "unlocked");

  menu->SetQuality(7);  // no such level: the highest, stored as such
  EXPECT_EQ(PlayerPrefs::GetInt("QualitySetting", -1), 2);
}

TEST_F(Menu, ADamagedStoredQualityIsClampedWithAWarning) {
  PlayerPrefs::SetInt("QualitySetting", -4);
  // The capture must exist before the menu wakes, or the warning would be logged before anyone
  // listens.
  LogCapture log;
  MakeMenu();
  Frames(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(Sprite(menu->lowButton), "selected");
  bool warned = false;
  // The whole log is searched, so other lines around the warning do not matter. The text must name
  // both the key and the bad value.
  for (auto& line : log.lines()) warned |= line.text.find("prefs.json: QualitySetting -4") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(Menu, ShowsAndStoresTheCurrencies) {
  PlayerPrefs::SetInt("Gold", 150);
  PlayerPrefs::SetInt("Cash", 2400);
  MakeMenu();
  Frames(1);
  EXPECT_EQ(menu->goldText->text, "150");
  EXPECT_EQ(menu->cashText->text, "2400");
  // The arguments are gold, then cash, and they replace the balances: 150 gold becomes 7, not 157.
  menu->UpdateCurrency(7, 9);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", 0), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), 9);
  EXPECT_EQ(menu->cashText->text, "9");
}

TEST_F(Menu, ButtonsAskForInterstitialsByTheirSwitchAndSendEvents) {
  // The fakes are made current before the menu starts because the banner is requested during
  // start-up and must be the first recorded call.
  FakeAdController* ads = MakeCurrentAdController();
  FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
  MakeMenu();
  Frames(1);
  EXPECT_EQ(ads->calls.front(), "ShowBannerAd(BANNER,Banner)");
  // The switch is static and outlives the menu, so its value is kept here and put back once both
  // settings have been tried.
  const bool before = OrdoRemoteConfig::Inter_location_plybtn;
  OrdoRemoteConfig::Inter_location_plybtn = true;
  menu->ShowInterstital("Inter_location_plybtn");
  EXPECT_EQ(ads->calls.back(), "ShowAd(INTERSTITIAL,Inter_location_plybtn,none)");
  OrdoRemoteConfig::Inter_location_plybtn = false;
  // Neither a placement switched off nor an unknown name may reach the ad controller, so the
  // number of calls has to stay as it is here.
  const size_t asked = ads->calls.size();
  menu->ShowInterstital("Inter_location_plybtn");
  menu->ShowInterstital("Unknown_placement");
  EXPECT_EQ(ads->calls.size(), asked);
  OrdoRemoteConfig::Inter_location_plybtn = before;

  menu->SendFireBaseEvent("Menu_Play");
  EXPECT_EQ(hub->events.back(), "Menu_Play");

  LogCapture log;
  menu->OpenExternalLink("https://example.org/privacy");
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().text, "OpenURL: https://example.org/privacy");
}

// Reward button ------------------------------------------------------------------------------------

class Reward : public ProgressionTest {
 protected:
  // The button is built on an active object, so its fields are filled after it is added, and the
  // closing Frames(1) lets it start with them set. A test that wants a particular kit count stores
  // it before calling this.
  RewardButton* MakeButton(int price = 100, bool withPopup = true) {
    GameObject* go = Ui("HealthKitButton");
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    button = go->AddComponent<RewardButton>();
    button->CashPrice = price;
    button->isHasPopup = withPopup;
    button->Popup = Ui("RefillPopup");
    button->Popup->SetActive(false);
    button->rewardText = Label("Count", go);
    button->NotEnoughCash = Label("NotEnough");
    button->NotEnoughCash->gameObject()->SetActive(false);
    button->bgreward = Ui("Background", {}, {50, 50}, go)->AddComponent<Image>();
    button->green = Assets::FindSprite("green");
    button->Red = Assets::FindSprite("red");
    // Counts how often the button grants its item, which keeps a heal distinct from a click that
    // only opens the offer or asks for an ad.
    button->OnClick.AddListener([this] { ++heals; });
    Frames(1);
    return button;
  }
  // Invokes the click event itself, so no touch, canvas hit test or frame is involved.
  void Click() { button->GetComponent<Button>()->onClick.Invoke(); }

  RewardButton* button = nullptr;
  int heals = 0;
};

TEST_F(Reward, TheFirstUseStoresThreeFreeItemsAndTheThirdClickLeavesZeroOnRed) {
  MakeButton();
  // With no stored count the button starts at 3. The -1 default would show up if nothing had been
  // written.
  EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", -1), 3);
  EXPECT_FALSE(PlayerPrefs::IsDirty()) << "stored and flushed at once";
  EXPECT_EQ(button->rewardText->text, "3");
  EXPECT_EQ(button->bgreward->sprite->name, "green");
  // The count goes 3, 2, 1, 0 with one heal per click, so the last free kit still heals while the
  // display turns red.
  for (int i = 0; i < 3; ++i) Click();
  EXPECT_EQ(heals, 3);
  EXPECT_TRUE(button->freeUsedUp);
  EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", -1), 0);
  EXPECT_EQ(button->rewardText->text, "0");
  EXPECT_EQ(button->bgreward->sprite->name, "red");

  Click();  // nothing left: the refill offer instead of a heal
  EXPECT_EQ(heals, 3);
  EXPECT_TRUE(button->Popup->activeSelf());
}

TEST_F(Reward, TheStoredCountIsKeptAcrossScenes) {
  // An existing count wins over the three free items: 1 stays 1, and one click brings it to 0.
  PlayerPrefs::SetInt("HealthKit", 1);
  MakeButton();
  EXPECT_EQ(button->currentAmount, 1);
  Click();
  EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", -1), 0);
}

// Prices: a purchase needs strictly more than the price.
TEST_F(Reward, CashAndGoldBuyOnlyWithMoreThanThePrice) {
  // Cash buys one kit at CashPrice and gold buys two at 1000, whatever CashPrice is. So 101 cash
  // leaves 1 with one kit, and 1001 gold leaves 1 with two. A balance equal to the price is
  // refused and left untouched.
  const struct {
    const char* what;
    bool gold;
    int have, items, left;
    const char* refusal;
  } cases[] = {
      {"100 cash at 100", false, 100, 0, 100, "you don't have enough cash !"},
      {"101 cash at 100", false, 101, 1, 1, nullptr},
      {"1000 gold", true, 1000, 0, 1000, "you don't have enough Gold !"},
      {"1001 gold", true, 1001, 2, 1, nullptr},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The zero is stored explicitly. With the key missing the button would hand out three free
    // kits and the click would heal instead of opening the pop-up.
    PlayerPrefs::SetInt("HealthKit", 0);
    PlayerPrefs::SetInt(c.gold ? "Gold" : "Cash", c.have);
    MakeButton(100);
    Click();
    ASSERT_TRUE(button->Popup->activeSelf());
    c.gold ? button->BuyFromGold() : button->BuyFromCash();
    EXPECT_EQ(PlayerPrefs::GetInt(c.gold ? "Gold" : "Cash", 0), c.left);
    EXPECT_EQ(button->currentAmount, c.items);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", -1), c.items);
    // A refusal keeps the pop-up open and shows the reason, while a purchase closes it.
    if (c.refusal) {
      EXPECT_TRUE(button->Popup->activeSelf());
      EXPECT_TRUE(button->NotEnoughCash->gameObject()->activeSelf());
      EXPECT_EQ(button->NotEnoughCash->text, c.refusal);
    } else {
      EXPECT_FALSE(button->Popup->activeSelf());
      EXPECT_EQ(button->rewardText->text, std::to_string(c.items));
    }
  }
}

// The menu's refill pop-up is open while kits remain: a refill adds to them (setting the count would
// take the kits left in exchange for the cash).
TEST_F(Reward, ARefillAddsToTheKitsLeft) {
  // Cash adds one and gold adds two: 2 + 1 = 3 for 100 cash, leaving 400 of 500, and 1 + 2 = 3 for
  // 1000 gold, leaving 1000 of 2000.
  const struct {
    const char* what;
    bool gold;
    int kits, after;
  } cases[] = {
      {"cash, two left", false, 2, 3},
      {"gold, one left", true, 1, 3},
      {"cash, none left", false, 0, 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    PlayerPrefs::SetInt("HealthKit", c.kits);
    PlayerPrefs::SetInt("Cash", 500);
    PlayerPrefs::SetInt("Gold", 2000);
    MakeButton(100);
    // The purchase is called directly because a click with kits left would spend one instead of
    // opening the pop-up.
    c.gold ? button->BuyFromGold() : button->BuyFromCash();
    EXPECT_EQ(button->currentAmount, c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthKit", -1), c.after);
    EXPECT_EQ(button->rewardText->text, std::to_string(c.after));
    EXPECT_EQ(PlayerPrefs::GetInt(c.gold ? "Gold" : "Cash", 0), c.gold ? 1000 : 400);
  }
}

TEST_F(Reward, TheRefusalShowsForAboutOnePointThreeSecondsEvenWhilePaused) {
  PlayerPrefs::SetInt("HealthKit", 0);
  MakeButton();
  Time::SetTimeScale(0);
  // No cash is stored, so this is refused. At time scale 0 the message can only appear and vanish
  // by running on unscaled time.
  button->BuyFromCash();
  RunFor(0.4f);
  EXPECT_TRUE(button->NotEnoughCash->gameObject()->activeSelf());
  EXPECT_NEAR(button->NotEnoughCash->transform()->localScale().x, 1.0f, 0.01f);
  // This brings the total to 1.5 s, past the 1.3 s or so that the message lasts.
  RunFor(1.1f);
  EXPECT_FALSE(button->NotEnoughCash->gameObject()->activeSelf());
  Time::SetTimeScale(1);
}

TEST_F(Reward, WithoutAPopupTheEmptyButtonAsksForARewardedAdThatRefillsOne) {
  FakeAdController* ads = MakeCurrentAdController();
  PlayerPrefs::SetInt("HealthKit", 0);
  MakeButton(100, false);
  Click();
  ASSERT_EQ(ads->calls.back(), "ShowAd(REWARDED,Health_free,reward)");
  EXPECT_EQ(button->currentAmount, 0) << "nothing without the reward";
  // The fake delivers the reward inside this call, so the new kit can be checked without stepping
  // a frame. It is added to the count, not used, and heals stays 0.
  ads->CloseWithReward();
  EXPECT_EQ(button->currentAmount, 1);
  EXPECT_FALSE(button->freeUsedUp);
  EXPECT_EQ(button->rewardText->text, "1");
  EXPECT_EQ(heals, 0);
  button->UseItem();
  EXPECT_EQ(heals, 1);
  EXPECT_EQ(button->currentAmount, 1) << "UseItem spends nothing";
}

// Small button components ----------------------------------------------------------------------------

TEST_F(Menu, TheShineSweepsInRealTimeWhileEnabledAndStopsWhenDisabled) {
  GameObject* go = Ui("PlayButton");
  // Kept inactive until the effect and speed are set, so the animator never wakes without its
  // target.
  go->SetActive(false);
  ShinyEffect* shine = go->AddComponent<ShinyEffect>();
  ShinyEffectAnimator* animator = go->AddComponent<ShinyEffectAnimator>();
  animator->shinyEffect = shine;
  animator->animationSpeed = 1.0f;
  go->SetActive(true);
  Time::SetTimeScale(0);
  // At speed 1 a sweep takes one second: 0.5 s gives 0.5, and 0.75 s more makes 1.25, which wraps
  // to 0.25. The time scale of 0 shows that the sweep ignores game time.
  RunFor(0.5f);
  EXPECT_NEAR(shine->location, 0.5f, 0.05f);
  RunFor(0.75f);
  EXPECT_NEAR(shine->location, 0.25f, 0.05f) << "it starts again from 0";
  animator->SetEnabled(false);
  const float stopped = shine->location;
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(shine->location, stopped);
  Time::SetTimeScale(1);
}

TEST_F(Menu, ClickSoundsAndCloseButtonsFollowTheirButton) {
  GameObject* dialog = Ui("Settings");
  GameObject* close = Ui("Close", {}, {50, 50}, dialog);
  close->AddComponent<Image>();
  Button* button = close->AddComponent<Button>();
  AudioSource* source = Ui("UiSounds")->AddComponent<AudioSource>();  // outside the dialog it closes
  // Without this the source could already be playing, and the check after the click would prove
  // nothing.
  source->playOnAwake = false;
  ButtonClickSound* sound = close->AddComponent<ButtonClickSound>();
  sound->Source = source;
  sound->ClickSound = Assets::FindClip("click");
  close->AddComponent<CloseButton>()->Dialog = dialog;
  // Gives both components a frame to start before the click event is invoked.
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  button->onClick.Invoke();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace redoubt::testing
