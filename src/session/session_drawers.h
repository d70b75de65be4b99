#pragma once
// The session in the world view (session_drawers.cpp draws it), for whoever watches a recording or
// the window:
//
//   caption   in the picture's upper-left corner, over the touch pad's empty half, away from the
//             HUD buttons at the bottom right — while a level of the catalogue is live:
//               "Desert_1 · Dunes level 1"            (the scene · the region and level number;
//                                                      "· complete" or "· failed" once it ended,
//                                                      "· special box" while the box's offer ends it)
//               "wave 2 of 3 · 1 enemy left · 3 kills"  ("wave 1 of 3 · cleared · 2 kills" until
//                                                      the next comes out)
//               "health 150 / 200" and a bar           (the player's kit health)
//   dummies   the world-space bar of a target dummy (`HealtbarTut`), as full as its fill picture,
//             above the bar's object while it is shown
//
// The kills are the enemies of the started waves that are no longer alive: `TotalKills` counts
// every enemy of the waves begun so far, `aliveEnemyCount` those of the current wave still up.

#include <cstdint>
#include <string>

namespace redoubt {

class GameManager;
class LevelManager;

namespace SessionViewColors {
inline constexpr uint32_t Title = 0xFFF2F2F2;   ///< the level line (0xAARRGGBB)
inline constexpr uint32_t Wave = 0xFFFFD27A;    ///< the wave line
inline constexpr uint32_t Health = 0xFF9FE29F;  ///< the health line
inline constexpr uint32_t Dummy = 0xFFFF8A3D;   ///< a dummy's bar when its fill picture has no colour of its own
}  // namespace SessionViewColors

/// The caption's lines as drawn (empty strings when there is no live level): for tests and the
/// drawer.
struct SessionCaption {
  std::string level;   ///< "Desert_1 · Dunes level 1"
  std::string wave;    ///< "wave 2 of 3 · 1 enemy left · 3 kills"
  std::string health;  ///< "health 150 / 200"; empty without a player's kit health
  float healthFraction = -1;  ///< 0 … 1, or −1 without one
  /// Reads the session as it is now.
  static SessionCaption Read();
};

}  // namespace redoubt
