// The player's experience and the win screen: level-ups, the top level, the reveal and its count-up,
// claiming and doubling.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <utility>

#include "monetisation/fake_services.h"
#include "platform/engine/prefs.h"
#include "progression/player_profile.h"
#include "progression/win_screen_manager.h"
#include "progression_fixture.h"

namespace redoubt::testing {
namespace {

// Plays the win panel from activation to payout and compares what it shows with what is stored. A
// test stores a profile, builds the panel inactive, sets the level's figures and then activates
// it, which wakes the profile and starts the reveal. That order matters because the panel and
// profile take their starting values on activation. From there frames are stepped to chosen
// moments, and rewards are claimed, doubled or left alone. Experience goes to the profile's level
// and points, kills, win and chest pay cash, and head kills pay gold.
class WinScreen : public ProgressionTest {
 protected:
  /// The win panel, inactive, with every widget the screen animates and a profile on a child.
  WinScreenManager* MakeScreen(bool withProfile = true) {
    panel = Ui("LevelCompletePanel", {}, {800, 600});
    // Deactivated before any component is added, so nothing wakes until the test activates the
    // panel with its figures in place.
    panel->SetActive(false);
    win = panel->AddComponent<WinScreenManager>();
    win->chestReward = 0;
    win->levelFiller = Ui("LevelFiller", {}, {300, 20}, panel)->AddComponent<Image>();
    win->xpGlow = Ui("XpGlow", {}, {300, 20}, panel)->AddComponent<Image>();
    win->levelUpPopup = Ui("LevelUp", {}, {200, 80}, panel);
    // Hidden at first so that a test can count each time the screen shows it.
    win->levelUpPopup->SetActive(false);
    win->currentLevelText = Label("CurrentLevel", panel);
    win->nextLevelText = Label("NextLevel", panel);
    win->xpGainedText = Label("XpGained", panel);
    win->xpGainedTextTransform = win->xpGainedText->transform();
    // The reveal scales whole rows, so each one is handed over as a transform rather than as a
    // text.
    auto row = [&](const char* name) { return Ui(name, {}, {600, 60}, panel)->transform(); };
    win->xpGainedbg = row("XpRow");
    win->headshotbg = row("HeadshotRow");
    win->chestrewardbg = row("ChestRow");
    win->Killsbg = row("KillsRow");
    win->Winbg = row("WinRow");
    win->totalCashbg = row("TotalRow");
    win->killRewardText = Label("KillReward", panel);
    win->killCountText = Label("KillCount", panel);
    win->winRewardText = Label("WinReward", panel);
    win->chestRewardText = Label("ChestReward", panel);
    win->totalCashText = Label("TotalCash", panel);
    win->totalCashTextTransform = win->totalCashText->transform();
    win->headshotGoldText = Label("HeadshotGold", panel);
    win->headshotCountText = Label("HeadshotCount", panel);
    win->headshotGoldTextTransform = win->headshotGoldText->transform();
    win->doubleRewardButton = Ui("DoubleRewardButton", {}, {200, 80}, panel);
    win->claimButton = Ui("ClaimButton", {}, {200, 80}, panel);
    win->audioSource = panel->AddComponent<AudioSource>();
    win->audioSource->playOnAwake = false;
    win->xpGainSound = Assets::FindClip("xp");
    win->cashRewardSound = Assets::FindClip("cash");
    win->goldRewardSound = Assets::FindClip("gold");
    win->claimSound = Assets::FindClip("claim");
    win->doubleRewardSound = Assets::FindClip("double");
    // The profile sits on a child of the panel and therefore wakes together with it, reading the
    // stored level and points at that moment.
    if (withProfile) {
      GameObject* badge = Ui("Profile", {}, {100, 40}, panel);
      profile = badge->AddComponent<PlayerProfile>();
      profile->levelText = Label("ProfileLevel", badge);
      win->profile = profile;
    }
    return win;
  }
  /// What the session hands over for a win: 12 kills at 20, 300 for the win, 3 head kills.
  void Figures(int xp, int chest = 0) {
    // Rewards are passed in as finished sums, 240 being 12 times 20. Cash totals 240 + 300 plus
    // the chest, so 540 without one and 940 with a chest of 400. The 150 for head kills is gold
    // and stays out of that total.
    win->earnedXP = xp;
    win->killCount = 12;
    win->killReward = 240;
    win->winReward = 300;
    win->chestReward = chest;
    win->headshotCount = 3;
    win->headshotReward = 150;
  }
  // Writes the store directly, so it has to run before the profile wakes. A profile already awake
  // would keep its own figures.
  static void StoreProfile(int level, int points) {
    PlayerPrefs::SetInt("PlayerLevel", level);
    PlayerPrefs::SetInt("PlayerPoints", points);
  }
  // Reads the store and not the component, so it shows what has really been saved. Missing keys
  // read as 0, the same as a new player.
  static std::pair<int, int> StoredProfile() {
    return {PlayerPrefs::GetInt("PlayerLevel", 0), PlayerPrefs::GetInt("PlayerPoints", 0)};
  }

