#pragma once
// The colours of kit characters' state in the world view (kit_drawers.cpp draws them), 0xAARRGGBB.
// Over the engine's disc of a character with a CharacterMotor: a ring by what it does (firing
// yellow, reloading cyan, in cover violet), an aim line to its aim target (bright while firing), a
// grey cross when dead; the states in words and its kit health bar above.

#include <cstdint>

namespace redoubt {
class GameObject;
namespace render {
class WorldPainter;
}
namespace kit {
/// Whether a character's words go under its disc instead of above it in this picture: when an
/// actor registered before it stands so close on the picture that their words would overlap (two
/// soldiers behind one cover). The motor's words and the graph AI's action name both follow it.
bool LabelsGoBelow(const render::WorldPainter& p, const GameObject* self);
/// The offsets, in pixels up the picture, of a character's state words and of its action name.
inline constexpr float kWordsAbove = 31.0f, kWordsBelow = -30.0f;
inline constexpr float kActionAbove = 44.0f, kActionBelow = -43.0f;
}  // namespace kit
}  // namespace redoubt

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
