#pragma once
// Agents that walk a navigation mesh: the simulation under the engine's NavMeshAgent component.
//
// A NavAgentSystem owns the agents of one mesh and steps them together. Each agent follows a
// Detour path corridor toward its destination: it steers at the next corner of the straight path
// at up to `speed`, changes velocity by at most `acceleration`, turns at `angularSpeed`, slows
// down before the end when `autoBraking` is on, and has arrived once the remaining distance along
// the corners is within `stoppingDistance`. Agents do not avoid each other; the characters' own
// avoidance does that.
//
// Frame order for the component: feed the owner's position in with SetNextPosition when
// updatePosition is off (and its rotation with SetRotation when updateRotation is off), Step the
// system, then copy nextPosition / rotation to the owner for the switches that are on.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt {

/// An agent of a NavAgentSystem: slot index (from 1) and the slot's generation. A default id is
/// "none"; the id of a destroyed agent never finds a live one.
struct NavAgentId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(NavAgentId a, NavAgentId b) = default;
};

/// Movement settings of an agent, with the defaults engines give a new one.
struct NavAgentParams {
  float speed = 3.5f;             ///< top speed, metres per second, >= 0
  float acceleration = 8.0f;      ///< change of velocity, metres per second squared, >= 0
  float angularSpeed = 120.0f;    ///< turn rate, degrees per second, >= 0
  float stoppingDistance = 0.0f;  ///< arrival radius along the path, metres, >= 0
  bool autoBraking = true;        ///< slow down so as to stop at the end of the path
  bool updatePosition = true;     ///< the owner takes nextPosition after every step
  bool updateRotation = true;     ///< the owner takes rotation after every step
};

struct NavAgentWorld;
struct NavAgentRuntime;

class NavAgentCore {
 public:
  NavAgentCore(const NavAgentCore&) = delete;
  NavAgentCore& operator=(const NavAgentCore&) = delete;
  ~NavAgentCore();

  // Settings. Setters ignore non-finite values and clamp negative ones to 0.
  float speed() const { return params_.speed; }
  void SetSpeed(float metresPerSecond);
  float acceleration() const { return params_.acceleration; }
  void SetAcceleration(float metresPerSecondSquared);
  float angularSpeed() const { return params_.angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond);
  float stoppingDistance() const { return params_.stoppingDistance; }
  void SetStoppingDistance(float metres);
  bool autoBraking() const { return params_.autoBraking; }
  void SetAutoBraking(bool on) { params_.autoBraking = on; }
  /// When off, the owner moves by its own code and feeds its position back with SetNextPosition;
  /// the agent still simulates nextPosition toward its destination for the owner to read.
  bool updatePosition() const { return params_.updatePosition; }
  void SetUpdatePosition(bool on) { params_.updatePosition = on; }
  /// When off, the owner turns by its own code; `rotation` is still simulated.
  bool updateRotation() const { return params_.updateRotation; }
  void SetUpdateRotation(bool on) { params_.updateRotation = on; }

  /// Asks for a path to `target`; it is computed at the start of the next Step, so `pathPending`
  /// is true until then and the previous path, remaining distance and movement carry on meanwhile.
  /// Asking again for the destination already planned (within 0.1 mm) keeps the current path.
  /// Returns false, changing nothing, when the agent is not on the mesh or `target` is not finite.
  bool SetDestination(Vector3 target);
  /// Where the agent is heading: once the path is computed, its end on the mesh (for a partial path
  /// the reachable point nearest to the request); before that the requested point; with no
  /// destination the agent's own position.
  Vector3 destination() const;
  /// Drops the destination and the path; the agent brakes to a halt.
  void ResetPath();

  /// A stopped agent keeps its path but brakes to a halt and does not follow it until resumed.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }

