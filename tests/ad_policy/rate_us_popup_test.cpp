// The in-game rate pop-up: when it appears (the first time after 60 s of play, then after the
// remote delay, counting only while hidden and the game runs), what each rating sends and stores,
// and that a rated game never shows it again.

#include "monetisation/policy/rate_us_popup.h"
#include <cstdlib>
#include <filesystem>

#include "monetisation/fake_services.h"
#include "monetisation/policy/inapp_review_manager.h"
#include "platform/engine/io/ui.h"
#include "platform/sdk/review/review_sdk.h"
#include "policy_fixture.h"

namespace redoubt::testing {
namespace {

// Timing is tested by advancing the clock to just before and just after each expected moment.
// MakePopup builds a bare pop-up by hand, so these tests need no template; one test below loads
// the shipped template to check its wiring.
class RatePopup : public PolicyTest {
 protected:
  /// The pop-up with its background, star panel, thank-you panel and five stars, all hidden.
  RateUsPopup* MakePopup() {
    GameObject* root = GameObject::Create("RateUs");
    // The root stays inactive while the component is added and its fields are filled, so the
    // pop-up first wakes with every panel in place.
    root->SetActive(false);
    auto part = [&](const char* name) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetParent(root->transform(), false);
      // Each part is switched off itself, not only through its parent. Activating the root
      // therefore leaves the parts' own flags false, and Shown and StarsShown start at false and
      // 0.
      go->SetActive(false);
      return go;
    };
    auto* p = root->AddComponent<RateUsPopup>();
    p->rateUsBG = part("BG");
    p->rateUsPanel = part("Panel");
    p->thankYouPanel = part("ThankYou");
    for (int i = 0; i < 5; ++i) p->stars.push_back(part(("Star" + std::to_string(i)).c_str()));
    root->SetActive(true);
    return p;
  }
  // The star panel must be up as well as the background, so the thank-you state after a low rating
  // does not count as shown.
  static bool Shown(const RateUsPopup* p) { return p->rateUsBG->activeSelf() && p->rateUsPanel->activeSelf(); }
  // Plays the part of the scene closing the pop-up. It leaves timerCount and the stars alone.
  static void Hide(RateUsPopup* p) {
    p->rateUsBG->SetActive(false);
    p->rateUsPanel->SetActive(false);
    p->thankYouPanel->SetActive(false);
  }
  static int StarsShown(const RateUsPopup* p) {
    int n = 0;
    // Counts lit stars without checking which they are. A tap on index 2 lights three.
    for (auto& s : p->stars) n += s->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(RatePopup, TheFirstDisplayComesAfter60SecondsThenAfterTheRemoteDelay) {
  // A delay unlike the first wait of 60 s, so the test can tell which of the two is in force.
  OrdoRemoteConfig::Rate_us_popup = 120;
  RateUsPopup* p = MakePopup();
  Run(59.5);
  EXPECT_FALSE(Shown(p));
  // 59.5 + 0.6 = 60.1 s, just past the first wait.
  Run(0.6);
  ASSERT_TRUE(Shown(p));
  EXPECT_TRUE(RateUsPopup::IsFirstTimeRateUsDisplayed());
  EXPECT_EQ(p->timerCount, 0);
  EXPECT_FALSE(p->thankYouPanel->activeSelf());
  EXPECT_EQ(StarsShown(p), 0);

  // A shown pop-up does not count.
  Run(200);
  // 200 s is longer than either wait, so a count that ran on behind the visible pop-up would show
  // here.
  EXPECT_EQ(p->timerCount, 0);

  // Hidden again: the later displays wait for the remote delay, and only game time counts.
  Hide(p);
  Run(100);
  EXPECT_FALSE(Shown(p));
  // If these 50 stopped seconds counted, the total would be 150, past the delay of 120, and the
  // pop-up would already be up.
  Time::SetTimeScale(0);
  Run(50);
  EXPECT_FALSE(Shown(p));
  Time::SetTimeScale(1);
  // Game time since hiding is now 100 + 19.5 = 119.5 s; the next 0.6 brings it to 120.1.
  Run(19.5);
  EXPECT_FALSE(Shown(p));
  Run(0.6);
  EXPECT_TRUE(Shown(p));
}

TEST_F(RatePopup, WhatEachRatingSendsAndStores) {
  // Indices start at 0, so 2 means three stars and 3 means four: the two sides of the line between
  // a low rating and a stored one.
  const struct {
    int index;
    std::string event;
    bool rated;
  } cases[] = {{0, "Rate_US_Less_Then_4", false},
               {2, "Rate_US_Less_Then_4", false},
               {3, "Rate_US_4_Star", true},
               {4, "Rate_US_5_Star", true}};
  for (const auto& c : cases) {
    Fresh(settings);
    // What one case stores must not reach the next, because a stored rating destroys the pop-up as
    // soon as it is created.
    PlayerPrefs::DeleteAll();
    SCOPED_TRACE("star " + std::to_string(c.index));
    FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
    AdController* ads = MakeController();
    ads->StartAdController();  // the hub's part once its own start-up is done
    Run(3);
    ASSERT_TRUE(InappReviewManager::Current());
    RateUsPopup* p = MakePopup();
    // Turns false once the pop-up is destroyed. The raw pointer must not be used after that, so
    // the rated branch checks only this reference.
    Ref<RateUsPopup> ref(p);
    Run(60.1);
    ASSERT_TRUE(Shown(p));

    p->StarClick(c.index);
    EXPECT_EQ(StarsShown(p), c.index + 1);
    if (c.rated) {
      // At once: the event, the stored rating, the store's review flow.
      EXPECT_EQ(hub->events, std::vector<std::string>{c.event});
      EXPECT_TRUE(RateUsPopup::IsRated());
      Run(0.9);
      EXPECT_TRUE(ref);
      EXPECT_EQ(sdk::Review::RequestCount(), 1);
      // The pop-up outlives the tap by more than 0.9 s and is gone by 1.05 s.
      Run(0.15);
      EXPECT_FALSE(ref);
      // The review flow takes longer than the pop-up lives and must finish without it.
      Run(1);
      EXPECT_EQ(sdk::Review::ShownCount(), 1);
    } else {
      // A low rating is held back: nothing is sent at 0.45 s, and both the event and the thank-you
      // panel are there by 0.55 s.
      Run(0.45);
      EXPECT_TRUE(hub->events.empty());
      EXPECT_FALSE(p->thankYouPanel->activeSelf());
      Run(0.1);
      EXPECT_EQ(hub->events, std::vector<std::string>{c.event});
      EXPECT_TRUE(p->thankYouPanel->activeSelf());
      EXPECT_FALSE(p->rateUsPanel->activeSelf());
      EXPECT_FALSE(RateUsPopup::IsRated());
      // The thank-you panel holds the count; once the scene hides everything the pop-up comes back.
      Run(100);
      EXPECT_EQ(p->timerCount, 0);
      Hide(p);
      Run(60.1);
      EXPECT_TRUE(Shown(p));
      EXPECT_EQ(sdk::Review::RequestCount(), 0);
    }
  }
}

TEST_F(RatePopup, ASecondTapNeitherReportsARatingTwiceNorKeepsAReplacedLowOne) {
  FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
  RateUsPopup* p = MakePopup();
  Run(60.1);
  p->StarClick(1);
  // Still inside the half-second in which the low rating waits, so the five-star tap can replace
  // it. The two taps after that must change nothing.
  Run(0.2);
  p->StarClick(4);
  p->StarClick(4);
  p->StarClick(0);
  // Long enough for a held low rating to have gone out, had it survived.
  Run(2);
  EXPECT_EQ(hub->events, std::vector<std::string>{"Rate_US_5_Star"});
  EXPECT_TRUE(RateUsPopup::IsRated());
}

TEST_F(RatePopup, WithoutHubOrControllerARatingStillStoresAndCloses) {
  RateUsPopup* p = MakePopup();
  Ref<RateUsPopup> ref(p);
  Run(60.1);
  p->StarClick(4);
  Run(1.1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(RateUsPopup::IsRated());
  // No review manager was created here, so no request can be made, yet the rating above is stored
  // all the same.
  EXPECT_EQ(sdk::Review::RequestCount(), 0);
}

TEST_F(RatePopup, TheShippedPopupRatesThroughItsButtonsAndItsThankYouCloses) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  const std::filesystem::path shipped = std::filesystem::path(source ? source : ".") / "content";
  // This form of copy_file throws if the source is missing or the target already exists, so the
  // test's content folder must not hold these files yet.
  for (const char* file : {"assets.json", "templates/RateUsPopup.json"})
    std::filesystem::copy_file(shipped / file, root_ / "content" / file);
  FakeAnalyticsHub* hub = MakeCurrentAnalyticsHub();
  LogCapture log;
  GameObject* tpl = Templates::Get("RateUsPopup");
  ASSERT_TRUE(tpl);
  // Any error logged while the template loads fails the test, even if an object comes back.
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  auto* p = Instantiate(tpl)->GetComponent<RateUsPopup>();
  ASSERT_TRUE(p);
  ASSERT_EQ(p->stars.size(), 5u);
  // Fires the button's handlers directly, without pointer input. A failed ASSERT leaves only this
  // lambda, so the test body runs on after it.
  auto press = [](const char* path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_TRUE(go) << path;
    go->GetComponent<Button>()->onClick.Invoke();
  };
  Run(60.1);
  ASSERT_TRUE(Shown(p));
  // Button names count from 0 like the indices, so StarButton1 lights two stars.
  press("RateUsPopup(Clone)/StarPanel/Stars/StarButton1");
  EXPECT_EQ(StarsShown(p), 2);
  Run(0.6);
  EXPECT_TRUE(p->thankYouPanel->activeSelf());
  press("RateUsPopup(Clone)/ThankYouPanel/CloseButton");
  EXPECT_FALSE(p->thankYouPanel->activeSelf());
  EXPECT_FALSE(p->rateUsBG->activeSelf());
  Run(60.1);
  ASSERT_TRUE(Shown(p));
  // Taken before the tap, because five stars destroy the pop-up.
  Ref<RateUsPopup> ref(p);
  press("RateUsPopup(Clone)/StarPanel/Stars/StarButton4");
  Run(1.1);
  EXPECT_FALSE(ref);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(hub->events, (std::vector<std::string>{"Rate_US_Less_Then_4", "Rate_US_5_Star"}));
}

TEST_F(RatePopup, ARatedGameDestroysThePopupWhenItIsCreated) {
  RateUsPopup::SetIsRated(true);
  Ref<RateUsPopup> ref(MakePopup());
  // The pop-up may still exist right after creation; it has to be gone once one frame has passed.
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace redoubt::testing
