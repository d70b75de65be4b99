#pragma once
// The physics layers of the game's scenes and the masks every kit query uses.

#include <cstdint>

namespace redoubt::kit {

/// Layer numbers (0..31) as scenes set them on objects.
namespace LayerIndex {
inline constexpr int Geometry = 0;
inline constexpr int Cover = 8;
inline constexpr int Scope = 9;
inline constexpr int Character = 10;
inline constexpr int Zones = 11;
inline constexpr int Enemy = 12;
}  // namespace LayerIndex

/// Layer masks (bit L set for layer L), as the physics queries take them.
namespace Layers {
inline constexpr std::uint32_t Geometry = 1u << LayerIndex::Geometry;    ///< 1
inline constexpr std::uint32_t Cover = 1u << LayerIndex::Cover;          ///< 256
inline constexpr std::uint32_t Scope = 1u << LayerIndex::Scope;          ///< 512
inline constexpr std::uint32_t Character = 1u << LayerIndex::Character;  ///< 1024
inline constexpr std::uint32_t Zones = 1u << LayerIndex::Zones;          ///< 2048
inline constexpr std::uint32_t Enemy = 1u << LayerIndex::Enemy;          ///< 4096
/// What "static geometry" means in kit queries (trigger volumes are ignored as well).
inline constexpr std::uint32_t Static = Geometry | Cover;
/// What a bullet can strike: static geometry and characters' body colliders.
inline constexpr std::uint32_t Shootable = Geometry | Cover | Character | Enemy;
}  // namespace Layers

}  // namespace redoubt::kit