  GameObject* panel = nullptr;
  WinScreenManager* win = nullptr;
  PlayerProfile* profile = nullptr;
};

// Leaving level n costs 10 * (n + 1) points, and level 10 is the top. From level 9 with 50 points,
// adding 60 makes 110, which pays the 100 and drops the last 10. From level 8, 1000 points pay 90
// and then 100, and the remaining 810 are dropped.
TEST_F(WinScreen, AddingPointsTakesEveryLevelUpTheyPayFor) {
  const struct {
    int level, points, add, endLevel, endPoints;
  } cases[] = {
      {0, 5, 30, 2, 5},                                           // 35 - 10 = 25 at level 1; 25 - 20 = 5 at level 2
      {0, 0, 9, 0, 9},     {0, 0, 10, 1, 0}, {9, 50, 60, 10, 0},  // reaching the top drops the points
      {10, 0, 500, 10, 0},                                        // at the top nothing is kept
      {8, 0, 1000, 10, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.points) + " + " + std::to_string(c.add));
    Fresh();
    StoreProfile(c.level, c.points);
    GameObject* go = GameObject::Create("Profile");
    PlayerProfile* p = go->AddComponent<PlayerProfile>();
    p->levelText = Label("Level");
    p->pointsFillImage = Ui("Fill")->AddComponent<Image>();
    p->UpdateUI();  // as its Start does
    p->AddPoints(c.add);
    EXPECT_EQ(p->currentLevel, c.endLevel);
    EXPECT_EQ(p->currentPoints, c.endPoints);
    EXPECT_EQ(StoredProfile(), std::make_pair(c.endLevel, c.endPoints));
    EXPECT_EQ(p->levelText->text, "Lvl " + std::to_string(c.endLevel));
    // The bar shows points over the cost of the next level, so 5 points at level 2 fill 5/30. At
    // the top it is held at 1.
    const float fill = c.endLevel >= 10 ? 1.0f : static_cast<float>(c.endPoints) / (10.0f * (c.endLevel + 1));
    EXPECT_FLOAT_EQ(p->pointsFillImage->fillAmount, fill);
  }
}

TEST_F(WinScreen, ADamagedStoredLevelIsBroughtIntoRange) {
  StoreProfile(42, -3);
  // The object is active, so the profile wakes inside AddComponent and logs there. The capture has
  // to exist before that.
  LogCapture log;
  PlayerProfile* p = GameObject::Create("Profile")->AddComponent<PlayerProfile>();
  // Each value is clamped on its own, 42 down to 10 and -3 up to 0, and no frame is needed for it.
  EXPECT_EQ(p->currentLevel, 10);
  EXPECT_EQ(p->currentPoints, 0);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().text.find("prefs.json: PlayerLevel 42"), std::string::npos) << log.lines().back().text;
}