  bool pathPending() const { return pending_; }
  /// A computed path (complete or partial) is being followed or has been reached. It stays until
  /// ResetPath, Warp or a new destination that cannot be reached at all.
  bool hasPath() const { return hasPath_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  /// Distance along the path corners from nextPosition to the end of the path, metres. 0 without a
  /// path. While a path is pending it keeps the value of the previous path.
  float remainingDistance() const { return remaining_; }
  /// The corner the agent heads for (the end when no corner is left); its own position without a
  /// path.
  Vector3 steeringTarget() const { return steeringTarget_; }
  /// Velocity of the last step, metres per second.
  Vector3 velocity() const { return velocity_; }
  /// The velocity steering asked for in the last step, before acceleration limits it.
  Vector3 desiredVelocity() const { return desiredVelocity_; }

  /// The simulated position, on the mesh surface.
  Vector3 nextPosition() const { return nextPosition_; }
  /// Feeds the owner's position back: the simulated position slides over the mesh toward it. When
  /// the mesh keeps it more than 0.5 m away (the owner jumped a wall or vaulted a cover), the agent
  /// is placed on the mesh at the owner's position instead and its path is computed again.
  void SetNextPosition(Vector3 ownerPosition);
  /// Simulated facing, a turn about y.
  Quaternion rotation() const { return Quaternion::Euler(0.0f, yaw_, 0.0f); }
  /// Feeds the owner's facing back (only its turn about y is kept).
  void SetRotation(Quaternion ownerRotation);

  /// The agent stands on the mesh. An agent created or warped off the mesh does not move and
  /// refuses destinations until it is warped onto it.
  bool isOnNavMesh() const { return onMesh_; }
  /// Puts the agent at the mesh point nearest `position` (within the mesh's map extents), at rest,
  /// without a path. Returns false, changing nothing, when there is no mesh there.
  bool Warp(Vector3 position);

  /// The current path as engines show it: nextPosition, then the corners still ahead, then the
  /// end. Returns false (and an invalid, empty path) when the agent has no path.
  bool CopyPath(NavMeshPath& path) const;

 private:
  friend class NavAgentSystem;
  NavAgentCore(NavAgentWorld* world, const NavAgentParams& params);
  void Place(Vector3 position);
  void Plan();
  void Step(float dt);
  void UpdateCorners();
  void RefreshCorners();
  void RebuildFullCorners();
  float TailFrom(Vector3 corner);

  NavAgentWorld* world_;
  std::unique_ptr<NavAgentRuntime> rt_;
  NavAgentParams params_;
  Vector3 nextPosition_, velocity_, desiredVelocity_, steeringTarget_, requested_;
  float yaw_ = 0.0f;
  float remaining_ = 0.0f;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  bool onMesh_ = false;
  bool hasDestination_ = false;  // requested_ holds a destination
  bool planned_ = false;         // a plan for requested_ has run (it may have failed)
  bool pending_ = false;
  bool hasPath_ = false;
  bool stopped_ = false;
  bool steeringAtEnd_ = false;   // steeringTarget_ is the end of the path
};

/// The agents of one mesh. The system keeps its own reference to the built mesh, so it stays
/// usable if the NavMesh object is rebuilt or destroyed. Agents are stepped in the order of their
/// slots, so the same calls give the same results. Creating an agent allocates; stepping does not.
class NavAgentSystem {
 public:
  explicit NavAgentSystem(const NavMesh& mesh);
  ~NavAgentSystem();
  NavAgentSystem(const NavAgentSystem&) = delete;
  NavAgentSystem& operator=(const NavAgentSystem&) = delete;

  /// The mesh was built; otherwise every agent is off the mesh.
  bool hasMesh() const;
  /// A new agent placed at the mesh point nearest `position` within the mesh's map extents (off
  /// the mesh, at `position`, when there is none; a non-finite position counts as the origin), at
  /// rest, facing +z.
  NavAgentId CreateAgent(Vector3 position, const NavAgentParams& params = {});
  /// Returns false for an id that is none or already destroyed.
  bool DestroyAgent(NavAgentId id);
  /// The live agent of `id`, or null. The pointer stays valid until the agent is destroyed.
  NavAgentCore* Find(NavAgentId id);
  const NavAgentCore* Find(NavAgentId id) const;
  int agentCount() const { return live_; }

  /// Advances every agent by `deltaTime` seconds: pending paths are computed first (also when
  /// deltaTime is 0), then agents steer and move. A non-positive or non-finite step moves nothing.
  void Step(float deltaTime);

 private:
  struct Slot {
    std::unique_ptr<NavAgentCore> agent;
    uint32_t generation = 1;
  };
  std::unique_ptr<NavAgentWorld> world_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  int live_ = 0;
};

}  // namespace redoubt
