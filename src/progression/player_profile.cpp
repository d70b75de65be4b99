/*
 * Keeps the player's level and points, turning added points into level-ups. Awake loads both
 * values before Start draws them, and AddPoints and ResetProgress each store first and redraw
 * afterwards. PointsToLeave is the one reader of the points table, and its 0 means that the level
 * cannot be left.
 */
#include "progression/player_profile.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<PlayerProfile> kPlayerProfile =
    Reflect<PlayerProfile>("PlayerProfile")
        .Field("levelText", &PlayerProfile::levelText)
        .Field("pointsFillImage", &PlayerProfile::pointsFillImage)
        .Field("currentPoints", &PlayerProfile::currentPoints)
        .Field("currentLevel", &PlayerProfile::currentLevel)
        .Field("maxLevel", &PlayerProfile::maxLevel)
        .Field("pointsPerLevel", &PlayerProfile::pointsPerLevel)
        .Method("LoadData", &PlayerProfile::LoadData)
        .Method("SaveData", &PlayerProfile::SaveData)
        .Method("AddPoints", &PlayerProfile::AddPoints)
        .Method("UpdateUI", &PlayerProfile::UpdateUI)
        .Method("ResetProgress", &PlayerProfile::ResetProgress);

void PlayerProfile::Awake() { LoadData(); }

void PlayerProfile::Start() { UpdateUI(); }

void PlayerProfile::LoadData() {
  currentLevel = PlayerPrefs::GetInt(kLevelKey, 0);
  currentPoints = PlayerPrefs::GetInt(kPointsKey, 0);
  // A negative maxLevel counts as 0 here, which keeps the clamp's bounds in order.
  const int32_t top = std::max(maxLevel, 0);
  if (currentLevel < 0 || currentLevel > top || currentPoints < 0) {
    Debug::LogWarning(PlayerPrefs::FilePath() + ": " + std::string(kLevelKey) + " " + std::to_string(currentLevel) +
                      ", " + std::string(kPointsKey) + " " + std::to_string(currentPoints) +
                      " are not a player level; using the nearest one.");
    currentLevel = std::clamp(currentLevel, 0, top);
    // Uses the level just corrected: with maxLevel 10, a stored level 12 with 30 points becomes
    // level 10 with 0, while level 3 with -5 points stays at 3 with 0.
    currentPoints = currentLevel >= top ? 0 : std::max(currentPoints, 0);
  }
}

void PlayerProfile::SaveData() const {
  PlayerPrefs::SetInt(kLevelKey, currentLevel);
  PlayerPrefs::SetInt(kPointsKey, currentPoints);
}

int32_t PlayerProfile::PointsToLeave(int32_t level) const {
  if (level < 0 || level >= static_cast<int32_t>(pointsPerLevel.size())) return 0;
  return std::max(pointsPerLevel[level], 0);
}

float PlayerProfile::Progress() const {
  // This test also guards the division, since it covers the levels for which PointsToLeave gives
  // 0.
  if (IsAtTopLevel()) return 1.0f;
  return static_cast<float>(currentPoints) / static_cast<float>(PointsToLeave(currentLevel));
}

void PlayerProfile::AddPoints(int32_t points) {
  if (currentLevel >= maxLevel) return;
  currentPoints += points;
  // One call can climb several levels. From level 0 with no points, adding 35 pays 10 and then 20,
  // and stops at level 2 with 5 of the 30 needed next.
  while (currentLevel < maxLevel) {
    const int32_t need = PointsToLeave(currentLevel);
    if (need <= 0 || currentPoints < need) break;  // no entry for the level: it cannot be left
    currentPoints -= need;
    currentLevel += 1;
    if (currentLevel >= maxLevel) {
      // The surplus is dropped at the top: level 9 with 95 points plus 10 pays 100 and ends at
      // level 10 with 0, not 5.
      currentPoints = 0;
      break;
    }
  }
  SaveData();
  UpdateUI();
}

void PlayerProfile::UpdateUI() const {
  Text* label = levelText.get();
  if (!label) return;
  label->text = "Lvl " + std::to_string(currentLevel);
  if (Image* fill = pointsFillImage.get()) fill->fillAmount = Progress();
}

void PlayerProfile::ResetProgress() {
  currentPoints = 0;
  currentLevel = 0;
  SaveData();
  UpdateUI();
}

}  // namespace redoubt
