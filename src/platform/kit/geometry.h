#pragma once
// Small geometric helpers of the character kit that every caller shares: the horizontal angle of a
// direction, exponential smoothing, the team comparison and the view-distance rule.
//
// Conventions are the engine's (platform/engine/math.h): y up, z forward, x right; angles in
// degrees, distances in metres, times in seconds.

#include <cstdint>

#include "platform/engine/math.h"

namespace redoubt::kit {

// Angles -----------------------------------------------------------------------------------------

/// Horizontal angle of `direction`, degrees from +Z toward +X, in (-180, 180]. The vertical
/// component is ignored; a vertical or zero vector gives 0. Straight back (+Z reversed) gives 180,
/// never -180, so the seam has one name.
float HorizontalAngle(Vector3 direction);

/// Unit horizontal direction of a horizontal angle (the inverse of `HorizontalAngle`):
/// (sin a, 0, cos a). Any angle is accepted; it is taken modulo 360.
Vector3 HorizontalDirection(float angleDegrees);

// Smoothing --------------------------------------------------------------------------------------

/// Fraction of the remaining gap that exponential smoothing closes in one step:
/// max(0, 1 - e^(-2 x rate x dt)). 0 for a rate or step of 0 or less; tends to 1 for large ones.
/// `rate` is per second (typical 2 to 10), `dt` seconds (usually the frame time).
float SmoothFactor(float rate, float dt);

/// Exponential smoothing: value + (target - value) x SmoothFactor(rate, dt). Frame-rate
/// independent: two steps of dt land where one step of 2 dt does.
float Smooth(float value, float target, float rate, float dt);
Vector3 Smooth(Vector3 value, Vector3 target, float rate, float dt);

// Teams ------------------------------------------------------------------------------------------

/// Which actors a query or an event is for, relative to one actor's side. The numbers are stored
/// in graph assets (the `Team` kind of graph values).
enum class ActorTeam : std::int32_t {
  All = 0,       ///< everybody
  Friendly = 1,  ///< actors of the same side (the actor itself included)
  Enemy = 2,     ///< actors of any other side
};

/// Whether an actor of side `side` belongs to `team` as seen by an actor of side `relativeTo`.
/// A number outside the enumeration matches nobody.
bool IsTeam(std::int32_t side, std::int32_t relativeTo, ActorTeam team);

// View distance ----------------------------------------------------------------------------------

/// The zones a position (an actor, a search point) lies in, as the zone registries report them.
/// Grass counts only for a crouching actor: the caller passes `inGrass` false for one standing.
struct ViewZones {
  bool inLight = false;
  bool inDarkness = false;
  bool inGrass = false;
};

/// Factors of the view-distance rule. Light cancels darkness; darkness and grass multiply.
/// An alerted character looks harder, so its factors are milder.
struct ViewDistanceRule {
  float darkness = 0.5f;         ///< factor in darkness, not alerted, [0, 1]
  float darknessAlerted = 0.75f; ///< factor in darkness, alerted, [0, 1]
  float grass = 0.4f;            ///< factor in grass (crouching), not alerted, [0, 1]
  float grassAlerted = 0.6f;     ///< factor in grass (crouching), alerted, [0, 1]
};

/// The view distance that applies at a place: `viewDistance` (metres, >= 0; a negative or NaN
/// value counts as 0) times the factors of the zones. Never more than `viewDistance`.
float ViewDistance(float viewDistance, bool isAlerted, ViewZones zones, const ViewDistanceRule& rule = {});

}  // namespace redoubt::kit
