// The world map: what a fresh install sees, the unlock rule, the choice of the level to play, the
// location buttons, scrolling, and Play.

#include <gtest/gtest.h>

#include <array>

#include "progression/menu_manager.h"
#include "progression_fixture.h"

namespace redoubt::testing {
namespace {

using Map = ProgressionTest;

// Exercises the world map from stored progress to the loaded scene. A test first writes
// completions, unlock keys and indices, then builds the map with MakeMap and lets Wake read them,
// so anything stored later is seen only by the calls that follow. Results are checked both on the
// map and in GameProgress, since the session plays from the stored indices. Locations 0 and 1 are
// Desert (Dunes, Canyon) and Snow (Peaks).
struct Stored {
  int location, region, level;
};
// Gives an empty name when no scene is active, so tests can compare the name before and after
// without a null check.
std::string ActiveScene() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : std::string();
}

// Reads GameProgress and not the map, so a choice the map made but did not store shows up as a
// difference.
Stored StoredIndices() {
  return {GameProgress::CurrentLocationIndex(), GameProgress::CurrentRegionIndex(), GameProgress::CurrentLevelIndex()};
}

TEST_F(Map, AFreshInstallOpensOnTheFirstLevelWithOnlyTheFirstLocationAndRegionUnlocked) {
  auto catalogue = ShippedCatalogue();
  catalogue[0].isUnlocked = false;  // the first location and region are unlocked whatever the scene says
  catalogue[0].regions[0].isUnlocked = false;
  MakeMap(catalogue);
  Wake();
  Frames(2);

  EXPECT_TRUE(map->locations[0].isUnlocked);
  EXPECT_TRUE(map->locations[0].regions[0].isUnlocked);
  EXPECT_FALSE(map->locations[0].regions[1].isUnlocked);
  EXPECT_FALSE(map->locations[1].isUnlocked);
  EXPECT_EQ(map->currentRegion(), &map->locations[0].regions[0]);
  EXPECT_EQ(map->currentLevelIndex, 0);
  EXPECT_EQ(map->SceneToPlay(), "Desert_1");
  const Stored s = StoredIndices();
  EXPECT_EQ(s.location, 0);
  EXPECT_EQ(s.region, 0);
  EXPECT_EQ(s.level, 0);
  EXPECT_TRUE(map->locationPanels[0]->activeSelf());
  EXPECT_FALSE(map->locationPanels[1]->activeSelf());
  EXPECT_FALSE(PlayerPrefs::IsDirty()) << "the choice is flushed";
}

// A stored unlock value wins over the scene's flag, and the flag counts only while no value is
// stored. Canyon has no key and keeps its flag; Snow's key is 0, so it is locked despite the flag.
TEST_F(Map, ASceneFlagUnlocksARegionOnAFreshInstallAndAStoredZeroLocksItAgain) {
  auto catalogue = ShippedCatalogue();
  catalogue[0].regions[1].isUnlocked = true;
  catalogue[1].isUnlocked = true;
  PlayerPrefs::SetInt("Location1_unlocked", 0);
  MakeMap(catalogue);
  Wake();
  EXPECT_TRUE(map->locations[0].regions[1].isUnlocked);
  EXPECT_FALSE(map->locations[1].isUnlocked);
}

// The unlock rule and the level it leaves chosen, from stored completions.
struct UnlockCase {
  const char* what;
  std::vector<std::pair<int, int>> completedRegions;  // (location, region) fully completed
  // Single completed levels as (location, region, level), added to the whole regions above.
  std::vector<std::array<int, 3>> completedLevels;
  int storedLevel;  // "CurrentLevelIndex" as the session left it
  bool canyonUnlocked, snowUnlocked, peaksUnlocked;
  // The indices expected in storage once the map has woken, which may differ from the ones it
  // started with.
  Stored chosen;
  const char* scene;
};

// A region opens once the one before it has five completed levels; four of five are not enough. In
// a five-level region a stored level of 5 is one past the end, so the map must choose afresh.
// Dunes and Canyon both use Desert scenes, so "Desert_1" alone does not tell them apart and the
// region index is needed too.
const UnlockCase kUnlockCases[] = {
    {"nothing completed", {}, {}, 0, false, false, false, {0, 0, 0}, "Desert_1"},
    {"four of five: the next region stays locked",
     {},
     {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}},
     4,
     false,
     false,
     false,
     {0, 0, 4},
     "Desert_5"},
    {"the last level of Dunes done: Canyon opens and its first level is chosen",
     {{0, 0}},
     {},
     5,
     true,
     false,
     false,
     {0, 1, 0},
     "Desert_1"},
    {"halfway through Canyon", {{0, 0}}, {{0, 1, 0}, {0, 1, 1}}, 2, true, false, false, {0, 1, 2}, "Desert_3"},
    {"the whole desert done: Snow and Peaks open, Snow is selected",
     {{0, 0}, {0, 1}},
     {},
     5,
     true,
     true,
     true,
     {1, 0, 0},
     "Snow_1"},
    {"a gap in Dunes is played first; four of five keep Canyon locked",
     {{0, 1}},
     {{0, 0, 0}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}},
     5,
     false,
     false,
     false,
     {0, 0, 1},
     "Desert_2"},
};

