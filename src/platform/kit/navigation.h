#pragma once
// The kit's navigation and obstacle tests over the loaded scenes' navigation mesh and static
// geometry, as the actors and the graph's actions ask them.
//
// Every test answers neutrally on a scene without a mesh: no standable ground, not on the mesh,
// every mesh ray blocked, no path. Allocation-free once a path record has grown.

#include "platform/engine/math.h"

namespace redoubt {
class NavMeshPath;
}

namespace redoubt::kit {

/// How far the closest standable position is looked for, metres.
inline constexpr float kGroundSearchDistance = 2.0f;
/// How far off the mesh (3D) a point may lie and still count as on it, metres.
inline constexpr float kOnMeshTolerance = 0.5f;

/// The closest standable position to `point` within `kGroundSearchDistance`; false (and `position`
/// untouched) when there is none.
bool GroundPosition(Vector3 point, Vector3& position);
/// Whether `point` lies on the navigation mesh (within `kOnMeshTolerance`).
bool IsOnMesh(Vector3 point);
/// Whether a straight walk on the mesh from `from` toward `to` meets an edge of the mesh (true as
/// well when `from` is off the mesh).
bool IsBlocked(Vector3 from, Vector3 to);
/// A navigation path from `from` to `to` into `path`; false when there is none at all.
bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
/// Whether static geometry or a cover (not a character, not a trigger) lies within `distance`
/// metres of `position` along `direction` (a unit vector).
bool IsObstacleAhead(Vector3 position, Vector3 direction, float distance);

}  // namespace redoubt::kit
