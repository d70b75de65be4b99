#pragma once
// The colours of projectiles in the world view (projectile_drawers.cpp draws them), 0xAARRGGBB: a
// bullet is a bright dot with a short trail behind it, a rocket or homing missile a triangle along
// its flight with a longer, hotter trail; a missile's explosion a disc of its damage radius that
// fades with its particles.

#include <cstdint>

namespace redoubt::ProjectileViewColors {
inline constexpr uint32_t Bullet = 0xFFFFE680;
inline constexpr uint32_t BulletTrail = 0xFFFFC233;
inline constexpr uint32_t Missile = 0xFFFF5A1F;
inline constexpr uint32_t MissileTrail = 0xFFFF9A40;
inline constexpr uint32_t Explosion = 0xFFFF7A1A;
}  // namespace redoubt::ProjectileViewColors