TEST_F(WinScreen, ExperienceCountsUpLevelByLevelAndIsStoredStepByStep) {
  // Level 0 costs 10 points, so 8 stored points start the bar at 0.8 and leave 2 to the first
  // level-up.
  StoreProfile(0, 8);
  MakeScreen();
  Figures(25);
  panel->SetActive(true);
  EXPECT_EQ(win->currentLevelText->text, "Lvl 0");
  EXPECT_EQ(win->nextLevelText->text, "Lvl 1");
  EXPECT_FLOAT_EQ(win->levelFiller->fillAmount, 0.8f);
  EXPECT_EQ(win->originalXP, 8);

  // Bar steps 0.8 → 1 (2 XP), 0 → 1 (20 XP), 0 → 0.1 (3 XP), with a level-up pop-up after each of
  // the first two. Watch what is stored and what the bar starts from at each step.
  std::vector<std::pair<int, int>> stored{StoredProfile()};
  // The bar's fill at the moment the glow comes on, which marks the start of a step.
  std::vector<float> glowStarts;
  int popups = 0;
  bool popupShown = false, glowShown = false;
  int counted = 0;  // the counter's figure, which only goes up across the steps
  // Fourteen seconds of frames, enough for three bar steps and two pop-ups.
  for (int i = 0; i < 60 * 14; ++i) {
    Frames(1);
    const std::string& text = win->xpGainedText->text;
    // The text looks like "+25 XP" and stoi stops at the space, giving 25. Text without a leading
    // plus, such as an empty label, counts as 0.
    const int shown = text.size() > 1 && text[0] == '+' ? std::stoi(text.substr(1)) : 0;
    EXPECT_GE(shown, counted) << "the counter went back from " << counted << " to " << win->xpGainedText->text;
    counted = shown;
    // Only changes are recorded, so the list ends up as the sequence of saves rather than one
    // entry per frame.
    if (StoredProfile() != stored.back()) stored.push_back(StoredProfile());
    // Counts the change from hidden to shown, since the pop-up stays up for many frames.
    if (win->levelUpPopup->activeSelf() && !popupShown) ++popups;
    popupShown = win->levelUpPopup->activeSelf();
    if (win->xpGlow->gameObject()->activeSelf() && !glowShown) glowStarts.push_back(win->levelFiller->fillAmount);
    glowShown = win->xpGlow->gameObject()->activeSelf();
  }
  // Each step is saved separately, which keeps the levels already gained if the screen is left
  // half-way.
  EXPECT_EQ(stored, (std::vector<std::pair<int, int>>{{0, 8}, {1, 0}, {2, 0}, {2, 3}}));
  EXPECT_EQ(popups, 2);
  ASSERT_EQ(glowStarts.size(), 3u);
  EXPECT_NEAR(glowStarts[0], 0.8f, 0.02f);
  EXPECT_NEAR(glowStarts[1], 0.0f, 0.02f);
  EXPECT_NEAR(glowStarts[2], 0.0f, 0.02f);
  // The last 3 points at level 2 fill 3/30.
  EXPECT_NEAR(win->levelFiller->fillAmount, 0.1f, 0.001f);
  EXPECT_EQ(win->xpGainedText->text, "+25 XP") << "the whole gain, not the last step's";
  EXPECT_EQ(win->currentLevelText->text, "Lvl 2");
  EXPECT_EQ(win->nextLevelText->text, "Lvl 3");
  EXPECT_EQ(win->experienceLeft(), 0);

  // A last step that ends on a level-up leaves the bar empty for the new level, not full.
  Fresh();
  StoreProfile(0, 0);
  MakeScreen();
  // Exactly the cost of level 1, so the gain runs out on the level-up itself with no points over.
  Figures(10);
  panel->SetActive(true);
  RunFor(8);
  EXPECT_EQ(StoredProfile(), std::make_pair(1, 0));
  EXPECT_FLOAT_EQ(win->levelFiller->fillAmount, 0.0f);
  EXPECT_EQ(win->currentLevelText->text, "Lvl 1");
}