TEST_F(Map, UnlocksAndChoosesTheLevelFromStoredCompletions) {
  for (const UnlockCase& c : kUnlockCases) {
    SCOPED_TRACE(c.what);
    // The rows share one test body, so progress and map are reset before each. Without it,
    // completions of one row would unlock regions in the next.
    Fresh();
    for (auto [l, r] : c.completedRegions) CompleteRegion(l, r);
    for (auto [l, r, v] : c.completedLevels) Complete(l, r, v);
    GameProgress::SetCurrentLevelIndex(c.storedLevel);
    MakeMap();
    Wake();
    Frames(2);
    EXPECT_EQ(map->locations[0].regions[1].isUnlocked, c.canyonUnlocked);
    EXPECT_EQ(map->locations[1].isUnlocked, c.snowUnlocked);
    EXPECT_EQ(map->locations[1].regions[0].isUnlocked, c.peaksUnlocked);
    const Stored s = StoredIndices();
    EXPECT_EQ(s.location, c.chosen.location);
    EXPECT_EQ(s.region, c.chosen.region);
    EXPECT_EQ(s.level, c.chosen.level);
    EXPECT_EQ(map->currentLevelIndex, c.chosen.level);
    EXPECT_EQ(map->SceneToPlay(), c.scene);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
  }
}

// Shows that the unlock rule counts levels and is not a share: five of ten open Canyon, while four
// of five in the table do not. Here the stored 5 is a real level, the sixth, so the selection
// stays in Dunes.
TEST_F(Map, FiveOfTenCompletedOpensTheNextRegionButTheFirstUncompletedLevelStaysChosen) {
  auto catalogue = ShippedCatalogue();
  catalogue[0].regions[0].levels.resize(10);
  for (int v = 0; v < 5; ++v) Complete(0, 0, v);
  GameProgress::SetCurrentLevelIndex(5);
  MakeMap(catalogue);
  Wake();
  Frames(2);
  EXPECT_TRUE(map->locations[0].regions[1].isUnlocked);
  EXPECT_EQ(map->currentRegion(), &map->locations[0].regions[0]);
  EXPECT_EQ(map->currentLevelIndex, 5);
  EXPECT_EQ(GameProgress::CurrentRegionIndex(), 0);
}

// Completing Dunes opens Canyon but not Oasis behind it, because each step needs completions in
// the region just before. An unlock worked out on waking stays in memory, unlike the one
// CompleteLevel saves.
TEST_F(Map, UnlocksGoOneRegionAtATimeAndAreNotStored) {
  auto catalogue = ShippedCatalogue();
  catalogue[0].regions.push_back(MakeRegion("Oasis"));
  CompleteRegion(0, 0);
  MakeMap(catalogue);
  Wake();
  Frames(2);
  EXPECT_TRUE(map->locations[0].regions[1].isUnlocked);
  EXPECT_FALSE(map->locations[0].regions[2].isUnlocked) << "Canyon has no completed level";
  EXPECT_FALSE(PlayerPrefs::HasKey("Location0_region_1_unlocked"));
}

