#pragma once
// Actor: a BaseActor that moves on the navigation mesh with a kit character motor — the command
// surface through which the graph AI and the AI components steer a character, and the query
// surface they read. Registered as "Actor".
//
//   actor->InputMoveTo(cover, 1.0f);   // every frame: the destination lives while it is renewed
//   actor->InputAim(enemy);
//   actor->InputFireAvoidFriendly();
//
// Rules:
// - Commands forward to the motor on the same object; without a motor they do nothing and the
//   queries answer neutrally (not armed, unequipped, ...).
// - `InputMoveTo(target, speed)` must be repeated every frame: a destination not renewed in a frame
//   is dropped at the end of that frame's update, and reaching it within 0.03 m ends it too. A new
//   target within 0.3 m of the current one keeps the current one and its path.
// - Moving follows a navigation path corner by corner (at most 64 corners are used), keeps corners
//   away from mesh edges, approaches the destination smoothly in the last 0.2 m and is placed
//   exactly on it at 0.03 m.
// - With `AvoidOtherActors`, the actor steps aside (0.15 s) for an actor walking into it; the list
//   of actors within `ObstructionRadius` is rebuilt every 0.3 to 0.7 s of real time, at a random
//   phase per actor. `AIMovement`, when present, takes this over.
// - `InputThrowGrenade` takes a grenade in hand and throws it 0.5 s after the first request, at
//   the target of the last request made meanwhile.
// - Path corners, the scratch path and the nearby-actor list are allocated once (the list grows
//   only when needed): a steady frame allocates nothing.
// - Messages answered besides BaseActor's: the zone messages ("OnEnterGrass", "OnLeaveGrass",
//   "OnEnterLight", "OnLeaveLight", "OnEnterDarkness", "OnLeaveDarkness") and "OnSuccessfulHit".

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "actors/base_actor.h"
#include "platform/engine/navigation/nav_mesh.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/zones.h"

namespace redoubt::kit {
class CharacterInventory;
}

namespace redoubt {

class AIController;

class Actor : public BaseActor {
 public:
  /// Path corners used at most.
  static constexpr int kMaxPathPoints = 64;

  // Scene-set ------------------------------------------------------------------------------------
  /// Step aside for actors walking into this one.
  bool AvoidOtherActors = true;
  /// Radius within which other actors are watched, metres.
  float ObstructionRadius = 1.5f;

  // Commands ---------------------------------------------------------------------------------------
  void InputMoveTo(Vector3 target, float speed) override;
  void InputMovement(const kit::CharacterMovement& movement) override;
  void InputLook(Vector3 position) override;
  void InputAim(Vector3 position) override;
  void InputAim() override;
  void InputFire(Vector3 position) override;
  void InputFire() override;
  void InputFireAvoidFriendly(Vector3 position) override;
  void InputFireAvoidFriendly() override;
  void InputMelee(Vector3 position) override;
  void InputMelee() override;
  void InputBlock() override;
  void InputCrouch() override;
  void InputRoll(float angle) override;
  void InputReload() override;
  void InputUnequip() override;
  void InputEquip() override;
  void InputEquip(const kit::WeaponDescription& weapon) override;
  void InputThrowGrenade(Vector3 target) override;
  void InputTakeCover() override;
  void InputLeaveCover() override;
  void InputCustomAction(std::string_view name) override;

  // Queries ------------------------------------------------------------------------------------------
  bool IsArmed() const override;
  bool IsEquipped() const override;
  bool IsUnequipped() const override;
  const kit::WeaponDescription* Weapon() const override;
  bool IsThrowing() const override;
  bool IsRolling() const override;
  bool IsCrouching() const override;
  bool IsInLowCover() const override;
  bool IsReloading() const override;
  bool IsPerformingCustomAction() const override;
  Vector3 HeadDirection() const override;
  Vector3 BodyLookTarget() const override;
  /// The brain's threat when the character has an AI controller (its target's actor), otherwise
  /// the last actor of another side this actor hit.
  BaseActor* Threat() const;
  GameObject* ThreatObject() const override;
  kit::CharacterMotor* GetMotor() const { return _motor.get(); }
  const kit::CharacterMotor* Motor() const override { return _motor.get(); }
  const kit::CharacterInventory* Inventory() const override;
  Vector3 MoveDirection() const override { return _moveDirection; }
  bool HasMoveTarget() const override { return _hasMoveTarget; }
  Vector3 MoveTarget() const override { return _hasMoveTarget ? _moveTarget : Position(); }
  float MovePathLength() const override { return _movePathLength; }
  bool CanMoveTo(Vector3 target) const override;
  bool CanMoveToAvoiding(Vector3 target, Vector3 avoidTarget, float distance) const override;
  float GetViewDistance(float viewDistance, bool isAlerted) const override;
  Animator* GetAnimator() const override;
  ai::AISearch* GetSearchState(bool addWhenMissing) override;

