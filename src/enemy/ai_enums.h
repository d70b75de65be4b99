#pragma once
// The enumerations shared by the waypoint AI: the brain's states, the locomotion controller's move
// states, the animation states it shows and the enemy weapon kinds. In these types "player" names
// the enemy being driven, not the human player. Each is registered by name for scenes, templates
// and by-name calls (see ai_enums.cpp); the numbers are part of the stored form.

#include <cstdint>

namespace redoubt {

/// What the brain is doing with its weapon.
enum class AIStates : int32_t { Firing = 0, Reloading = 1, FiringIdle = 2, Died = 3 };

/// What the locomotion controller does at (or on the way to) its spot.
enum class playerMoveState : int32_t { Move = 0, Idle = 1, Crouched = 2, StayIdle = 3, LowCover = 4 };

/// Animation states of a waypoint-AI enemy; the directional ones double as animator bool names.
enum class AnimationStates : int32_t {
  Idle = 0,
  Crouching = 1,
  Cover = 2,
  Sprint = 3,
  Firing = 4,
  FiringIdle = 5,
  WalkForward = 6,
  Reload = 7,
  StrafeLeft = 8,
  StrafeRight = 9,
  MoveForward = 10,
  MoveBackward = 11,
  OnLocomotion = 12,
  Died = 13,
  LowCover = 14,
};

/// The enemy's weapon; its name is also an animator bool ("Rifle", "Pistol", "Sniper", "ShotGun").
enum class WeaponType : int32_t { Rifle = 0, Pistol = 1, Sniper = 2, ShotGun = 3 };

/// The registered name of a value ("MoveForward", "ShotGun"); "" for a value outside the enumeration.
const char* NameOf(AnimationStates value);
const char* NameOf(WeaponType value);

}  // namespace redoubt