TEST_F(WinScreen, AtTheTopLevelTheBarIsFullTheTextCountsAndNothingIsStored) {
  StoreProfile(10, 0);
  MakeScreen();
  Figures(25);
  panel->SetActive(true);
  EXPECT_EQ(win->nextLevelText->text, "MAX");
  EXPECT_FLOAT_EQ(win->levelFiller->fillAmount, 1.0f);
  // Collects the distinct texts seen. More than five of them shows a gradual count instead of a
  // jump to the final figure.
  std::set<std::string> shown;
  for (int i = 0; i < 60 * 5; ++i) {
    Frames(1);
    shown.insert(win->xpGainedText->text);
  }
  EXPECT_EQ(win->xpGainedText->text, "+25 XP");
  EXPECT_GT(shown.size(), 5u) << "the text counts up";
  // The glow belongs to a moving bar, and at the top level the bar has nowhere to go.
  EXPECT_FALSE(win->xpGlow->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(win->levelFiller->fillAmount, 1.0f);
  EXPECT_EQ(StoredProfile(), std::make_pair(10, 0));
}

TEST_F(WinScreen, RowsPopInInOrderAndTheCashCountsUpToTheTotal) {
  MakeScreen();
  Figures(5, 400);
  panel->SetActive(true);
  // Checked before any frame has run: activation alone must shrink the rows, or they would flash
  // at full size first.
  for (Transform* t : {win->xpGainedbg.get(), win->headshotbg.get(), win->chestrewardbg.get(), win->Killsbg.get(),
                       win->Winbg.get(), win->totalCashbg.get(), win->claimButton->transform()})
    EXPECT_FLOAT_EQ(t->localScale().x, 0.0f) << t->name();

  RunFor(0.5f);
  EXPECT_NEAR(win->xpGainedbg->localScale().x, 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(win->headshotbg->localScale().x, 0.0f);
  // The waits add up, and the trailing comments give the time since activation. Changing one wait
  // shifts every check after it.
  RunFor(2.4f);  // 2.9 s
  EXPECT_EQ(win->headshotGoldText->text, "150");
  EXPECT_EQ(win->headshotCountText->text, "3");
  EXPECT_TRUE(win->chestrewardbg->gameObject()->activeSelf());
  RunFor(0.8f);  // 3.7 s: the chest row is in
  EXPECT_EQ(win->chestRewardText->text, "400");
  RunFor(1.5f);  // 5.2 s
  EXPECT_EQ(win->killRewardText->text, "240");
  EXPECT_EQ(win->killCountText->text, "12");
  EXPECT_EQ(win->winRewardText->text, "300");
  RunFor(1.0f);  // 6.2 s: the total counts
  // Read part-way through the count, so the figure must lie strictly between 0 and the total of
  // 240 + 300 + 400 = 940.
  const int counting = std::stoi(win->totalCashText->text);
  EXPECT_GT(counting, 0);
  EXPECT_LT(counting, 940);
  RunFor(1.1f);  // 7.3 s
  EXPECT_EQ(win->totalCashText->text, "940");
  EXPECT_EQ(win->totalCash, 940);
  RunFor(1.0f);  // 8.3 s: both buttons are in
  EXPECT_NEAR(win->claimButton->transform()->localScale().x, 1.0f, 0.01f);
  // Bounded only from below, so a scale above 1 also passes.
  EXPECT_GE(win->doubleRewardButton->transform()->localScale().x, 0.99f);
}

TEST_F(WinScreen, WithoutAChestTheChestRowStaysHiddenAndOutOfTheTotal) {
  MakeScreen();
  Figures(5, 0);
  panel->SetActive(true);
  RunFor(8);
  EXPECT_FALSE(win->chestrewardbg->gameObject()->activeSelf());
  // 240 for kills and 300 for the win, with nothing from the chest.
  EXPECT_EQ(win->totalCash, 540);
}

TEST_F(WinScreen, WithoutAProfileNothingAnimatesAndNoExperienceIsAdded) {
  MakeScreen(false);
  Figures(25);
  panel->SetActive(true);
  RunFor(8);
  EXPECT_FLOAT_EQ(win->xpGainedbg->localScale().x, 1.0f) << "rows keep their authored scale";
  EXPECT_EQ(win->totalCashText->text, "");
  // Asks for the key itself, because a default of 0 would hide whether level 0 had been written.
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerLevel"));
}

// Claiming and doubling: what reaches the stored currencies.
struct PayoutCase {
  const char* what;
  // Pressed in this order with no frame between them.
  std::vector<const char*> presses;
  int cash, gold;
};

// The first press decides the payout and later ones add nothing. Doubling applies to cash and gold
// alike, so 240 and 150 become 480 and 300.
TEST_F(WinScreen, ClaimAndDoublePayOncePerShowing) {
  const PayoutCase cases[] = {
      {"claim", {"claim"}, 240, 150},
      {"double", {"double"}, 480, 300},
      {"double twice", {"double", "double"}, 480, 300},
      {"claim twice", {"claim", "claim"}, 240, 150},
      {"double, then claim", {"double", "claim"}, 480, 300},
      {"claim, then double", {"claim", "double"}, 240, 150},
  };
  for (const PayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Balances other than zero show that the reward is added to them and does not replace them.
    PlayerPrefs::SetInt("Cash", 1000);
    PlayerPrefs::SetInt("Gold", 7);
    MakeScreen();
    Figures(5);
    win->killReward = 240;
    // Leaves the 240 for kills as the only cash, so the amounts in the table can be read directly.
    win->winReward = 0;
    panel->SetActive(true);
    RunFor(8);
    for (const char* press : c.presses) std::string(press) == "claim" ? win->ClaimReward() : win->DoubleReward();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), 1000 + c.cash);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", 0), 7 + c.gold);
  }
}

