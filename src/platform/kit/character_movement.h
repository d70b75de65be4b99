#pragma once
// The movement record: what the player's input, the game's actors and the AI movement hand the
// character motor each frame, and the small enumerations the behaviour graphs store as numbers.

#include <cstdint>

#include "platform/engine/math.h"

namespace redoubt::kit {

/// Movement magnitudes of the three gaits. The motor moves at magnitude x its base speed.
inline constexpr float kWalkMagnitude = 0.5f;
inline constexpr float kRunMagnitude = 1.0f;
inline constexpr float kSprintMagnitude = 2.0f;

/// One frame of movement input.
struct CharacterMovement {
  /// World direction to move in; its length scales the movement (a unit vector in normal use),
  /// the vertical part is ignored by the motor.
  Vector3 Direction;
  /// Gait: 0.5 walk, 1 run, 2 sprint (any value >= 0 is accepted).
  float Magnitude = 0.0f;
  /// Seconds the motor keeps this movement up at least, even when later frames give none (short
  /// orders of the AI). 0 for ordinary per-frame input.
  float MinDuration = 0.0f;
  /// The character moves slowed down (walking while aiming): no sprint, no directional turning.
  bool IsSlowedDown = false;

  constexpr CharacterMovement() = default;
  constexpr CharacterMovement(Vector3 direction, float magnitude, float minDuration = 0.0f, bool isSlowedDown = false)
      : Direction(direction), Magnitude(magnitude), MinDuration(minDuration), IsSlowedDown(isSlowedDown) {}

  /// Direction x Magnitude.
  constexpr Vector3 Value() const { return Direction * Magnitude; }
  /// The squared length of `Value` is above 0.1.
  bool IsMoving() const { return Value().sqrMagnitude() > 0.1f; }
  /// Moving with 0.6 < Magnitude <= 1.1.
  bool IsRunning() const { return IsMoving() && Magnitude > 0.6f && Magnitude <= 1.1f; }
  /// Moving with Magnitude > 1.1.
  bool IsSprinting() const { return IsMoving() && Magnitude > 1.1f; }
};

/// A direction relative to a character's facing, stored as numbers in graph assets.
enum class RelativeDirection : std::int32_t {
  Forward = 0,
  ForwardRight = 1,
  Right = 2,
  BackwardRight = 3,
  Backward = 4,
  BackwardLeft = 5,
  Left = 6,
  ForwardLeft = 7,
};

/// The gaits by number (graph value kind `Speed`); the graph maps them to the magnitudes above.
enum class CharacterSpeed : std::int32_t { Walk = 0, Run = 1, Sprint = 2 };

/// Which way a character faces something (graph value kind `Facing`).
enum class CharacterFacing : std::int32_t { None = 0, Front = 1, Back = 2, Left = 3, Right = 4 };

/// The magnitude of a gait.
constexpr float MagnitudeOf(CharacterSpeed speed) {
  return speed == CharacterSpeed::Walk ? kWalkMagnitude : speed == CharacterSpeed::Sprint ? kSprintMagnitude : kRunMagnitude;
}

}  // namespace redoubt::kit
