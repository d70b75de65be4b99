// The shipped rate dialog (created by the ad controller's review hook) and the iOS rate overlay:
// both pause the game while they are up; the dialog's store button records the rating only for four
// or five stars.

#include <cstdlib>
#include <filesystem>

#include "monetisation/ad_controller_companions.h"
#include "monetisation/ads_manager.h"
#include "monetisation/policy/rate_dialogs.h"
#include "platform/engine/io/ui.h"
#include "platform/sdk/review/review_sdk.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

// Puts the shipped assets and both dialog templates into the test's content folder, starts a shell
// whose review hook creates the dialog, and then works the dialog through its buttons' onClick, so
// the handlers wired to the buttons are what runs.
class RateDialogs : public PolicyTest {
 protected:
  void SetUp() override {
    // Has to come first: copy_file creates no directories, so the content folders under root_ must
    // exist by then.
    PolicyTest::SetUp();
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    const std::filesystem::path shipped = std::filesystem::path(source ? source : ".") / "content";
    for (const char* file : {"assets.json", "templates/NativeAndroidRateDialogMenu.json",
                             "templates/PotraitNativeAndroidRateDialogMenu.json"})
      std::filesystem::copy_file(shipped / file, root_ / "content" / file);
  }

  /// The shell as the first scene has it: controller and hooks' receiver, started.
  AdController* Shell() {
    GameObject* shell = GameObject::Create("Shell");
    shell->SetActive(false);
    auto* ads = shell->AddComponent<AdController>();
    ads->adStatus = AdController::AdStatus::Live;
    shell->AddComponent<PluginCallbacksTest>();
    shell->SetActive(true);
    Run(3);
    return ads;
  }

  static NativeAndroidRateDialogListener* Dialog() {
    NativeAndroidRateDialogListener* found = nullptr;
    // The walk cannot be stopped early, so the test on found keeps the first dialog. With none in
    // the world the result is null, which the tests also use to show that no dialog was made.
    World::ForEachGameObject([&](GameObject* go) {
      if (!found) found = go->GetComponent<NativeAndroidRateDialogListener>();
    });
    return found;
  }
  // Invokes the handlers without looking at interactable, so the tests check that flag separately.
  static void Click(const Ref<Button>& button) { button->onClick.Invoke(); }
  static Button* Star(NativeAndroidRateDialogListener* d, int i) {
    return d->stars[i]->gameObject()->GetComponent<Button>();
  }
  static bool BannerVisible() {
    // A banner that has no view yet counts as not visible, the same as a hidden one.
    const sdk::AdViewState* v = sdk::AdSdk::View(sdk::AdSdk::Settings().adUnit(sdk::AdFormat::Banner));
    return v && v->visible;
  }
};

// Stars count from 0, so index 2 is the third star and 3 is the fourth, the lowest that counts as
// a rating.
TEST_F(RateDialogs, TheStoreButtonRecordsTheRatingOnlyForFourOrFiveStars) {
  const struct {
    int star;
    bool rated;
  } cases[] = {{2, false}, {3, true}, {4, true}};
  for (const auto& c : cases) {
    Fresh(settings);
    // A rated row leaves RATE_KEY at 0, and with that value the hook would make no dialog for the
    // next row.
    PlayerPrefs::DeleteAll();
    SCOPED_TRACE("star " + std::to_string(c.star));
    AdController* ads = Shell();
    // The banner must be up before the dialog opens, or the later check could not tell whether
    // rating had hidden it.
    AdsManager::ShowBanner();
    Run(1);
    ASSERT_TRUE(BannerVisible());

    ads->PromptRateMenu(0);
    NativeAndroidRateDialogListener* d = Dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->gameObject()->name(), "NativeAndroidRateDialogMenu(Clone)");  // the screen is landscape
    Ref<NativeAndroidRateDialogListener> ref(d);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(d->rateButton->interactable);
    EXPECT_EQ(d->title->text, "Enjoying Redoubt");

    Click(Star(d, c.star));
    EXPECT_EQ(d->index, c.star);
    EXPECT_TRUE(d->rateButton->interactable);
    // Choosing a star lights it and all those before it: for index 2, stars 0 to 2 are active and
    // 3 and 4 passive.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d->stars[i]->sprite, i <= c.star ? d->activeStar : d->passiveStar) << i;
    EXPECT_EQ(d->finalPanel->activeSelf(), c.rated);

    Click(d->rateButton);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Time::timeScale(), 1);
    // The fallback of 1 means "not rated", so a key that was never written reads the same as one
    // holding 1; only a stored 0 marks a rating.
    EXPECT_EQ(PlayerPrefs::GetInt("RATE_KEY", 1), c.rated ? 0 : 1);
    EXPECT_EQ(AdConstants::IsAdWasShowing, c.rated);
    // Only the rated path takes the banner down for the store review, and IsAdWasShowing keeps
    // note that it was up.
    EXPECT_EQ(BannerVisible(), !c.rated);
    Run(1);
    EXPECT_EQ(sdk::Review::ShownCount(), c.rated ? 1 : 0);

    // Rated: the hook makes no dialog any more.
    ads->PromptRateMenu(0);
    EXPECT_EQ(Dialog() != nullptr, !c.rated);
  }
}