  /// A side-step is in progress, along `AvoidDirection()`.
  bool IsAvoiding() const { return _avoidingTimer > 0.0f; }
  Vector3 AvoidDirection() const { return _avoidDirection; }
  /// Path corners in use (tests, drawers).
  int PathPointCount() const { return _pathLength; }
  Vector3 PathPoint(int i) const { return _pathPoints[static_cast<std::size_t>(i)]; }
  int CurrentPathIndex() const { return _currentPathIndex; }
  /// Zones the actor is inside.
  int DarkZoneCount() const { return static_cast<int>(_darkZones.size()); }
  int LightZoneCount() const { return static_cast<int>(_lightZones.size()); }
  int GrassZoneCount() const { return static_cast<int>(_grassZones.size()); }

  /// The actor of a scene object, or null.
  static Actor* Of(const GameObject* object);

  // Messages ---------------------------------------------------------------------------------------
  void OnEnterGrass(kit::Zone* zone);
  void OnLeaveGrass(kit::Zone* zone);
  void OnEnterLight(kit::Zone* zone);
  void OnLeaveLight(kit::Zone* zone);
  void OnEnterDarkness(kit::Zone* zone);
  void OnLeaveDarkness(kit::Zone* zone);
  void OnSuccessfulHit(const kit::Hit& hit);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// One frame of `dt` seconds (the Update's work; tests drive it by hand).
  void Step(float dt);

  // State (read by tests and the AI components) ------------------------------------------------------
  bool _hasMoveTarget = false;
  bool _keepMovingToTarget = false;
  Vector3 _moveTarget;
  float _moveSpeed = 0.0f;
  float _movePathLength = 0.0f;
  bool _hasCheckedIfReachable = false;
  Vector3 _positionToCheckIfReachable;
  Vector3 _moveVelocity;
  Vector3 _moveDirection{0, 0, 1};
  bool _isAvoidingMover = false;
  float _avoidingTimer = 0.0f;
  Vector3 _avoidDirection;
  float _avoidSpeed = 0.0f;
  bool _isThrowingGrenade = false;
  float _throwTimer = 0.0f;
  Vector3 _throwTarget;
  /// Times the path was computed (tests check that a near target keeps it).
  int _pathComputations = 0;

 private:
  void updatePath();
  void updateMovePathLength();
  void dropTarget();
  void move(Vector3 velocity, bool noPath);
  bool checkIncomingCollisions(Vector3 ownMovement, float speed);
  void avoid(Vector3 direction, float speed);
  bool canMoveInDirection(Vector3 direction) const;
  bool isOnMesh(Vector3 point);
  Vector3 clearOfEdges(Vector3 start, Vector3 point);
  void refreshNearbyActors();
  bool computeTempPath(Vector3 target) const;
  void approachExactly(Vector3 destination, float dt);
  void addZone(std::vector<Ref<kit::Zone>>& list, kit::Zone* zone);
  void removeZone(std::vector<Ref<kit::Zone>>& list, kit::Zone* zone);

  Ref<kit::CharacterMotor> _motor;
  mutable Ref<AIController> _brain;
  Ref<kit::CharacterInventory> _inventory;
  Ref<BaseActor> _possibleThreat;
  NavMeshPath _path;
  mutable NavMeshPath _tempPath;
  std::array<Vector3, kMaxPathPoints> _pathPoints{};
  mutable std::array<Vector3, kMaxPathPoints> _tempPoints{};
  int _pathLength = 0;
  int _currentPathIndex = 0;
  std::vector<Ref<BaseActor>> _nearbyActors;
  int _nearbyActorCount = 0;
  float _nearbyActorTime = 0.0f;
  float _nearbyActorDelay = 0.0f;
  std::vector<Ref<kit::Zone>> _darkZones, _lightZones, _grassZones;
  ListenerId sceneLoadedListener_ = 0;
  float _dt = 0.0f;  // the frame being stepped, for the commands it runs
  // The last answers of the on-mesh and edge-clearance tests, and what they were asked of.
  bool _onMeshKnown = false, _onMesh = false;
  Vector3 _onMeshPoint;
  bool _clearanceKnown = false;
  Vector3 _clearanceStart, _clearancePoint, _clearanceResult;
};

}  // namespace redoubt
