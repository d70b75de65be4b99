#pragma once
// AIMovement: the message-driven legs of an AI character. Other AI components order it, by named
// messages to the character's object, to walk, run or sprint to a point, in a direction or away
// from a threat, to circle around a threat, to crouch or to stop; every frame it turns the order
// into movement input for the character motor, following a navigation path, stepping aside for
// actors that walk into it and choosing a side when the way is blocked. Registered as "AIMovement".
//
// Orders (messages answered): "ToWalkTo", "ToRunTo", "ToSprintTo" (destination; a new one within
// 0.3 m of the current keeps the current and its path), "ToWalkInDirection", "ToRunInDirection",
// "ToSprintInDirection" (direction, for 0.3 s), "ToWalkFrom", "ToRunFrom", "ToSprintFrom" (rolls
// first when the threat is nearer than `RollTriggerDistance`), "ToKeepSprintingFrom" (3 frames),
// "ToCircle" (threat position), "ToStopMoving", "ToCrouch", "ToStopCrouching", "OnThreatPosition".
// Moving away and circling always use movement magnitude 1, whatever speed the order named.
//
// Reports (messages sent to the own object): "OnMoving" and "OnStopMoving" — once each time the
// movement starts or ends (a dead or missing motor ends it) —, "OnWalkDirection" (a new walking
// direction), "OnPositionUnreachable" (the destination a path does not reach, once per path),
// "OnMoveFromFail" (fleeing blocked on both sides; every frame while it lasts), "OnCircleFail"
// (circling blocked on both sides).
//
// While present it takes over the character's side-stepping from `Actor`. The actors it watches are
// those within `ObstructionRadius` at every check; it finds them among the actors that stood within
// that radius and a margin when it last looked (every 0.1 s), a margin no two characters close in
// that time, so the answer is that of a search over every actor. With `DebugDestination`
// or `DebugPath` the world view draws its destination and its path (ai_drawers.cpp).

#include <array>
#include <cstdint>
#include <span>

#include "actors/ai_base.h"
#include "platform/engine/navigation/nav_mesh.h"

namespace redoubt::kit {
class CharacterMotor;
}

namespace redoubt {

class Actor;
class BaseActor;

class AIMovement : public AIBase {
 public:
  enum class Mode : std::int32_t { none = 0, inDirection = 1, toPosition = 2, fromPosition = 3, circle = 4 };
  static constexpr int kMaxPathPoints = 64;

  // Scene-set ------------------------------------------------------------------------------------
  float RollTriggerDistance = 2.0f;  ///< metres: a sprint away from a nearer threat starts with a roll
  float CircleDelay = 2.0f;          ///< seconds before circling reverses its side
  float ObstructionRadius = 1.5f;    ///< metres within which other actors are watched
  bool DebugDestination = false;
  bool DebugPath = false;

  // Orders -----------------------------------------------------------------------------------------
  void ToWalkTo(Vector3 destination);
  void ToRunTo(Vector3 destination);
  void ToSprintTo(Vector3 destination);
  void ToWalkInDirection(Vector3 direction);
  void ToRunInDirection(Vector3 direction);
  void ToSprintInDirection(Vector3 direction);
  void ToWalkFrom(Vector3 target);
  void ToRunFrom(Vector3 target);
  void ToSprintFrom(Vector3 target);
  void ToKeepSprintingFrom(Vector3 target);
  void ToCircle(Vector3 threat);
  void ToStopMoving();
  void ToCrouch();
  void ToStopCrouching();
  void OnThreatPosition(Vector3 position);

  /// The destination while walking to one, otherwise the character's own position.
  Vector3 Destination() const;
  Mode CurrentMode() const { return _mode; }
  bool IsMoving() const { return _isMoving; }
  bool IsAvoiding() const { return _avoidingTimer > 0.0f; }
  Vector3 AvoidDirection() const { return _avoidDirection; }
  int Side() const { return _side; }
  int PathPointCount() const { return _pathLength; }
  Vector3 PathPoint(int i) const { return _pathPoints[static_cast<std::size_t>(i)]; }
  int CurrentPathIndex() const { return _currentPathIndex; }
  /// The corners in use (the world view's debug lines).
  std::span<const Vector3> PathPoints() const { return {_pathPoints.data(), static_cast<std::size_t>(_pathLength)}; }

  /// The movement of an actor, or null.
  static AIMovement* Of(const Actor* actor);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// One frame of `dt` seconds (the Update's work).
  void Step(float dt);

  // State (tests and drawers) ------------------------------------------------------------------------
  Mode _mode = Mode::none;
  Vector3 _target;
  float _speed = 1.0f;
  float _inDirectionLeft = 0.0f;
  Vector3 _direction;
  bool _isCrouching = false;
  int _side = 0;
  bool _wasMoving = false, _isMoving = false;
  bool _isRunningAwayTemp = false;
  int _runningAwayFramesLeft = 0;
  bool _hasCheckedIfReachable = false;
  Vector3 _positionToCheckIfReachable;
  float _circleWait = 0.0f;
  int _futureCircleDirection = 0;
  bool _isAvoidingMover = false;
  float _avoidingTimer = 0.0f;
  Vector3 _avoidDirection;
  float _avoidSpeed = 0.0f;
  int _pathComputations = 0;

 private:
  void setDestination(Vector3 destination, float speed);
  void setDirection(Vector3 direction, float speed);
  void setFrom(Vector3 target);
  void updateDirection(Vector3 value, bool force);
  void updatePath();
  void move(Vector3 direction, float speed, bool noPath);
  void avoid(Vector3 direction, float speed);
  bool checkIncomingCollisions(Vector3 ownMovement, float speed);
  bool meshAllows(Vector3 direction) const;
  void refreshNearby(Vector3 own);
  void stepToPosition(float dt, Vector3 d, float a);
  void stepFromPosition(Vector3 d, Vector3 s);
  void stepCircle(float dt, Vector3 s);
  Vector3 position() const;

  Ref<Actor> _actor;
  Ref<kit::CharacterMotor> _motor;
  NavMeshPath _path;
  std::array<Vector3, kMaxPathPoints> _pathPoints{};
  int _pathLength = 0;
  int _currentPathIndex = 0;
  std::vector<Collider*> coverScratch_;
  // Candidates for the side-step check, in registry order, and the time until they are looked for
  // again (negative: not yet looked for).
  std::vector<Ref<BaseActor>> _nearby;
  float _nearbyWait = -1.0f;
};

}  // namespace redoubt
