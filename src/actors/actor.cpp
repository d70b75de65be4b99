/*
 * Turns high-level commands into requests to a character motor and walks the actor along
 * navigation-mesh paths. Input methods either forward a request to the motor at once or, for
 * destinations and grenades, record an intention that Step carries out over later frames. Step
 * follows the stored path, avoids nearby actors and settles on the destination, and it drops a
 * destination that was not renewed by InputMoveTo since the previous step. Queries read the motor,
 * the brain and the zone lists, which are filled by enter and leave messages, and path queries
 * work in a scratch path apart from the one being walked.
 */
#include "actors/actor.h"

#include <algorithm>
#include <cmath>

#include "actors/ai_controller.h"
#include "actors/ai_search_state.h"
#include "actors/side_step.h"
#include "graph_ai/state.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/inventory.h"
#include "platform/kit/navigation.h"
#include "platform/kit/search_cache.h"

namespace redoubt {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Distance to the destination as the actor measures it: horizontal, unless the destination lies
// 30 degrees or more above or below, where the 3D distance counts.
float MeasuredDistance(Vector3 from, Vector3 to) {
  const Vector3 d = to - from;
  const float flat = Flat(d).magnitude();
  const float angle = std::atan2(std::fabs(d.y), flat) * Mathf::Rad2Deg;
  // For an offset of (3, 1, 4) the flat length is 5 and the angle about 11 degrees, so 5 is
  // returned. For (1, 2, 0) the angle is about 63 degrees and the full length, about 2.24, counts,
  // so a point overhead does not look reached.
  return angle >= 30.0f ? d.magnitude() : flat;
}

// Copies a path's corners into a fixed array; returns how many fitted.
int CopyCorners(const NavMeshPath& path, std::array<Vector3, Actor::kMaxPathPoints>& points) {
  const auto corners = path.corners();
  // Corners beyond the array's size are left out, so the last point copied is not necessarily the
  // destination.
  const int n = std::min(static_cast<int>(corners.size()), Actor::kMaxPathPoints);
  std::copy_n(corners.begin(), n, points.begin());
  return n;
}

}  // namespace

// Gives null when the object has no base actor or has one of another kind, so callers must test
// the result.
Actor* Actor::Of(const GameObject* object) { return dynamic_cast<Actor*>(BaseActor::Of(object)); }

// Looks up the sibling components once. A motor, brain or inventory may be absent, which is why
// the methods below test the reference before using it.
void Actor::Awake() {
  BaseActor::Awake();
  GameObject* go = gameObject();
  _motor = Ref<kit::CharacterMotor>(go->GetComponent<kit::CharacterMotor>());
  _brain = Ref<AIController>(go->GetComponent<AIController>());
  _inventory = Ref<kit::CharacterInventory>(go->GetComponent<kit::CharacterInventory>());
  // The first search for neighbours waits 0.3 to 0.7 seconds. The random part keeps actors that
  // woke together from searching in the same frame.
  _nearbyActorDelay = 0.5f + Random::Range(-0.2f, 0.2f);
  // Room for the longest path the mesh gives, so no later path grows the records mid-fight.
  _path.Reserve(NavMesh::kMaxPathCorners);
  _tempPath.Reserve(NavMesh::kMaxPathCorners);
}

void Actor::OnEnable() {
  BaseActor::OnEnable();
  // Starts from the facing direction, so the smoothing at the end of Step has a real direction to
  // begin with.
  _moveDirection = Forward();
  // Each loaded scene has covers and zones of its own: the level's search points start over.
  sceneLoadedListener_ = SceneManager::sceneLoaded().Add([](Scene*, LoadSceneMode) { kit::SearchCache::Global().Restart(); });
}