// With nothing left to complete in Desert, the map stays there and takes its last region, Canyon.
// playLastIfCompleted then picks index 4, the last of five levels, or else any of them.
TEST_F(Map, AFullyCompletedLocationPlaysItsLastLevelOrARandomOneOfItsLastRegion) {
  for (bool playLast : {true, false}) {
    SCOPED_TRACE(playLast ? "last" : "random");
    Fresh();
    for (int r = 0; r < 2; ++r) CompleteRegion(0, r);
    CompleteRegion(1, 0);
    PlayerPrefs::SetInt("Location1_unlocked", 1);
    MakeMap();
    map->playLastIfCompleted = playLast;
    Wake();
    Frames(2);
    EXPECT_EQ(GameProgress::CurrentRegionIndex(), 1);
    EXPECT_EQ(map->currentRegion(), &map->locations[0].regions[1]);
    if (playLast) {
      EXPECT_EQ(map->currentLevelIndex, 4);
    } else {
      EXPECT_GE(map->currentLevelIndex, 0);
      EXPECT_LT(map->currentLevelIndex, 5);
    }
    // The stored level must match the shown one, or a random pick would differ between the map and
    // the session that plays it.
    EXPECT_EQ(GameProgress::CurrentLevelIndex(), map->currentLevelIndex);
  }
}

// Covers a locked entry, a negative index and indices past the end, for locations and regions
// alike. Each call must leave both the selection and the stored indices alone.
TEST_F(Map, SelectingALockedOrMissingLocationOrRegionChangesNothing) {
  MakeMap();
  Wake();
  Frames(2);
  map->SelectLocation(1);  // locked
  map->SelectLocation(-1);
  map->SelectLocation(7);
  map->SelectRegion(1);  // locked
  map->SelectRegion(5);
  EXPECT_EQ(map->currentLocationIndex, 0);
  EXPECT_EQ(map->currentRegion(), &map->locations[0].regions[0]);
  const Stored s = StoredIndices();
  EXPECT_EQ(s.location, 0);
  EXPECT_EQ(s.region, 0);
}

TEST_F(Map, SelectingARegionKeepsTheStoredLevelUnlessTheRegionHasNoSuchLevel) {
  // Dunes is complete and Canyon has its first level done, so waking moves the selection to
  // Canyon, level 1.
  CompleteRegion(0, 0);
  Complete(0, 1, 0);
  GameProgress::SetCurrentLevelIndex(5);
  auto catalogue = ShippedCatalogue();
  catalogue[0].regions[1].isUnlocked = true;
  MakeMap(catalogue);
  Wake();
  Frames(2);
  ASSERT_EQ(map->currentLevelIndex, 1) << "Canyon's first uncompleted level";

  map->SelectRegion(0);
  EXPECT_EQ(GameProgress::CurrentRegionIndex(), 0);
  EXPECT_EQ(map->currentLevelIndex, 1) << "the stored index is a level of Dunes too";

  GameProgress::SetCurrentLevelIndex(5);  // as the session leaves it after Dunes' last level
  // Index 5 does not exist in a region of five levels, so the choice falls back to Canyon's first
  // uncompleted level, 1, and that is stored.
  map->SelectRegion(1);
  EXPECT_EQ(map->currentLevelIndex, 1);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1);
}

TEST_F(Map, AStoredLocationOutOfRangeLeavesNoSelectionAndPlayDoesNothing) {
  GameProgress::SetCurrentLocationIndex(5);
  MakeMap();
  Wake();
  Frames(2);
  EXPECT_EQ(map->currentLoc(), nullptr);
  EXPECT_EQ(map->currentRegion(), nullptr);
  map->Play();
  const std::string before = ActiveScene();
  // Four seconds outlast the three-second delay before a level loads, so a load started by mistake
  // would show.
  RunFor(4);
  EXPECT_EQ(ActiveScene(), before);
}

// Each call completes a level and steps the choice on, from 0 up to 4, where it stops. The fifth
// completion reaches the unlock count, so Canyon opens at once without building the map again.
TEST_F(Map, CompletingALevelStoresItStepsOnAndUnlocks) {
  MakeMap();
  Wake();
  Frames(2);
  for (int v = 0; v < 5; ++v) map->CompleteLevel(v);
  EXPECT_TRUE(GameProgress::IsLevelCompleted(0, 0, 4));
  EXPECT_EQ(map->currentLevelIndex, 4) << "never past the region's last level";
  EXPECT_TRUE(map->locations[0].regions[1].isUnlocked);
  EXPECT_EQ(PlayerPrefs::GetInt("Location0_region_1_unlocked", 0), 1) << "saved with the progress";
  map->CompleteLevel(9);  // no such level
  EXPECT_EQ(map->currentLevelIndex, 4);
}

