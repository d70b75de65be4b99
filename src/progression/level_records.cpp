// The world map's records: loading and saving their unlock and completion keys, their queries, and
// drawing a region.

#include <string>

#include "platform/engine/prefs.h"
#include "progression/level_handler.h"
#include "session/game_progress.h"

namespace redoubt {

// The switch has no default, so a value cast from an integer outside 0 to 2 drops through to the
// last return and reads "Easy".
std::string_view LevelHandler::DifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "Easy";
    case Difficulty::Medium:
      return "Medium";
    case Difficulty::Hard:
      return "Hard";
  }
  return "Easy";
}

// Region -----------------------------------------------------------------------------------------------

void LevelHandler::Region::Load(std::string_view prefix, bool isFirstRegionInFirstLocation) {
  // The scene's flag has to be read here, before the next line overwrites it. The default counts
  // only while the key is absent: a stored 0 locks even the very first region.
  const int unlockedByDefault = isFirstRegionInFirstLocation || isUnlocked ? 1 : 0;
  isUnlocked = PlayerPrefs::GetInt(GameProgress::UnlockedKey(prefix), unlockedByDefault) == 1;
  // A level whose key was never written, or holds anything but 1, loads as uncompleted.
  for (size_t v = 0; v < levels.size(); ++v)
    levels[v].isCompleted = PlayerPrefs::GetInt(GameProgress::LevelKey(prefix, static_cast<int>(v)), 0) == 1;
}

// Once this has run the unlock key exists, so the next Load no longer looks at the scene's flag.
// PlayerPrefs::Save is not called here.
void LevelHandler::Region::Save(std::string_view prefix) const {
  PlayerPrefs::SetInt(GameProgress::UnlockedKey(prefix), isUnlocked ? 1 : 0);
  for (size_t v = 0; v < levels.size(); ++v)
    PlayerPrefs::SetInt(GameProgress::LevelKey(prefix, static_cast<int>(v)), levels[v].isCompleted ? 1 : 0);
}

// Counts completions wherever they lie, gaps included: with levels 0 and 2 of three done it gives
// 2, while FirstUncompletedLevel gives 1.
int LevelHandler::Region::GetCompletedLevelCount() const {
  int count = 0;
  for (const Level& level : levels) count += level.isCompleted ? 1 : 0;
  return count;
}

// The -1 stands for a fully completed region and for one without levels alike, so test it before
// using it as an index.
int LevelHandler::Region::FirstUncompletedLevel() const {
  for (size_t v = 0; v < levels.size(); ++v)
    if (!levels[v].isCompleted) return static_cast<int>(v);
  return -1;
}

void LevelHandler::Region::UpdateUI(bool isSelected) const {
  const int completed = GetCompletedLevelCount();
  const int count = static_cast<int>(levels.size());
  if (Text* name = regionNameText.get()) name->text = regionName;
  if (Text* status = levelStatusText.get()) status->text = std::to_string(completed) + "/" + std::to_string(count);
  // With 3 of 10 levels done the fill is 0.3; the test on count keeps an empty region from
  // dividing by zero.
  if (Image* fill = levelProgressImage.get())
    fill->fillAmount = count > 0 ? static_cast<float>(completed) / static_cast<float>(count) : 0.0f;
  if (!isSelected) return;  // heads and label keep what the selected region showed
  for (size_t i = 0; i < difficultyHeads.size(); ++i)
    if (GameObject* head = difficultyHeads[i].get())
      head->SetActive(static_cast<int>(difficulty) >= static_cast<int>(i));
  if (Text* label = difficultyLabel.get()) label->text = std::string(DifficultyName(difficulty));
}

// Location ---------------------------------------------------------------------------------------------

void LevelHandler::Location::Load(std::string_view prefix) {
  // The whole prefix must match, so "Location01" or "Location10" does not get the default unlock.
  const bool first = prefix == "Location0";
  const int unlockedByDefault = first || isUnlocked ? 1 : 0;
  isUnlocked = PlayerPrefs::GetInt(GameProgress::UnlockedKey(prefix), unlockedByDefault) == 1;
  for (size_t r = 0; r < regions.size(); ++r)
    regions[r].Load(GameProgress::RegionKey(prefix, static_cast<int>(r)), first && r == 0);
}

void LevelHandler::Location::Save(std::string_view prefix) const {
  PlayerPrefs::SetInt(GameProgress::UnlockedKey(prefix), isUnlocked ? 1 : 0);
  for (size_t r = 0; r < regions.size(); ++r) regions[r].Save(GameProgress::RegionKey(prefix, static_cast<int>(r)));
}

// Locked regions count here and in LevelCount too: regions at 3/10 and 0/10 make 3 of 20.
int LevelHandler::Location::CompletedLevelCount() const {
  int count = 0;
  for (const Region& region : regions) count += region.GetCompletedLevelCount();
  return count;
}

int LevelHandler::Location::LevelCount() const {
  int count = 0;
  for (const Region& region : regions) count += static_cast<int>(region.levels.size());
  return count;
}

}  // namespace redoubt
