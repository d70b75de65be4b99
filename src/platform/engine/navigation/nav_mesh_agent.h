#pragma once
// Navigation as the game sees it: the mesh of the loaded scenes and the NavMeshAgent component.
//
// The scene mesh. When a scene is built, its static boxes are gathered: every BoxCollider on an
// object active in the document, on the Geometry (0) or Cover (8) layer. A box on the Geometry
// layer no thicker than `floorThickness` (0.5 m by default) is a floor; every other box is an
// obstacle that carves the floor. The scene document's "navigation" section sets the agent and
// voxel sizes: {"agentRadius", "agentHeight", "maxClimb", "maxSlope", "cellSize", "cellHeight",
// "floorThickness", "enabled"}. With several scenes loaded, the mesh covers all of them. Meshes are
// cached by content: loading the same scene again does not rebuild.
//
// NavMeshAgent. While enabled on an active object it walks the scene mesh: the agents step after
// Update (and routines), then write their position and facing to the transform when
// `updatePosition` / `updateRotation` are on. When off, the simulation goes on by itself
// (`nextPosition`, `steeringTarget`) and the character moves by its own code; it may feed its
// position back with `SetNextPosition`.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/navigation/nav_agent.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {

class Scene;

namespace SceneNavMesh {
/// The mesh of the loaded scenes (possibly empty).
const NavMesh& mesh();
/// Rebuilds it from the loaded scenes now (scenes built by code, tests).
NavMeshBuildResult Rebuild();
bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit);
/// The settings a scene document asks for (defaults where it says nothing); errors name the place.
NavMeshSettings SettingsOf(const Scene& scene, float* floorThickness = nullptr);
}  // namespace SceneNavMesh

class NavMeshAgent : public Component {
 public:
  // Scene-set settings, as the usual engines name them.
  float speed = 3.5f;
  float angularSpeed = 120.0f;
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;
  float radius = 0.5f;
  float height = 2.0f;

  /// Asks for a path; false when the agent is not on the mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const;
  void ResetPath();
  bool isStopped() const;
  void SetIsStopped(bool stopped);
  void Stop() { SetIsStopped(true); }
  void Resume() { SetIsStopped(false); }
  bool pathPending() const;
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  float remainingDistance() const;
  Vector3 steeringTarget() const;
  Vector3 velocity() const;
  Vector3 desiredVelocity() const;
  Vector3 nextPosition() const;
  void SetNextPosition(Vector3 p);
  bool isOnNavMesh() const;
  /// The corners of the current path (start, bends, end).
  void GetPathCorners(std::vector<Vector3>& out) const;
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;
  /// Puts the agent at `position` (on the mesh when one is near) and drops its path.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

  /// Engine: the agent of the current mesh (null when none).
  NavAgentCore* core() const;
  /// Engine: drops and re-creates the simulated agent on the current mesh (after a rebuild).
  void Recreate();
  /// Engine: hands the settings over before the step and writes the results to the transform after.
  void BeforeStep();
  void AfterStep();

 private:
  NavAgentParams Params() const;
  NavAgentId agent_;
  bool wantsDestination_ = false;
  Vector3 wanted_;
};

}  // namespace redoubt