void Actor::OnDisable() {
  // Pairs with the Add in OnEnable. Without it, each disable and enable would leave one more
  // listener behind.
  SceneManager::sceneLoaded().Remove(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
  BaseActor::OnDisable();
}

void Actor::Update() { Step(Time::deltaTime()); }

// Commands -----------------------------------------------------------------------------------------

void Actor::InputMoveTo(Vector3 target, float speed) {
  // Speed and renewal are taken even when the target itself is not adopted below. Step clears the
  // renewal flag when it finishes, so a caller has to repeat this command before each step to keep
  // walking.
  _moveSpeed = speed;
  _keepMovingToTarget = true;
  const Vector3 position = Position();
  // Small shifts do not cause a new path: with a current target at x = 10, a request for 10.2 is
  // ignored and one for 10.4 is adopted. Without a current target the same 0.3 is measured from
  // the actor, so a request for the spot it stands on starts no walk.
  const bool adopt = _hasMoveTarget ? Vector3::Distance(target, _moveTarget) > 0.3f
                                    : Vector3::Distance(position, target) > 0.3f;
  if (adopt) {
    // The target has to be stored before updatePath, which plans toward _moveTarget and not toward
    // the argument.
    _moveTarget = target;
    _hasMoveTarget = true;
    updatePath();
    updatePotentialFutureCover(target, true);
  } else if (!_hasMoveTarget) {
    // Already close enough and with no target set: Step will not walk, but callers can still read
    // a sensible remaining length.
    _movePathLength = Vector3::Distance(position, target);
  }
  // A target kept because it lies within 0.3 of the current one keeps the current path's remaining
  // length: the straight distance would be short of the way round a wall, and a caller deciding
  // between walking and running on it would walk a long way.
}

void Actor::InputMovement(const kit::CharacterMovement& movement) {
  // With no motor the command is silently dropped.
  if (auto* m = _motor.get()) m->InputMovement(movement);
}

void Actor::InputLook(Vector3 position) {
  // Turns the body alone; the aim and melee targets stay as they were, unlike in InputAim with a
  // position.
  if (auto* m = _motor.get()) m->SetBodyTarget(position, 1.0f);
}

void Actor::InputAim(Vector3 position) {
  if (auto* m = _motor.get()) {
    // The targets are set before the request, so they are already in place when the motor receives
    // it.
    m->SetBodyTarget(position);
    m->SetAimTarget(position);
    m->SetMeleeTarget(position);
    m->InputAim();
  }
}

void Actor::InputAim() {
  if (auto* m = _motor.get()) m->InputAim();
}

void Actor::InputFire(Vector3 position) {
  if (auto* m = _motor.get()) {
    m->SetBodyTarget(position);
    m->SetAimTarget(position);
    m->InputFire();
  }
}

void Actor::InputFire() {
  // Leaves the body and aim targets untouched, so a caller who wants a new target uses the
  // overload with a position.
  if (auto* m = _motor.get()) m->InputFire();
}

void Actor::InputFireAvoidFriendly(Vector3 position) {
  if (auto* m = _motor.get()) {
    m->SetBodyTarget(position);
    m->SetAimTarget(position);
    // The actor's own side goes along, so the motor can tell who counts as friendly.
    m->InputFireAvoidFriendly(Side);
  }
}

void Actor::InputFireAvoidFriendly() {
  if (auto* m = _motor.get()) m->InputFireAvoidFriendly(Side);
}

void Actor::InputMelee(Vector3 position) {
  if (auto* m = _motor.get()) m->InputMelee(position);
}
void Actor::InputMelee() {
  if (auto* m = _motor.get()) m->InputMelee();
}
void Actor::InputBlock() {
  if (auto* m = _motor.get()) m->InputBlock();
}
void Actor::InputCrouch() {
  if (auto* m = _motor.get()) m->InputCrouch();
}
void Actor::InputRoll(float angle) {
  if (auto* m = _motor.get()) m->InputRoll(angle);
}
void Actor::InputReload() {
  if (auto* m = _motor.get()) m->InputReload();
}
void Actor::InputUnequip() {
  if (auto* m = _motor.get()) m->InputUnequip();
}
void Actor::InputEquip() {
  if (auto* m = _motor.get()) m->InputEquip();
}

void Actor::InputEquip(const kit::WeaponDescription& weapon) {
  if (auto* m = _motor.get()) {
    // The wanted weapon is stored before the request. IsEquipped compares it with the weapon in
    // hand, so it stops reporting true as soon as a different weapon is asked for.
    m->Weapon = weapon;
    m->InputEquip();
  }
}

void Actor::InputThrowGrenade(Vector3 target) {
  // The half-second delay starts with the first call. Repeated calls move the throw target but do
  // not restart the timer; if they did, a caller repeating the command each frame would hold the
  // grenade for good.
  if (!_isThrowingGrenade) _throwTimer = 0.5f;
  _isThrowingGrenade = true;
  _throwTarget = target;
  if (auto* m = _motor.get()) m->InputTakeGrenade();
}

void Actor::InputTakeCover() {
  if (auto* m = _motor.get()) {
    m->InputImmediateCoverSearch();
    m->InputTakeCover();
  }
}

void Actor::InputLeaveCover() {
  if (auto* m = _motor.get()) m->InputLeaveCover();
}

void Actor::InputCustomAction(std::string_view name) {
  // The name is copied into an owning string, so the message does not depend on the caller's
  // buffer behind the view.
  if (auto* m = _motor.get()) m->gameObject()->SendMessage("OnCustomAction", Variant(std::string(name)));
}

// Queries ------------------------------------------------------------------------------------------

bool Actor::IsArmed() const {
  const auto* m = _motor.get();
  // Looks at the weapon in hand, not at the wanted one, which may still be on its way.
  return m && m->EquippedWeapon().Gun;
}

bool Actor::IsEquipped() const {
  const auto* m = _motor.get();
  // Both tests are needed: while weapon A is in hand and B has just been requested, the state can
  // still read equipped although the right weapon is not out yet.
  return m && m->GetEquipState() == kit::EquipState::equipped && kit::IsSame(m->EquippedWeapon(), m->Weapon);
}

bool Actor::IsUnequipped() const {
  const auto* m = _motor.get();
  // Not the opposite of IsEquipped: both are false without a motor, and also in a state that is
  // neither equipped nor unequipped.
  return m && m->GetEquipState() == kit::EquipState::unequipped;
}

const kit::WeaponDescription* Actor::Weapon() const {
  const auto* m = _motor.get();
  // Points into the motor, which keeps ownership. The contents change when InputEquip stores
  // another weapon.
  return m ? &m->Weapon : nullptr;
}

bool Actor::IsThrowing() const {
  const auto* m = _motor.get();
  return m && m->IsThrowing();
}
bool Actor::IsRolling() const {
  const auto* m = _motor.get();
  return m && m->IsRolling();
}
bool Actor::IsCrouching() const {
  const auto* m = _motor.get();
  return m && m->IsCrouching();
}
bool Actor::IsInLowCover() const {
  const auto* m = _motor.get();
  return m && m->IsInLowCover();
}
bool Actor::IsReloading() const {
  const auto* m = _motor.get();
  return m && m->IsReloading();
}
bool Actor::IsPerformingCustomAction() const {
  const auto* m = _motor.get();
  return m && m->IsPerformingCustomAction();
}

Vector3 Actor::HeadDirection() const {
  const auto* m = _motor.get();
  return m ? m->HeadForward() : Forward();
}

Vector3 Actor::BodyLookTarget() const {
  const auto* m = _motor.get();
  return m ? m->BodyTarget() : Position() + Forward();
}

BaseActor* Actor::Threat() const {
  // The controller may have been added after the actor: look it up when first asked.
  if (!_brain) _brain = Ref<AIController>(gameObject()->GetComponent<AIController>());
  // With a controller present its target is the whole answer, even when it is empty. The last
  // enemy hit, kept by OnSuccessfulHit, serves actors without a controller.
  if (const AIController* brain = _brain.get()) return BaseActor::Of(brain->State.Target.get());
  return _possibleThreat.get();
}

GameObject* Actor::ThreatObject() const {
  const BaseActor* threat = Threat();
  return threat ? threat->gameObject() : nullptr;
}

const kit::CharacterInventory* Actor::Inventory() const { return _inventory.get(); }

Animator* Actor::GetAnimator() const {
  const auto* m = _motor.get();
  return m ? m->Animator() : nullptr;
}

ai::AISearch* Actor::GetSearchState(bool addWhenMissing) {
  GameObject* go = gameObject();
  AISearchState* search = go->GetComponent<AISearchState>();
  // Adding happens on request alone; otherwise a missing component gives null.
  if (!search && addWhenMissing) search = go->AddComponent<AISearchState>();
  return search;
}

bool Actor::computeTempPath(Vector3 target) const {
  // A path that gets only part of the way counts as no path. The result stays in the shared
  // scratch path until the next call overwrites it, and the path being walked is not touched.
  return kit::CalculatePath(Position(), target, _tempPath) && _tempPath.status() == NavMeshPathStatus::PathComplete;
}

bool Actor::CanMoveTo(Vector3 target) const { return computeTempPath(target); }

bool Actor::CanMoveToAvoiding(Vector3 target, Vector3 avoidTarget, float distance) const {
  if (!computeTempPath(target)) return false;
  const int n = CopyCorners(_tempPath, _tempPoints);
  for (int i = 0; i + 1 < n; ++i) {
    const Vector3 a = _tempPoints[static_cast<std::size_t>(i)], b = _tempPoints[static_cast<std::size_t>(i + 1)];
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    // Finds the point of the segment nearest to avoidTarget. With a = (0, 0, 0), b = (10, 0, 0)
    // and avoidTarget = (4, 0, 3), t is 40 / 100 = 0.4, the nearest point is (4, 0, 0) and the
    // distance 3, so the path is refused for a distance of 3 or more. The length test avoids
    // dividing by zero when two corners coincide.
    const float t = len2 > 1e-10f ? std::clamp(Vector3::Dot(avoidTarget - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (Vector3::Distance(a + ab * t, avoidTarget) <= distance) return false;
  }
  return true;
}

float Actor::GetViewDistance(float viewDistance, bool isAlerted) const {
  kit::ViewZones zones;
  zones.inLight = !_lightZones.empty();
  zones.inDarkness = !_darkZones.empty();
  // Grass hides a crouching actor; standing in it has no effect on the zones passed on.
  zones.inGrass = !_grassZones.empty() && IsCrouching();
  return kit::ViewDistance(viewDistance, isAlerted, zones);
}

// Messages -----------------------------------------------------------------------------------------

void Actor::addZone(std::vector<Ref<kit::Zone>>& list, kit::Zone* zone) {
  if (!zone) return;
  // A zone is listed once even if its enter message arrives twice, so one leave message is enough
  // to clear it.
  for (const auto& z : list)
    if (z.get() == zone) return;
  list.emplace_back(zone);
}

void Actor::removeZone(std::vector<Ref<kit::Zone>>& list, kit::Zone* zone) {
  // Also sweeps out references to zones that no longer exist, since no leave message may come for
  // those.
  std::erase_if(list, [&](const Ref<kit::Zone>& z) { return !z || z.get() == zone; });
}

void Actor::OnEnterGrass(kit::Zone* zone) { addZone(_grassZones, zone); }
void Actor::OnLeaveGrass(kit::Zone* zone) { removeZone(_grassZones, zone); }
void Actor::OnEnterLight(kit::Zone* zone) { addZone(_lightZones, zone); }
void Actor::OnLeaveLight(kit::Zone* zone) { removeZone(_lightZones, zone); }
void Actor::OnEnterDarkness(kit::Zone* zone) { addZone(_darkZones, zone); }
void Actor::OnLeaveDarkness(kit::Zone* zone) { removeZone(_darkZones, zone); }

void Actor::OnSuccessfulHit(const kit::Hit& hit) {
  BaseActor* target = BaseActor::Of(hit.Target);
  // Hits on the actor's own side do not replace the remembered threat.
  if (target && target->Side != Side) _possibleThreat = Ref<BaseActor>(target);
}

// Movement -----------------------------------------------------------------------------------------

void Actor::updatePath() {
  ++_pathComputations;
  // The return value is not needed here: Step reads the outcome from the status of _path.
  kit::CalculatePath(Position(), _moveTarget, _path);
  _pathLength = CopyCorners(_path, _pathPoints);
  // The index names the start of the segment being walked, so the actor heads for the corner at
  // index + 1.
  _currentPathIndex = 0;
  _hasCheckedIfReachable = false;
  _positionToCheckIfReachable = _moveTarget;
  updateMovePathLength();
}

void Actor::updateMovePathLength() {
  const Vector3 position = Position();
  const int next = _currentPathIndex + 1;
  // No corner lies ahead, so the straight distance to the target stands in for the path.
  if (next >= _pathLength) {
    _movePathLength = Vector3::Distance(position, _moveTarget);
    return;
  }
  // From the actor to the next corner, then corner to corner. Standing at (0, 0, 0) with corners
  // (3, 0, 0) and (3, 0, 4) ahead gives 3 + 4 = 7.
  float length = Vector3::Distance(position, _pathPoints[static_cast<std::size_t>(next)]);
  for (int i = next; i + 1 < _pathLength; ++i)
    length += Vector3::Distance(_pathPoints[static_cast<std::size_t>(i)], _pathPoints[static_cast<std::size_t>(i + 1)]);
  _movePathLength = length;
}

void Actor::dropTarget() {
  // The path records keep their old contents; this flag alone tells whether they are in use.
  // Covers are looked up around the actor again, because the destination no longer matters.
  _hasMoveTarget = false;
  _movePathLength = 0.0f;
  updatePotentialFutureCover(Position(), true);
}

void Actor::approachExactly(Vector3 destination, float dt) {
  // Slides the position directly instead of walking, for the last short stretch of an approach.
  if (auto* m = _motor.get()) m->SetPosition(kit::Smooth(Position(), destination, 6.0f, dt));
}

void Actor::move(Vector3 velocity, bool noPath) {
  // Slowing down takes effect at once, while speeding up, or turning at the same speed, is eased.
  // Going from 4 to 1 happens in one step, but from 1 to 4 takes several, which lets the actor
  // brake near a goal without overshooting.
  if (velocity.magnitude() < _moveVelocity.magnitude())
    _moveVelocity = velocity;
  else
    _moveVelocity = kit::Smooth(_moveVelocity, velocity, 3.0f, _dt);
  const float m = _moveVelocity.magnitude();
  // Too slow to be worth a request. The final approach asks for 0.5, just above this limit.
  if (m < 0.49f) return;
  Vector3 d = _moveVelocity / m;
  const Vector3 origin = Position() + Vector3(0, 0.5f, 0);
  if (kit::IsObstacleAhead(origin, d, 0.5f)) {
    // A side-step has no path to replan, so it tries one perpendicular and then the other, and
    // keeps its direction if both are blocked.
    if (noPath) {
      const Vector3 side = Vector3::Cross(d, Vector3::up());
      if (!kit::IsObstacleAhead(origin, side, 0.5f))
        d = side;
      else if (!kit::IsObstacleAhead(origin, -side, 0.5f))
        d = -side;
    } else if (_hasMoveTarget) {
      // Replanning does not change the direction sent this time; the new path is followed from the
      // next step on.
      updatePath();
    }
  }
  if (auto* motor = _motor.get()) motor->InputMovement(kit::CharacterMovement(d, m, 0.0f, false));
}

void Actor::avoid(Vector3 direction, float speed) {
  // Step counts this down and keeps the side-step going meanwhile. Other actors can see the
  // direction and the avoiding flag when they choose their own side-step.
  _avoidingTimer = 0.15f;
  _avoidDirection = direction;
  _avoidSpeed = speed;
  _isAvoidingMover = true;
  move(direction * speed, true);
}

// The corners of a path lie on the mesh and stay where they are while the actor walks toward them:
// the two tests below are asked again only when the point (or the segment to it) changes.
bool Actor::isOnMesh(Vector3 point) {
  if (!_onMeshKnown || !(point == _onMeshPoint)) {
    _onMeshKnown = true;
    _onMeshPoint = point;
    _onMesh = kit::IsOnMesh(point);
  }
  return _onMesh;
}

Vector3 Actor::clearOfEdges(Vector3 start, Vector3 point) {
  if (_clearanceKnown && start == _clearanceStart && point == _clearancePoint) return _clearanceResult;
  _clearanceKnown = true;
  _clearanceStart = start;
  _clearancePoint = point;
  // A mesh edge within a metre on one side only: the point moves a metre away from it.
  const Vector3 side = Vector3::Cross(Flat(point - start).normalized(), Vector3::up());
  // Walking from (0, 0, 0) to (0, 0, 5), side is (-1, 0, 0). If only (1, 0, 5) is blocked, the
  // point moves to (-1, 0, 5). With both sides blocked, as in a doorway, it stays where it is.
  const bool leftHit = kit::IsBlocked(point, point - side);
  const bool rightHit = kit::IsBlocked(point, point + side);
  Vector3 moved = point;
  if (leftHit && !rightHit)
    moved = point + side;
  else if (rightHit && !leftHit)
    moved = point - side;
  _clearanceResult = point;
  Vector3 ground;
  // The shifted point is used only if there is ground for it; otherwise the original corner
  // stands.
  if (!(moved == point) && kit::GroundPosition(moved, ground)) _clearanceResult = ground;
  return _clearanceResult;
}

bool Actor::canMoveInDirection(Vector3 direction) const {
  const Vector3 p = Position();
  // The length of the direction counts: a unit vector tests the way to a point one metre off.
  return !kit::IsBlocked(p, p + direction);
}

void Actor::refreshNearbyActors() {
  _nearbyActorCount = 0;
  auto found = kit::ActorRegistry::Global().FindAlive(Position(), ObstructionRadius, this);
  // The array grows but does not shrink, so entries from _nearbyActorCount onward are leftovers
  // and must not be read.
  if (_nearbyActors.size() < found.size()) _nearbyActors.resize(found.size());
  for (kit::KitActor* k : found)
    if (auto* a = dynamic_cast<BaseActor*>(k)) _nearbyActors[static_cast<std::size_t>(_nearbyActorCount++)] = Ref<BaseActor>(a);
}

bool Actor::checkIncomingCollisions(Vector3 ownMovement, float speed) {
  if (!AvoidOtherActors) return false;
  const float now = Time::unscaledTime();
  // Between searches the stored neighbours are reused, while their current state is read afresh
  // below. The clock is the unscaled one, so slow motion does not delay the search.
  if (now - _nearbyActorTime >= _nearbyActorDelay) {
    _nearbyActorTime = now;
    _nearbyActorDelay = 0.5f + Random::Range(-0.2f, 0.2f);
    refreshNearbyActors();
  }
  // At most a handful of actors stand within the obstruction radius.
  constexpr int kMaxIncoming = 16;
  IncomingActor incoming[kMaxIncoming];
  int count = 0;
  for (int i = 0; i < _nearbyActorCount && count < kMaxIncoming; ++i) {
    const BaseActor* other = _nearbyActors[static_cast<std::size_t>(i)].get();
    // A neighbour may have been destroyed since the last search, in which case its reference is
    // empty.
    if (!other || other == this) continue;
    const auto* otherActor = dynamic_cast<const Actor*>(other);
    const Vector3 step = otherActor ? otherActor->AvoidDirection() : Vector3{};
    IncomingActor in;
    // The other actor's side-step direction is passed only while it is avoiding, otherwise null.
    // Neighbours that do not qualify as incoming are left out.
    if (!DescribeIncoming(*other, otherActor && otherActor->IsAvoiding() ? &step : nullptr, ownMovement, in)) continue;
    incoming[count++] = in;
  }
  Vector3 direction;
  if (!ChooseSideStep(Position(), ownMovement, std::span<const IncomingActor>(incoming, static_cast<std::size_t>(count)),
                      [this](Vector3 d) { return canMoveInDirection(d); }, direction))
    return false;
  // This already moves the actor, so the true result tells Step not to send a path movement as
  // well.
  avoid(direction, speed);
  return true;
}

void Actor::Step(float dt) {
  // Stored first, because move reads it for its smoothing.
  _dt = dt;
  // 1. Height, and the level's search points a little further.
  refreshHeight();
  kit::SearchCache::Global().Update();
  kit::CharacterMotor* motor = _motor.get();
  const Vector3 position = Position();

  // 2. A pending grenade leaves the hand when its timer runs out.
  if (_isThrowingGrenade) {
    _throwTimer -= dt;
    if (_throwTimer <= 0.0f) {
      // Cleared even without a motor, so the next InputThrowGrenade starts a fresh delay.
      _isThrowingGrenade = false;
      _throwTimer = 0.0f;
      if (motor) motor->InputThrowGrenade(_throwTarget);
    }
  } else {
    _throwTimer = 0.0f;
  }

  // 3. A side-step in progress goes on for its time.
  bool sideStepping = false;
  if (_avoidingTimer > 0.0f) {
    _avoidingTimer -= dt;
    if (_avoidingTimer > 0.0f) {
      sideStepping = true;
      // The path is still tracked below during a side-step, but its own movement is held back by
      // sideStepping so the two do not compete.
      move(_avoidDirection, false);
    } else {
      _isAvoidingMover = false;
    }
  }

  // 4. Covers at the destination (or here).
  const Vector3 coverPoint = _hasMoveTarget ? _moveTarget : position;
  updatePotentialFutureCover(coverPoint, false);
  updateRegisteredCover(coverPoint);

  if (_hasMoveTarget) {
    // 5.1 Path tracking.
    Vector3 offPath;
    // True at the last corner and also for an empty path, where 0 >= -1, so both cases plan again.
    if (_currentPathIndex >= _pathLength - 1) {
      updatePath();
    } else {
      const Vector3 a = _pathPoints[static_cast<std::size_t>(_currentPathIndex)];
      const Vector3 b = _pathPoints[static_cast<std::size_t>(_currentPathIndex + 1)];
      offPath = Flat(detail::NearestOnRay(a, b, position) - position);
      // Pushed half a metre or more off the segment, the actor plans from where it stands. The old
      // offset is then cleared, as it belongs to the abandoned path.
      if (offPath.magnitude() >= 0.5f) {
        updatePath();
        offPath = {};
      }
    }
    // 5.2 Near the end of a path that does not reach the destination.
    const bool nearEndOfPartial =
        _currentPathIndex >= _pathLength - 2 && _path.status() == NavMeshPathStatus::PathPartial;
    if (_path.status() != NavMeshPathStatus::PathInvalid) _hasCheckedIfReachable = true;
    // 5.3 Distance.
    const float distance = MeasuredDistance(position, _moveTarget);

    // Close to the target, or at the end of a path that stops short of it, the corners are of no
    // more help and the final approach heads straight for the target.
    if (!nearEndOfPartial && distance >= 0.5f) {
      // 5.4 Following the path.
      if (_path.status() == NavMeshPathStatus::PathInvalid || _pathLength == 0) updatePath();
      // Reads the index and the path anew at each call, because replanning and passing a corner
      // both change them.
      auto nextPoint = [&]() {
        const int next = _currentPathIndex + 1;
        return next < _pathLength ? _pathPoints[static_cast<std::size_t>(next)] : _moveTarget;
      };
      Vector3 point = nextPoint();
      updateMovePathLength();
      if (!isOnMesh(point)) {
        updatePath();
        point = nextPoint();
      }
      // Keep the point clear of the mesh's edges.
      if (MeasuredDistance(point, _moveTarget) > 0.5f) {
        const int from = _currentPathIndex;
        // An empty path has no corner to start from, so the actor's position takes its place.
        point = clearOfEdges(from < _pathLength ? _pathPoints[static_cast<std::size_t>(from)] : position, point);
      }
      Vector3 direction = Flat(point - position);
      float u = direction.magnitude();
      direction = direction.normalized();
      if (!checkIncomingCollisions(direction, _moveSpeed)) {
        const bool anotherFollows = _currentPathIndex + 2 < _pathLength;
        if (u < 0.2f && anotherFollows) {
          const Vector3 afterNext = _pathPoints[static_cast<std::size_t>(_currentPathIndex + 2)];
          // Between 0.07 and 0.2 from a corner the actor goes on to it if the way bends little.
          // With the corner 0.15 ahead and the following one 4 ahead in line, the product is 0.6
          // and it holds on. If the following one lies 4 to the side, the product is about 0.02
          // and it turns now, cutting the corner slightly.
          const bool holdOn = u > 0.07f && Vector3::Dot(point - position, afterNext - position) > 0.1f;
          if (!holdOn) {
            ++_currentPathIndex;
            point = nextPoint();
            direction = Flat(point - position).normalized();
          }
        }
        // Offsets from 0.12 up to the 0.5 that forces a new path are corrected by leaning back
        // toward the segment; smaller ones are left alone to avoid weaving.
        if (offPath.magnitude() > 0.12f) direction = (offPath + direction).normalized();
        if (!sideStepping) move(direction * _moveSpeed, false);
      }
    } else {
      // 5.5 Final approach.
      _movePathLength = Vector3::Distance(position, _moveTarget);
      if (distance > 0.03f) {
        const Vector3 toTarget = Flat(_moveTarget - position);
        const float l = toTarget.magnitude();
        const Vector3 direction = toTarget.normalized();
        if (!checkIncomingCollisions(direction, _moveSpeed) && !sideStepping) {
          // The last 0.2 metres are slid, since walking could step past the target. Before that
          // the actor walks at half speed, or at full speed when it has taken cover.
          if (l < 0.2f)
            approachExactly(_moveTarget, dt);
          else
            move(direction * (_takenCover ? 1.0f : 0.5f), false);
        }
      } else {
        // Within 0.03 the actor is placed exactly on the target and the walk ends. A repeated
        // InputMoveTo for the same spot then falls under the 0.3 limit and does not start it
        // again.
        if (motor) motor->SetPosition(_moveTarget);
        dropTarget();
      }
    }
  } else {
    // 6. Standing: step aside only for actors coming at us.
    checkIncomingCollisions(Vector3{}, 1.0f);
  }

  // 7. A destination lives only while it is renewed.
  if (_hasMoveTarget && !_keepMovingToTarget) dropTarget();
  _keepMovingToTarget = false;

  // 8. The smoothed movement direction.
  if (motor) {
    const Vector3 actual = motor->MovementDirection();
    // On a near reversal, over about 139 degrees for unit vectors, the new direction is taken at
    // once, because easing between opposites would pass through almost zero.
    if (Vector3::Dot(_moveDirection, actual) < -0.75f)
      _moveDirection = actual;
    else
      _moveDirection = kit::Smooth(_moveDirection, actual, 4.0f, dt);
  }
}

// Makes these members reachable by name, so the strings must match the messages sent. The casts
// pick one signature by its parameters, which keeps the choice clear if overloads exist.
static const TypeRegistration<Actor> kActorType = Reflect<Actor>("Actor")
                                                       .Base<BaseActor>()
                                                       .Field("AvoidOtherActors", &Actor::AvoidOtherActors)
                                                       .Field("ObstructionRadius", &Actor::ObstructionRadius)
                                                       .Method("OnEnterGrass", &Actor::OnEnterGrass)
                                                       .Method("OnLeaveGrass", &Actor::OnLeaveGrass)
                                                       .Method("OnEnterLight", &Actor::OnEnterLight)
                                                       .Method("OnLeaveLight", &Actor::OnLeaveLight)
                                                       .Method("OnEnterDarkness", &Actor::OnEnterDarkness)
                                                       .Method("OnLeaveDarkness", &Actor::OnLeaveDarkness)
                                                       .Method("OnSuccessfulHit", &Actor::OnSuccessfulHit)
                                                       .Method("InputTakeCover", static_cast<void (Actor::*)()>(&Actor::InputTakeCover))
                                                       .Method("InputLeaveCover", static_cast<void (Actor::*)()>(&Actor::InputLeaveCover))
                                                       .Method("MovePathLength", &Actor::MovePathLength);

}  // namespace redoubt
