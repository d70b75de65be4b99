#pragma once
// The colours the world view uses for the waypoint AI and the game's combat objects (enemy_drawers.cpp
// draws them): for drawers that want to match and tests that look for them (0xAARRGGBB).
//
//   spots        free: a green ring; reserved: an amber diamond, joined to the enemy holding it
//   routes       a patrol loop in its group's colour, waypoints as rings; a patrolling enemy's
//                next waypoint dashed
//   enemies      a ring by state (firing yellow with a shot line, reloading cyan, in cover violet),
//                a dashed line to where it walks, a grey cross when dead; a word for the state and
//                a health bar above
//   drums        an olive barrel lid (square, a yellow hazard ring) with its blast radius faint, no bar;
//                explosions and impacts from the pools

#include <cstdint>

namespace redoubt::EnemyViewColors {
inline constexpr uint32_t FreeSpot = 0xFF4CD07D;
inline constexpr uint32_t ReservedSpot = 0xFFFFB020;
inline constexpr uint32_t Firing = 0xFFFFE14D;
inline constexpr uint32_t Reloading = 0xFF4DD8FF;
inline constexpr uint32_t InCover = 0xFFB57CFF;
inline constexpr uint32_t Moving = 0xFFE8E8E8;
inline constexpr uint32_t Dead = 0xFF6E6E6E;
inline constexpr uint32_t HealthHigh = 0xFF5BD15B;
inline constexpr uint32_t HealthLow = 0xFFE8453C;
inline constexpr uint32_t Drum = 0xFF6F8F2E;
inline constexpr uint32_t DrumHazard = 0xFFFFD23A;
inline constexpr uint32_t Explosion = 0xFFFF7A1A;
inline constexpr uint32_t Impact = 0xFFFFF2B0;
inline constexpr uint32_t MuzzleFlash = 0xFFFFF7C2;
}  // namespace redoubt::EnemyViewColors
