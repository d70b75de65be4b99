// The menu's rate prompt: asked when the menu comes back from a level with a listed number of
// completed levels, once per count, never without the ad controller.

#include "monetisation/ad_controller.h"
#include "platform/engine/prefs.h"
#include "progression/level_rate_prompt.h"
#include "progression_fixture.h"

namespace redoubt::testing {
namespace {

class RatePrompt : public ProgressionTest {
 protected:
  // The menu as it starts: the map's catalogue, the prompt, and (optionally) the shell's controller.
  LevelRatePrompt* StartMenu(bool withController = true) {
    if (withController) {
      GameObject* shell = GameObject::Create("Shell");
      shell->SetActive(false);
      shell->AddComponent<AdController>();
      shell->SetActive(true);
      prompts = 0;
      AdController::reviewDialogMethod.Add([this] { ++prompts; });
    }
    GameObject* menu = GameObject::Create("Menu");
    menu->SetActive(false);
    auto* map = menu->AddComponent<LevelHandler>();
    map->locations = ShippedCatalogue();
    auto* prompt = menu->AddComponent<LevelRatePrompt>();
    prompt->levelHandler = map;
    menu->SetActive(true);
    Frames(1);
    return prompt;
  }
  int prompts = 0;
};

TEST_F(RatePrompt, AsksBackFromALevelAtTheListedCountsOnce) {
  const struct {
    const char* what;
    int completed;        // levels of the Dunes completed, first ones first
    bool fromLevel;       // the menu opens on the level selection
    int askedBefore;      // "RatePromptLevels" already stored
    bool asks;
  } cases[] = {
      {"the second level", 2, true, 0, true},
      {"the fifth level", 5, true, 2, true},
      {"the third level", 3, true, 2, false},
      {"the second level again", 2, true, 2, false},
      {"the first level", 1, true, 0, false},
      {"two levels, but the menu opened on its main screen", 2, false, 0, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (int v = 0; v < c.completed; ++v) Complete(0, 0, v);
    if (c.askedBefore) PlayerPrefs::SetInt(LevelRatePrompt::kPromptedKey, c.askedBefore);
    GameProgress::isSpecialScreen = c.fromLevel;
    StartMenu();
    EXPECT_EQ(prompts, c.asks ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelRatePrompt::kPromptedKey, 0), c.asks ? c.completed : c.askedBefore);
  }
}

TEST_F(RatePrompt, CountsEveryLocationsCompletedLevels) {
  Complete(0, 0, 0);
  Complete(0, 1, 3);
  Complete(1, 0, 4);
  EXPECT_EQ(StartMenu(false)->CompletedLevels(), 3);
}

// Without the shell nobody could ask: the count is not spent, so the next visit with the shell asks.
TEST_F(RatePrompt, WithoutTheAdControllerTheCountStaysDue) {
  Complete(0, 0, 0);
  Complete(0, 0, 1);
  GameProgress::isSpecialScreen = true;
  LevelRatePrompt* prompt = StartMenu(false);
  EXPECT_FALSE(prompt->PromptIfDue());
  EXPECT_EQ(PlayerPrefs::GetInt(LevelRatePrompt::kPromptedKey, 0), 0);
}

// The controller asks only while the player has not rated ("RATE_KEY" 1).
TEST_F(RatePrompt, ARatedGameIsNotAskedAgain) {
  Complete(0, 0, 0);
  Complete(0, 0, 1);
  PlayerPrefs::SetInt("RATE_KEY", 0);
  GameProgress::isSpecialScreen = true;
  StartMenu();
  EXPECT_EQ(prompts, 0);
}

}  // namespace
}  // namespace redoubt::testing
