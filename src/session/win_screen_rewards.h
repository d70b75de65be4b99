#pragma once
// WinScreenRewards: what the level controller hands to the win screen when a level is completed.
//
// The win screen (`WinScreenManager`, built with the menus on top of the session) derives from this
// record and registers these fields under the same names; `GameManager::winscreen` reaches it
// through `InterfaceRef<WinScreenRewards>`. The defaults are the win screen's construction defaults:
// a scene may start them elsewhere (a `chestReward` of 0 shows the chest row only after an opening).

#include <cstdint>

namespace redoubt {

class WinScreenRewards {
 public:
  /// Experience of the level (`LevelManager::XpPoints`), points.
  int32_t earnedXP = 0;
  /// Enemies counted in the level (`LevelManager::TotalKills`).
  int32_t killCount = 100;
  /// Cash for the kills: `KillReward` × `TotalKills`.
  int32_t killReward = 100;
  /// Cash for the completion (`WinReward`).
  int32_t winReward = 200;
  /// Cash of the special box; written only when the box was opened in the level.
  int32_t chestReward = 200;
  /// Gold for head kills: 50 per head kill.
  int32_t headshotReward = 5;
  /// Head kills of the level.
  int32_t headshotCount = 5;

 protected:
  ~WinScreenRewards() = default;
};

}  // namespace redoubt