TEST_F(Map, RegionsShowTheirCountsAndTheSelectedOneItsDifficulty) {
  auto catalogue = ShippedCatalogue();
  catalogue[0].regions[0].levels.resize(10);
  catalogue[0].regions[0].difficulty = LevelHandler::Difficulty::Medium;
  // The reference points into the local catalogue, so the labels and images must be set through it
  // before MakeMap receives the catalogue. Adding regions after this line could leave it dangling.
  LevelHandler::Region& dunes = catalogue[0].regions[0];
  dunes.levelStatusText = Label("Status");
  dunes.regionNameText = Label("Name");
  dunes.difficultyLabel = Label("Difficulty");
  dunes.levelProgressImage = Ui("Fill")->AddComponent<Image>();
  for (int i = 0; i < 3; ++i) dunes.difficultyHeads.emplace_back(Ui("Head" + std::to_string(i)));
  for (int v = 0; v < 3; ++v) Complete(0, 0, v);
  MakeMap(catalogue);
  Wake();

  const LevelHandler::Region& shown = map->locations[0].regions[0];
  EXPECT_EQ(shown.regionNameText->text, "Dunes");
  EXPECT_EQ(shown.levelStatusText->text, "3/10");
  EXPECT_FLOAT_EQ(shown.levelProgressImage->fillAmount, 0.3f);
  EXPECT_EQ(shown.difficultyLabel->text, "Medium");
  // Medium lights two of the three heads. They are shown only for the selected region, which Dunes
  // is by default.
  EXPECT_TRUE(shown.difficultyHeads[0]->activeSelf());
  EXPECT_TRUE(shown.difficultyHeads[1]->activeSelf());
  EXPECT_FALSE(shown.difficultyHeads[2]->activeSelf());

  // With no levels the fill would be 0 divided by 0, so an empty region has to show 0 instead.
  LevelHandler::Region empty = MakeRegion("Empty", 0);
  empty.levelProgressImage = Ui("EmptyFill")->AddComponent<Image>();
  empty.UpdateUI(false);
  EXPECT_FLOAT_EQ(empty.levelProgressImage->fillAmount, 0.0f);
}

// 1 of 8 is 12.5 and goes down to 12, while 27 of 200 is 13.5 and goes up to 14; plain half-up
// rounding would give 13 for the first. No levels at all count as 0 percent.
TEST_F(Map, ProgressPercentRoundsHalvesToEven) {
  const struct {
    int completed, all, percent;
  } cases[] = {{0, 0, 0}, {1, 8, 12}, {27, 200, 14}, {1, 3, 33}, {2, 3, 67}, {3, 8, 38}, {5, 10, 50}, {10, 10, 100}};
  for (auto c : cases) {
    LevelHandler::Location location;
    location.regions = {MakeRegion("R", c.all)};
    for (int v = 0; v < c.completed; ++v) location.regions[0].levels[v].isCompleted = true;
    EXPECT_EQ(LocationButton::ProgressPercent(location), c.percent) << c.completed << " of " << c.all;
  }
}

TEST_F(Map, LocationButtonsShowNameProgressAndStatePicture) {
  CompleteRegion(0, 0);
  CompleteRegion(0, 1);
  PlayerPrefs::SetInt("Location1_unlocked", 1);
  PlayerPrefs::SetInt("Location1_region_0_unlocked", 1);
  GameProgress::SetCurrentLocationIndex(0);
  MakeMap();
  Wake();

  LocationButton* desert = map->locationButtons[0].get();
  LocationButton* snow = map->locationButtons[1].get();
  EXPECT_EQ(desert->buttonImage->sprite->name, "selected") << "a completed location that is selected";
  EXPECT_EQ(desert->progressText->text, "100%");
  EXPECT_EQ(snow->buttonImage->sprite->name, "unlocked");
  EXPECT_EQ(snow->nameText->text, "Snow");
  EXPECT_EQ(snow->progressText->text, "0%");

  // Being selected outranks being completed in the choice of picture, so Desert shows its
  // completed state only once the selection moves to Snow.
  map->SelectLocation(1);
  EXPECT_EQ(desert->buttonImage->sprite->name, "completed");
  EXPECT_EQ(snow->buttonImage->sprite->name, "selected");

  LevelHandler::Location locked;
  locked.locationName = "Jungle";
  // A locked location hides its name behind a number counted from one, so index 2 reads "Location
  // 3 Locked" and not "Jungle".
  snow->locationIndex = 2;
  snow->UpdateUI(locked, false);
  EXPECT_EQ(snow->nameText->text, "Location 3 Locked");
  EXPECT_EQ(snow->buttonImage->sprite->name, "lock");
  EXPECT_FALSE(snow->progressText->gameObject()->activeSelf());
}