TEST_F(RateDialogs, TheShippedDialogsLoadWithoutErrors) {
  LogCapture log;
  for (const char* name : {"NativeAndroidRateDialogMenu", "PotraitNativeAndroidRateDialogMenu"}) {
    GameObject* tpl = Templates::Get(name);
    ASSERT_TRUE(tpl) << name;
    auto* d = tpl->GetComponent<NativeAndroidRateDialogListener>();
    ASSERT_TRUE(d) << name;
    EXPECT_EQ(d->stars.size(), 5u);
    EXPECT_TRUE(d->rateButton && d->exitButton && d->title && d->finalPanel && d->activeStar && d->passiveStar);
    // The names matter because a click takes the star's index from its object's name; a renamed
    // star would be refused with an error.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d->stars[i]->gameObject()->name(), std::to_string(i));
  }
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(RateDialogs, LaterClosesWithoutRatingAndABadlyNamedStarChangesNothing) {
  Shell();
  AdController::instance->PromptRateMenu(0);
  NativeAndroidRateDialogListener* d = Dialog();
  ASSERT_TRUE(d);
  Frames(1);
  GameObject* odd = GameObject::Create("fourth");
  LogCapture log;
  d->starsClicked(odd);
  EXPECT_TRUE(log.Contains("the star 'fourth' is not named after its index", LogLevel::Error));
  // The index is already 1 before any star is chosen, so it cannot show whether a choice was made;
  // the disabled rate button does.
  EXPECT_EQ(d->index, 1);
  EXPECT_FALSE(d->rateButton->interactable);
  Click(d->exitButton);
  Frames(1);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RATE_KEY", 1), 1);
}

TEST_F(RateDialogs, APortraitScreenGetsThePortraitDialog) {
  DeviceFacts f = CurrentDeviceFacts();
  f.screenWidth = 720;
  f.screenHeight = 1280;
  // Set before the shell starts, so the 720 by 1280 screen is in force when the hook picks a
  // template.
  SetDeviceFacts(f);
  Shell();
  AdController::instance->PromptRateMenu(0);
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->gameObject()->name(), "PotraitNativeAndroidRateDialogMenu(Clone)");
}

TEST_F(RateDialogs, TheIosOverlayLoadsForAboutEightyThreeHundredthsOfASecondThenOffersOk) {
  GameObject* root = GameObject::Create("Overlay");
  // Inactive until both labels are assigned, so that the overlay does not start without them.
  root->SetActive(false);
  auto* overlay = root->AddComponent<IOSRateMenuSupportManager>();
  auto label = [&](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<Text>();
  };
  overlay->txt_Loading = label("Loading");
  overlay->txt_Ok = label("Ok");
  root->SetActive(true);
  Ref<IOSRateMenuSupportManager> ref(overlay);

  Frames(16, kFrame);  // 0.8 s: 1 - 1.2 × 0.8 = 0.04 left
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(overlay->txt_Loading->gameObject()->activeSelf());
  EXPECT_FALSE(overlay->txt_Ok->gameObject()->activeSelf());
  Time::SetTimeScale(1);  // something else unpauses: the overlay keeps the game paused
  // The seventeenth frame brings the time to 0.85 s, and 1 - 1.2 × 0.85 = -0.02 is past zero, so
  // the labels swap. The countdown got this far under a time scale of 0, so it cannot depend on
  // scaled time.
  Frames(1, kFrame);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(overlay->txt_Loading->gameObject()->activeSelf());
  EXPECT_TRUE(overlay->txt_Ok->gameObject()->activeSelf());

  overlay->okButtonCLicked();
  EXPECT_EQ(Time::timeScale(), 1);
  // The time scale is back at once, but the overlay's removal is checked only after a frame has
  // run.
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace redoubt::testing
