/*
 * Counts the completed levels over the map's catalogue and asks for a rating when that count is
 * listed and higher than the stored one. Start runs the check only when the menu opens on the
 * level selection. The count is written and flushed before the ad controller is called, so a
 * restart does not ask at it again.
 */
#include "progression/level_rate_prompt.h"

#include <algorithm>

#include "monetisation/ad_controller.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "progression/level_handler.h"
#include "session/game_progress.h"

namespace redoubt {

static const TypeRegistration<LevelRatePrompt> kLevelRatePrompt =
    Reflect<LevelRatePrompt>("LevelRatePrompt")
        .Field("afterCompletedLevels", &LevelRatePrompt::afterCompletedLevels)
        .Field("levelHandler", &LevelRatePrompt::levelHandler)
        .Method("PromptIfDue", &LevelRatePrompt::PromptIfDue);

void LevelRatePrompt::Start() {
  if (GameProgress::isSpecialScreen) PromptIfDue();
}

int LevelRatePrompt::CompletedLevels() const {
  const LevelHandler* map = levelHandler.get();
  // Without a map the count is 0, which the default list does not hold, so nothing is asked.
  if (!map) return 0;
  int completed = 0;
  for (size_t l = 0; l < map->locations.size(); ++l)
    for (size_t r = 0; r < map->locations[l].regions.size(); ++r)
      for (size_t v = 0; v < map->locations[l].regions[r].levels.size(); ++v)
        if (GameProgress::IsLevelCompleted(static_cast<int>(l), static_cast<int>(r), static_cast<int>(v))) ++completed;
  return completed;
}

bool LevelRatePrompt::PromptIfDue() {
  const int completed = CompletedLevels();
  const bool listed =
      std::find(afterCompletedLevels.begin(), afterCompletedLevels.end(), completed) != afterCompletedLevels.end();
  // With 2 stored, a count of 5 asks and 3 does not; with 5 stored, a count of 2 stays silent.
  if (!listed || completed <= PlayerPrefs::GetInt(kPromptedKey, 0)) return false;
  AdController* ads = AdController::instance.get();
  if (!ads) return false;  // without the shell nobody could ask: the count stays due
  PlayerPrefs::SetInt(kPromptedKey, completed);
  PlayerPrefs::Save();
  ads->PromptRateMenu(0);
  return true;
}

}  // namespace redoubt
