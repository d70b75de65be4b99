/*
 * Turns questions about ground, routes and obstacles into yes or no answers by asking the scene's
 * navigation mesh, or the physics world for static geometry.
 */
#include "platform/kit/navigation.h"

#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/layers.h"

namespace redoubt::kit {

bool GroundPosition(Vector3 point, Vector3& position) {
  NavMeshHit hit;
  if (!SceneNavMesh::SamplePosition(point, kGroundSearchDistance, hit) || !hit.hit) return false;
  position = hit.position;
  return true;
}

bool IsOnMesh(Vector3 point) {
  NavMeshHit hit;
  return SceneNavMesh::SamplePosition(point, kOnMeshTolerance, hit) && hit.hit;
}

bool IsBlocked(Vector3 from, Vector3 to) {
  if (!SceneNavMesh::mesh().isBuilt()) return true;
  NavMeshHit hit;
  // The mesh ray reports an edge on the way; a start off the mesh counts as blocked at once.
  return SceneNavMesh::Raycast(from, to, hit);
}

bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  if (!SceneNavMesh::mesh().isBuilt()) {
    // The caller's record may still hold an earlier route, so it is emptied before the failure is
    // reported.
    path.Clear();
    return false;
  }
  return SceneNavMesh::CalculatePath(from, to, path);
}

bool IsObstacleAhead(Vector3 position, Vector3 direction, float distance) {
  // No hit record is asked for, since only the yes or no matters.
  return Physics::Raycast(position, direction, nullptr, distance, Layers::Static, QueryTriggerInteraction::Ignore);
}

}  // namespace redoubt::kit
