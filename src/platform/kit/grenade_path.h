#pragma once
// Grenade flight: the launch velocity that carries a grenade to a target, one step of flight with
// gravity and bounces, and the prediction of a whole path into the caller's buffer. Live grenades
// and the prediction share `AdvanceGrenade`, so a predicted path is the path a grenade thrown with
// the same values flies.

#include <span>

#include "platform/engine/math.h"

namespace redoubt::kit {

class StaticWorld;

/// How a grenade flies.
struct GrenadeDescription {
  float Gravity = 9.81f;    ///< downward acceleration, m/s^2 (0 or less: straight flight)
  float Duration = 3.0f;    ///< fuse, seconds from the throw to the explosion
  float Bounciness = 0.4f;  ///< share of the speed kept by a bounce, [0, 1]
};

/// A grenade in the air.
struct GrenadeFlight {
  Vector3 position;
  Vector3 velocity;       ///< m/s
  bool resting = false;   ///< it has come to rest on a surface and no longer moves
};

/// Speed below which a grenade that has just bounced comes to rest, m/s.
inline constexpr float kGrenadeRestSpeed = 0.25f;

/// The launch velocity for a throw from `origin` at `target`: the slowest throw whose arc passes
/// through the target (a lob, steeper for a higher target). When that needs more than `maxVelocity`
/// (m/s, > 0) the grenade is thrown at `maxVelocity` along the same direction and falls short.
/// Without gravity it flies straight at `maxVelocity`. A target straight above is thrown up just
/// hard enough to reach it; one straight below (or at the origin) is dropped. Non-finite inputs or
/// a `maxVelocity` of 0 or less give zero.
Vector3 GrenadeLaunchVelocity(Vector3 origin, Vector3 target, float maxVelocity, float gravity);

/// Advances `flight` by at most `dt` seconds and returns the time used: all of `dt`, or less when
/// the grenade bounces (it then stops at the bounce point, slightly off the surface, with its
/// velocity mirrored about the surface normal and scaled by the bounciness). Positions follow the
/// exact parabola, so the step length never bends the path. `world` may be null (nothing to hit).
/// A resting grenade uses all of `dt` and stays where it is.
float AdvanceGrenade(GrenadeFlight& flight, float dt, const GrenadeDescription& grenade, const StaticWorld* world);

/// Predicts the path of a grenade thrown from `origin` at `target` (see `GrenadeLaunchVelocity`)
/// until its fuse runs out, writing one point per `step` seconds (> 0, typically 0.02 to 0.1) and
/// one at each bounce into `path`; the first point is `origin` and the last the place where it
/// explodes (at the fuse, or where it came to rest). Stops early when `path` is full, the last
/// point then being the farthest one predicted. Returns the number of points written; 0 for an
/// empty buffer, a step of 0 or less, or non-finite input. Allocates nothing.
int PredictGrenadePath(Vector3 origin, Vector3 target, float maxVelocity, float step,
                       const GrenadeDescription& grenade, std::span<Vector3> path,
                       const StaticWorld* world = nullptr);

}  // namespace redoubt::kit