// A balance at its maximum plus a level's reward stays at the maximum instead of wrapping negative,
// and so do rewards that add up past it or double past it.
TEST_F(WinScreen, AClaimOnAFullBalanceStaysAtTheMaximum) {
  // The last case uses kMax / 2 + 1 = 1073741824, which doubled is 2147483648, one more than an
  // int32_t can hold. As kills and win both get that figure, their sum is already past the limit
  // before doubling.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    int32_t cash, gold, kill;
    bool doubled;
  } cases[] = {
      {"full balance", kMax, kMax, 240, false},
      {"full balance, doubled", kMax - 1, kMax - 1, 240, true},
      {"rewards past the maximum", 0, 0, kMax, false},
      {"a reward doubled past the maximum", 5, 0, kMax / 2 + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    PlayerPrefs::SetInt("Cash", c.cash);
    PlayerPrefs::SetInt("Gold", c.gold);
    MakeScreen();
    Figures(5);
    win->killReward = c.kill;
    win->winReward = c.kill;
    panel->SetActive(true);
    RunFor(8);
    if (c.doubled) win->DoubleReward();
    // Also runs after a doubling, where it must pay nothing more.
    win->ClaimReward();
    EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), kMax);
    // A wrapped gold balance would be negative and fall below the starting one. The -1 default
    // makes a missing key fail too.
    EXPECT_GE(PlayerPrefs::GetInt("Gold", -1), c.gold);
  }
}

TEST_F(WinScreen, TheDoubledRewardComesFromTheRewardedAdAndMovesOn) {
  FakeAdController* ads = MakeCurrentAdController();
  MakeScreen();
  Figures(5);
  int added = 0;
  win->OnRewardAdded.AddListener([&] { ++added; });
  panel->SetActive(true);
  RunFor(8);

  // Only requests the ad. The payout waits for the reward callback, which the fake runs in
  // CloseWithReward.
  win->WatchRewardedAdd();
  ASSERT_EQ(ads->calls.back(), "ShowAd(REWARDED,x2_cshclaim,reward)");
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), 0) << "nothing before the reward";
  ads->CloseWithReward();
  // Twice 240 + 300 is 1080, and twice 150 gold is 300. Both are stored as soon as the ad closes,
  // while the total on screen still has to count up to its new figure.
  EXPECT_EQ(PlayerPrefs::GetInt("Cash", 0), 1080);
  EXPECT_EQ(PlayerPrefs::GetInt("Gold", 0), 300);
  EXPECT_EQ(win->headshotGoldText->text, "300");
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(win->claimButton->activeSelf());
  EXPECT_FALSE(win->doubleRewardButton->activeSelf());
  RunFor(1.5f);
  EXPECT_EQ(win->totalCashText->text, "1080");

  const size_t asked = ads->calls.size();
  win->WatchRewardedAdd();
  EXPECT_EQ(ads->calls.size(), asked) << "no second ad for a reward already doubled";
}

TEST_F(WinScreen, AClaimBeforeTheBarIsDoneStillAddsAllTheExperience) {
  StoreProfile(0, 8);
  MakeScreen();
  Figures(25);
  panel->SetActive(true);
  RunFor(3);  // mid-way through the first step
  // The claim must not wait for the bar: 8 + 25 = 33 points pay 10 and then 20, leaving level 2
  // with 3 points, all stored when the call returns.
  win->ClaimReward();
  EXPECT_EQ(StoredProfile(), std::make_pair(2, 3));
  // Long enough for any bar steps still running to finish, so experience added a second time would
  // show.
  RunFor(10);
  EXPECT_EQ(StoredProfile(), std::make_pair(2, 3)) << "and nothing twice";

  // The panel going away (the scene changing) settles the experience too.
  Fresh();
  StoreProfile(0, 0);
  MakeScreen();
  Figures(15);
  panel->SetActive(true);
  RunFor(1);
  // Deactivation ends the reveal after one second, so the experience has to be stored inside this
  // call. 15 points pay the 10 for level 1 and leave 5.
  panel->SetActive(false);
  EXPECT_EQ(StoredProfile(), std::make_pair(1, 5));
}

}  // namespace
}  // namespace redoubt::testing
