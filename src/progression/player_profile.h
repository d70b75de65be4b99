#pragma once
// PlayerProfile: the player's experience level and the points collected towards the next one.
//
// Entry i of `pointsPerLevel` is what it takes to go from level i to level i + 1 (10, 20, … 100 by
// default). Points added at the top level (`maxLevel`) are not kept; reaching it sets the points
// to 0. Stored keys (int, default 0): "PlayerLevel", "PlayerPoints"; every change writes both
// (without flushing the store).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/io/ui.h"

namespace redoubt {

class PlayerProfile : public Component {
 public:
  static constexpr std::string_view kLevelKey = "PlayerLevel";
  static constexpr std::string_view kPointsKey = "PlayerPoints";

  /// "Lvl N"; may be absent, and then the profile draws nothing.
  Ref<Text> levelText;
  Ref<Image> pointsFillImage;
  int32_t currentPoints = 0;
  int32_t currentLevel = 0;
  int32_t maxLevel = 10;
  std::vector<int32_t> pointsPerLevel{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

  /// Reads both keys. A stored level outside 0 … maxLevel or negative points (a damaged store) are
  /// brought into range with a warning.
  void LoadData();
  void SaveData() const;
  /// Adds points and takes every level-up they pay for; nothing at the top level.
  void AddPoints(int32_t points);
  void UpdateUI() const;
  void ResetProgress();

  /// Points needed to leave `level`, or 0 when the table has no (positive) entry for it.
  int32_t PointsToLeave(int32_t level) const;
  /// At `maxLevel`, or at a level the table gives no way out of.
  bool IsAtTopLevel() const { return currentLevel >= maxLevel || PointsToLeave(currentLevel) <= 0; }
  /// currentPoints / points needed, 1 at the top level.
  float Progress() const;

  void Awake() override;
  void Start() override;
};

}  // namespace redoubt
