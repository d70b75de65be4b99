#pragma once
// The colours of kit characters' state in the world view (kit_drawers.cpp draws them), 0xAARRGGBB.
// Over the engine's disc of a character with a CharacterMotor: a ring by what it does (firing
// yellow, reloading cyan, in cover violet), an aim line to its aim target (bright while firing), a
// grey cross when dead; the states in words and its kit health bar above.

#include <cstdint>

namespace redoubt::kit::KitViewColors {
inline constexpr uint32_t Firing = 0xFFFFE14D;
inline constexpr uint32_t Aiming = 0xFFFFFFFF;
inline constexpr uint32_t Reloading = 0xFF4DD8FF;
inline constexpr uint32_t InCover = 0xFFB57CFF;
inline constexpr uint32_t Dead = 0xFF6E6E6E;
inline constexpr uint32_t HealthHigh = 0xFF5BD15B;
inline constexpr uint32_t HealthLow = 0xFFE8453C;
inline constexpr uint32_t Words = 0xFFE8E8E8;
}  // namespace redoubt::kit::KitViewColors