TEST_F(Map, ScrollingSnapsToTheNearestUnlockedLocationAndIgnoresALockedOne) {
  PlayerPrefs::SetInt("Location1_unlocked", 1);
  auto catalogue = ShippedCatalogue();
  LevelHandler::Location jungle;
  jungle.locationName = "Jungle";
  jungle.regions = {MakeRegion("Vines")};
  catalogue.push_back(jungle);
  MakeMap(catalogue);
  Wake();
  RunFor(1);
  RectTransform* content = scroll->content.get();
  // Button 0 sits at 200 in the content, the viewport's middle at 200: nothing to move.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);

  // Dragged so that Snow's button (500) is nearest the middle: Snow is selected and centred.
  content->SetAnchoredPosition({-280, 0});
  // A button's place in the viewport is its place in the content plus the offset. Snow is at 500 -
  // 280 = 220, 20 from the middle, and Desert at -80, so Snow wins. Centring it takes 200 - 500 =
  // -300.
  map->OnEndDrag();
  RunFor(1);
  EXPECT_EQ(map->currentLocationIndex, 1);
  EXPECT_NEAR(content->anchoredPosition().x, -300.0f, 0.01f);

  // Dragged to the locked Jungle (800): the selection stays, the view stays where it was left.
  content->SetAnchoredPosition({-590, 0});
  // Jungle is at 800 - 590 = 210, nearest the middle, but locked. A snap to it would end at -600,
  // and one back to Snow at -300, so -590 shows that neither happened.
  map->OnEndDrag();
  RunFor(1);
  EXPECT_EQ(map->currentLocationIndex, 1);
  EXPECT_NEAR(content->anchoredPosition().x, -590.0f, 0.01f);

  // Snapping never shows past the content's right end.
  map->SnapToButton(map->locationButtons[2].get());
  RunFor(1);
  // The viewport is 400 wide, so 400 less the content's width is the offset at which the content's
  // right edge meets the viewport's.
  EXPECT_NEAR(content->anchoredPosition().x, 400.0f - content->rect().width, 0.01f);
}

TEST_F(Map, PlayShowsTheLoadingScreenAndLoadsTheChosenLevelThreeSecondsLater) {
  WriteContent("scenes/Desert_3.json", R"({"objects": [{"name": "Desert_3_root"}]})");
  GameObject* menuObject = GameObject::Create("Menu");
  GameObject* loading = Ui("LOADING");
  loading->SetActive(false);
  menuObject->SetActive(false);
  MenuManager* menu = menuObject->AddComponent<MenuManager>();
  menu->Loading = loading;
  menuObject->SetActive(true);
  // Two completed levels leave index 2 as the first uncompleted one, which is why the scene
  // written above is Desert_3.
  Complete(0, 0, 0);
  Complete(0, 0, 1);
  MakeMap();
  Wake();
  Frames(2);

  map->Play();
  map->Play();  // a second tap while it loads
  EXPECT_TRUE(loading->activeSelf());
  const std::string before = ActiveScene();
  // 2.9 s stops just short of the delay and the next 0.5 s carries past it, to 3.4 s in all. The
  // second tap must neither restart the wait nor bring the load forward.
  RunFor(2.9f);
  EXPECT_EQ(ActiveScene(), before);
  RunFor(0.5f);
  EXPECT_EQ(ActiveScene(), "Desert_3");
}

TEST_F(Map, PlayOfALevelWithoutASceneSaysSoAndTakesTheLoadingScreenAway) {
  GameObject* menuObject = GameObject::Create("Menu");
  GameObject* loading = Ui("LOADING");
  MenuManager* menu = menuObject->AddComponent<MenuManager>();
  menu->Loading = loading;
  loading->SetActive(false);
  // The capture has to exist before Play, since the message appears only when the delayed load is
  // tried.
  LogCapture log;
  MakeMap();
  Wake();
  Frames(2);
  const std::string before = ActiveScene();
  map->Play();
  RunFor(3.5f);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(ActiveScene(), before);
  bool named = false;
  // Other lines may be logged too, so any one of them may carry the message, but it must name the
  // scene.
  for (auto& line : log.lines()) named |= line.text.find("'Desert_1' does not exist") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace redoubt::testing
