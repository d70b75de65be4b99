/*
 * Turns movement orders for a graph-AI character into motor input, frame by frame. An order mostly
 * just records a mode, a target and a speed, and for a destination a path; Step reads them once a
 * frame and drives the motor through the branch for that mode. Nearby actors are checked before
 * ordinary movement, and a side-step chosen there takes over for a short time. Enabled components
 * are listed by their actor, so that characters can see each other's side-steps. Starts, stops,
 * turns and failures go out as messages.
 */
#include "actors/ai_movement.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "actors/actor.h"
#include "actors/side_step.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/layers.h"
#include "platform/kit/navigation.h"

namespace redoubt {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// Every enabled movement by its actor (_movements).
std::unordered_map<const Actor*, AIMovement*>& movements() {
  static std::unordered_map<const Actor*, AIMovement*> map;
  // A function static, so the listener is registered once, on first use of the map. Without the
  // clearing, a world reset would leave pointers to old actors and components in it.
  static const int listener = World::AddResetListener([] { map.clear(); });
  (void)listener;
  return map;
}

}  // namespace

AIMovement* AIMovement::Of(const Actor* actor) {
  auto& map = movements();
  auto it = map.find(actor);
  return it == map.end() ? nullptr : it->second;
}

void AIMovement::Awake() {
  _actor = Ref<Actor>(gameObject()->GetComponent<Actor>());
  _motor = Ref<kit::CharacterMotor>(gameObject()->GetComponent<kit::CharacterMotor>());
  // Room for the longest path the mesh gives, so no later path grows the record mid-fight.
  _path.Reserve(NavMesh::kMaxPathCorners);
  _nearby.reserve(16);
}

void AIMovement::OnEnable() {
  // The actor may have come after this component.
  if (!_actor) _actor = Ref<Actor>(gameObject()->GetComponent<Actor>());
  if (!_motor) _motor = Ref<kit::CharacterMotor>(gameObject()->GetComponent<kit::CharacterMotor>());
  if (const Actor* a = _actor.get()) movements()[a] = this;
}

void AIMovement::OnDisable() {
  auto& map = movements();
  // Searched by component and not by key, so the entry goes even when _actor no longer gives the
  // actor it was made under.
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it->second == this) {
      map.erase(it);
      break;
    }
  }
  _mode = Mode::none;
}

Vector3 AIMovement::position() const {
  const Transform* t = transform();
  return t ? t->position() : Vector3{};
}

Vector3 AIMovement::Destination() const { return _mode == Mode::toPosition ? _target : position(); }

// Orders -------------------------------------------------------------------------------------------

void AIMovement::setDestination(Vector3 destination, float speed) {
  _speed = speed;
  // A repeated order close to the current target changes only the speed, which spares a path
  // computation when the order comes each frame. The distance is measured from the kept _target,
  // so small shifts add up: with steps of 0.2 m the first is ignored and the second, at 0.4 m,
  // replaces the target.
  const bool fresh = _mode != Mode::toPosition || Vector3::Distance(destination, _target) > 0.3f;
  _mode = Mode::toPosition;
  if (fresh) {
    _target = destination;
    updatePath();
  }
}

void AIMovement::ToWalkTo(Vector3 destination) { setDestination(destination, 0.5f); }
void AIMovement::ToRunTo(Vector3 destination) { setDestination(destination, 1.0f); }
void AIMovement::ToSprintTo(Vector3 destination) { setDestination(destination, 2.0f); }

void AIMovement::setDirection(Vector3 direction, float speed) {
  _mode = Mode::inDirection;
  _speed = speed;
  // The order lasts 0.3 s and has to be renewed to go on; Step counts it down, but not in frames
  // spent on a side-step.
  _inDirectionLeft = 0.3f;
  updateDirection(direction, true);
}

void AIMovement::ToWalkInDirection(Vector3 direction) { setDirection(direction, 0.5f); }
void AIMovement::ToRunInDirection(Vector3 direction) { setDirection(direction, 1.0f); }
void AIMovement::ToSprintInDirection(Vector3 direction) { setDirection(direction, 2.0f); }

void AIMovement::setFrom(Vector3 target) {
  _mode = Mode::fromPosition;
  _target = target;
  _speed = 0.5f;
  _side = 0;
}

void AIMovement::ToWalkFrom(Vector3 target) {
  setFrom(target);
  _isRunningAwayTemp = false;
}

void AIMovement::ToRunFrom(Vector3 target) { ToWalkFrom(target); }

void AIMovement::ToSprintFrom(Vector3 target) {
  const Vector3 own = position();
  const float distance = Vector3::Distance(Flat(target), Flat(own));
  if (distance < RollTriggerDistance) {
    if (kit::CharacterMotor* motor = _motor.get()) {
      const Vector3 origin = own + Vector3(0, 0.5f, 0);
      const bool away = distance > 0.01f;
      const float awayAngle = away ? kit::HorizontalAngle(own - target) : 0.0f;
      // Tries up to ten random headings in the half circle away from the target and rolls along
      // the first with 2 m clear. For an away angle of 30 they lie between -60 and 120. On top of
      // the target there is no away direction, so the full circle is drawn from. If all ten are
      // blocked there is no roll, but the order to walk away is still given.
      for (int attempt = 0; attempt < 10; ++attempt) {
        const float angle = away ? awayAngle + Random::Range(-90.0f, 90.0f) : Random::Range(0.0f, 360.0f);
        if (!kit::IsObstacleAhead(origin, kit::HorizontalDirection(angle), 2.0f)) {
          motor->InputRoll(angle);
          break;
        }
      }
    }
  }
  ToWalkFrom(target);
}

void AIMovement::ToKeepSprintingFrom(Vector3 target) {
  setFrom(target);
  _isRunningAwayTemp = true;
  // Three steps of life: stepFromPosition counts 3, 2, 1 and drops the mode in the step that finds
  // 1, after moving. To keep the character going, the order must come again within that time.
  _runningAwayFramesLeft = 3;
}

void AIMovement::ToCircle(Vector3 threat) {
  _mode = Mode::circle;
  _target = threat;
  _speed = 0.5f;
  _side = 0;
  // The query includes triggers, so covers with trigger colliders are found. The first collider
  // that belongs to a cover decides and the rest are not looked at; with no cover near the threat,
  // _side stays 0 and stepCircle picks it.
  Physics::OverlapSphere(threat, 3.0f, coverScratch_, kit::Layers::Cover, QueryTriggerInteraction::Collide);
  for (Collider* c : coverScratch_) {
    const kit::Cover* cover = c ? kit::Cover::Of(c->gameObject()) : nullptr;
    if (!cover) continue;
    const Vector3 toCover = cover->ClosestPointTo(threat, 0.0f, 0.0f) - position();
    if (Vector3::Dot(toCover, cover->Forward()) < 2.0f) _side = Vector3::Dot(toCover, cover->Right()) > 0.0f ? -1 : 1;
    break;
  }
}

// Clears the order only: a side-step under way runs out its time, and a moving character reports
// OnStopMoving from the next Step in which nothing moves it.
void AIMovement::ToStopMoving() { _mode = Mode::none; }
void AIMovement::ToCrouch() { _isCrouching = true; }
void AIMovement::ToStopCrouching() { _isCrouching = false; }

// In these two modes _target is the threat itself. In toPosition it is the destination, which a
// report about the enemy must not overwrite.
void AIMovement::OnThreatPosition(Vector3 position) {
  if (_mode == Mode::fromPosition || _mode == Mode::circle) _target = position;
}

// Helpers ------------------------------------------------------------------------------------------

void AIMovement::updateDirection(Vector3 value, bool force) {
  // For unit vectors 0.95 is a turn of about 18 degrees. The comparison is with the last reported
  // direction, so a slow turn is still reported once it has added up.
  if (!force && Vector3::Dot(value, _direction) >= 0.95f) return;
  _direction = value;
  Message("OnWalkDirection", Variant(value));
}

void AIMovement::updatePath() {
  ++_pathComputations;
  kit::CalculatePath(position(), _target, _path);
  const auto corners = _path.corners();
  _pathLength = std::min(static_cast<int>(corners.size()), kMaxPathPoints);
  std::copy_n(corners.begin(), _pathLength, _pathPoints.begin());
  _currentPathIndex = 0;
  if (_pathLength >= 2) {
    const Vector3 first = Flat(_pathPoints[1] - _pathPoints[0]);
    if (first.magnitude() > 0.3f) updateDirection(first.normalized(), true);
  }
  _hasCheckedIfReachable = false;
  _positionToCheckIfReachable = _target;
}

// The length of the vector is the distance probed, so a unit vector asks about the next metre.
bool AIMovement::meshAllows(Vector3 direction) const {
  const Vector3 p = position();
  return !kit::IsBlocked(p, p + direction);
}

void AIMovement::move(Vector3 direction, float speed, bool noPath) {
  const Vector3 origin = position() + Vector3(0, 0.5f, 0);
  if (kit::IsObstacleAhead(origin, direction, 0.5f)) {
    // Without a path the character slides to the first clear side, and keeps its direction when
    // both are blocked. When heading for a destination, the new path counts from the next step;
    // this frame still moves along the direction passed in.
    if (noPath) {
      const Vector3 side = Vector3::Cross(direction, Vector3::up());
      if (!kit::IsObstacleAhead(origin, side, 0.5f))
        direction = side;
      else if (!kit::IsObstacleAhead(origin, -side, 0.5f))
        direction = -side;
    } else if (_mode == Mode::toPosition) {
      updatePath();
    }
  }
  if (kit::CharacterMotor* motor = _motor.get()) motor->InputMovement(kit::CharacterMovement(direction, speed, 0.0f, false));
  _isMoving = true;
}

void AIMovement::avoid(Vector3 direction, float speed) {
  _avoidingTimer = 0.15f;
  _avoidDirection = direction;
  _avoidSpeed = speed;
  _isAvoidingMover = true;
  move(direction, speed, true);
}

// Two characters close in on each other at most at twice the sprint (6 m/s): in this time and a
// frame of 1/15 s more (the candidates are taken from where the actors stood at the frame's first
// look), the actors found within the radius and the margin hold every one that can be within the
// radius until the next look.
constexpr float kNearbyInterval = 0.1f;
// Two sprinters close at 12 m/s; over 0.1 s plus 1/15 s that is 2.0 m. A longer interval or a
// faster sprint needs a wider margin, or an actor could enter the radius unseen.
constexpr float kNearbyMargin = 2.0f;
constexpr int kNearbyPhases = 6;

namespace {
// Where the living actors stand, in registry order: taken once a frame for every character's look
// (one walk over the registry instead of one per character). The game's actors among the
// registered ones are found again only when actors come or go.
struct Standing {
  BaseActor* actor;
  Vector3 position;
};
// Two caches in one: registered holds until the registry's generation changes, actors until the
// frame changes. The pointers are raw, so they may be used only while the generation that listed
// them stands.
struct Snapshot {
  std::int64_t frame = -1;
  std::uint64_t generation = 0;
  bool listed = false;
  std::vector<BaseActor*> registered;
  std::vector<Standing> actors;
};
const std::vector<Standing>& StandingActors() {
  static Snapshot snapshot;
  static const int listener = World::AddResetListener([] {
    snapshot.frame = -1;
    snapshot.listed = false;
  });
  (void)listener;
  const kit::ActorRegistry& registry = kit::ActorRegistry::Global();
  if (!snapshot.listed || snapshot.generation != registry.Generation()) {
    snapshot.registered.clear();
    for (kit::KitActor* k : registry.All())
      if (auto* a = dynamic_cast<BaseActor*>(k)) snapshot.registered.push_back(a);
    snapshot.actors.reserve(snapshot.registered.size());
    snapshot.generation = registry.Generation();
    snapshot.listed = true;
    snapshot.frame = -1;
  }
  const std::int64_t frame = Time::frameCount();
  if (snapshot.frame != frame) {
    snapshot.frame = frame;
    snapshot.actors.clear();
    for (BaseActor* a : snapshot.registered)
      if (a->IsActorAlive()) snapshot.actors.push_back({a, a->ActorPosition()});
  }
  return snapshot.actors;
}
}  // namespace

void AIMovement::refreshNearby(Vector3 own) {
  const Actor* self = _actor.get();
  if (_nearbyWait < 0.0f) {
    // The first look sets the phase: characters made together look in different frames.
    const auto all = kit::ActorRegistry::Global().All();
    const auto at = std::find(all.begin(), all.end(), static_cast<const kit::KitActor*>(self));
    const int index = static_cast<int>(at - all.begin());
    _nearbyWait = kNearbyInterval * static_cast<float>(index % kNearbyPhases) / kNearbyPhases;
  } else {
    _nearbyWait = kNearbyInterval;
  }
  _nearby.clear();
  // Written as a negation so that NaN is caught too. Squaring would turn a negative radius
  // positive in checkIncomingCollisions; the empty list keeps avoidance off.
  if (!(ObstructionRadius >= 0.0f)) return;
  const float reach = ObstructionRadius + kNearbyMargin;
  for (const Standing& s : StandingActors())
    if (s.actor != self && (s.position - own).sqrMagnitude() <= reach * reach) _nearby.emplace_back(s.actor);
}

// Returns true when a side-step has been started; the motor then already has its input for the
// frame, so callers must not move again. Candidates come from the last look and may be out of
// date, hence the fresh test of distance and life here. Beyond 16 incoming actors the rest are
// ignored, in list order.
bool AIMovement::checkIncomingCollisions(Vector3 ownMovement, float speed) {
  const Actor* self = _actor.get();
  if (!self) return false;
  const Vector3 own = position();
  if (_nearbyWait <= 0.0f) refreshNearby(own);
  constexpr int kMaxIncoming = 16;
  IncomingActor incoming[kMaxIncoming];
  int count = 0;
  // The test of the registry's radius query, on the candidates.
  const float r2 = ObstructionRadius * ObstructionRadius;
  for (const Ref<BaseActor>& ref : _nearby) {
    if (count == kMaxIncoming) break;
    const BaseActor* other = ref.get();
    if (!other || (other->ActorPosition() - own).sqrMagnitude() > r2 || !other->IsActorAlive()) continue;
    // Enemies who both fight do not make way for each other.
    if (other->Side != self->Side && other->IsAggressive && self->IsAggressive) continue;
    // Another character's side-step is its movement's, or its actor's when it has no movement.
    const auto* otherActor = dynamic_cast<const Actor*>(other);
    const AIMovement* otherMovement = otherActor ? Of(otherActor) : nullptr;
    Vector3 step;
    bool avoiding = false;
    if (otherMovement) {
      avoiding = otherMovement->IsAvoiding();
      step = otherMovement->AvoidDirection();
    } else if (otherActor) {
      avoiding = otherActor->IsAvoiding();
      step = otherActor->AvoidDirection();
    }
    IncomingActor in;
    if (!DescribeIncoming(*other, avoiding ? &step : nullptr, ownMovement, in)) continue;
    incoming[count++] = in;
  }
  Vector3 direction;
  if (!ChooseSideStep(own, ownMovement, std::span<const IncomingActor>(incoming, static_cast<std::size_t>(count)),
                      [this](Vector3 d) { return meshAllows(d); }, direction))
    return false;
  avoid(direction, speed);
  return true;
}

// The frame ----------------------------------------------------------------------------------------

void AIMovement::Update() { Step(Time::deltaTime()); }

void AIMovement::Step(float dt) {
  // 1.
  _isMoving = false;
  kit::CharacterMotor* motor = _motor.get();
  // 2. Nothing moves a dead or missing motor.
  if (!motor || !motor->IsAlive()) {
    // Sent here because the return skips the report at the end of the step; clearing _wasMoving
    // keeps it from repeating in later frames.
    if (_wasMoving) Message("OnStopMoving");
    _wasMoving = false;
    _mode = Mode::none;
    return;
  }
  // 3.
  if (_isCrouching) motor->InputCrouch();
  // 4. A side-step in progress runs its time out before anything else moves the character.
  bool sideStepping = false;
  if (_avoidingTimer > 0.0f) {
    _avoidingTimer -= dt;
    if (_avoidingTimer > 0.0f) {
      sideStepping = true;
      move(_avoidDirection, 1.0f, false);
    } else {
      _isAvoidingMover = false;
    }
  }
  if (_nearbyWait > 0.0f) _nearbyWait -= dt;
  // 5. This component steps aside for the character now.
  if (Actor* actor = _actor.get()) actor->AvoidOtherActors = false;

  if (!sideStepping) {
    // A character without an order still makes way for others; the zero vector stands for its lack
    // of movement.
    if (_mode == Mode::none) {
      // 6.
      checkIncomingCollisions(Vector3{}, 1.0f);
    } else {
      // 8.
      const Vector3 toTarget = Flat(_target - position());
      const float a = toTarget.magnitude();
      const Vector3 d = toTarget.normalized();
      const Vector3 s = Vector3::Cross(d, Vector3::up());
      if (_futureCircleDirection == 0) _circleWait = 0.0f;
      // 9.
      switch (_mode) {
        case Mode::inDirection:
          if (checkIncomingCollisions(_direction, _speed)) break;
          if (meshAllows(_direction)) move(_direction, _speed, true);
          _inDirectionLeft -= dt;
          if (_inDirectionLeft <= 0.0f) _mode = Mode::none;
          break;
        case Mode::toPosition:
          stepToPosition(dt, d, a);
          break;
        case Mode::fromPosition:
          stepFromPosition(d, s);
          break;
        case Mode::circle:
          stepCircle(dt, s);
          break;
        case Mode::none:
          break;
      }
    }
  }

  // 10. Reports of a change only: a stopped character hears "OnStopMoving" once.
  if (_isMoving && !_wasMoving) Message("OnMoving");
  if (!_isMoving && _wasMoving) Message("OnStopMoving");
  _wasMoving = _isMoving;
}

void AIMovement::stepToPosition(float dt, Vector3 d, float a) {
  const Vector3 own = position();
  // 1. Path tracking.
  Vector3 offPath;
  if (_currentPathIndex >= _pathLength - 1) {
    updatePath();
  } else {
    offPath = Flat(detail::NearestOnRay(_pathPoints[static_cast<std::size_t>(_currentPathIndex)],
                                _pathPoints[static_cast<std::size_t>(_currentPathIndex + 1)], own) -
                   own);
    if (offPath.magnitude() >= 0.5f) {
      updatePath();
      offPath = {};
    }
  }
  // A partial path ends short of the target. On its last leg, following is given up for the
  // straight approach below, which heads for the target itself.
  const bool nearEndOfPartial =
      _currentPathIndex >= _pathLength - 2 && _path.status() == NavMeshPathStatus::PathPartial;
  // 2. Once per path: a destination the path does not reach.
  if (!_hasCheckedIfReachable && _path.status() != NavMeshPathStatus::PathInvalid) {
    _hasCheckedIfReachable = true;
    if (_pathLength == 0 ||
        Vector3::Distance(_pathPoints[static_cast<std::size_t>(_pathLength - 1)], _positionToCheckIfReachable) >= 0.2f)
      Message("OnPositionUnreachable", Variant(_positionToCheckIfReachable));
  }
  kit::CharacterMotor* motor = _motor.get();
  // 3. Following the path.
  if (a >= 0.3f && !nearEndOfPartial) {
    if (_path.status() == NavMeshPathStatus::PathInvalid || _pathLength == 0) updatePath();
    auto nextPoint = [&]() {
      const int next = _currentPathIndex + 1;
      return next < _pathLength ? _pathPoints[static_cast<std::size_t>(next)] : _target;
    };
    Vector3 point = nextPoint();
    if (!kit::IsOnMesh(point)) {
      updatePath();
      point = nextPoint();
    }
    Vector3 travel = Flat(point - own);
    const float h = travel.magnitude();
    travel = travel.normalized();
    if (checkIncomingCollisions(travel, _speed)) return;
    if (h < 0.2f && _currentPathIndex + 2 < _pathLength) {
      const Vector3 afterNext = _pathPoints[static_cast<std::size_t>(_currentPathIndex + 2)];
      // A corner is passed at 0.2 m when the way bends sharply there, and at 0.07 m when it runs
      // on straight. At 0.15 m from a corner with the next point 1 m straight on, the product is
      // 0.15 * 1.15 = 0.17 and the corner is kept; with the next leg 2 m long at a right angle it
      // is 0.15 * 0.15 = 0.02 and the index moves on.
      if (!(h > 0.07f && Vector3::Dot(point - own, afterNext - own) > 0.1f)) {
        ++_currentPathIndex;
        travel = Flat(nextPoint() - own).normalized();
      }
    }
    // At 0.3 m to the side of the leg, the sum turns the heading about 17 degrees back toward it;
    // up to 0.12 m the deviation is left alone.
    if (offPath.magnitude() > 0.12f) travel = (offPath + travel).normalized();
    if (Vector3::Dot(travel, _direction) < 0.9f) updateDirection(travel, true);
    move(travel, _speed, false);
    return;
  }
  // 4. Arrived.
  if (a <= 0.03f) {
    if (motor) motor->SetPosition(_target);
    _mode = Mode::none;
    return;
  }
  // 5. The last steps.
  if (checkIncomingCollisions(d, _speed)) return;
  if (a < 0.2f) {
    if (motor) {
      motor->InputImmediateCoverSearch();
      // The position is eased directly, at the character's own height, and not through move. That
      // is why _isMoving is set by hand below; otherwise OnStopMoving would go out before arrival.
      motor->SetPosition(kit::Smooth(own, Vector3(_target.x, own.y, _target.z), 6.0f, dt));
    }
    _isMoving = true;
  } else {
    move(d, motor && motor->IsInCover() ? 1.0f : 0.5f, false);
  }
}

void AIMovement::stepFromPosition(Vector3 d, Vector3 s) {
  _pathLength = 0;
  kit::CharacterMotor* motor = _motor.get();
  if (!checkIncomingCollisions(-d, 1.0f)) {
    if (meshAllows(-d)) {
      if (motor) motor->InputMovement(kit::CharacterMovement(-d, 1.0f, 0.0f, false));
      _isMoving = true;
    } else {
      // Side 1 needs both the draw and free room; -1 is taken unchecked and is tested against the
      // mesh next.
      if (_side == 0) _side = Random::Range(0, 10) <= 4 && motor && motor->IsFreeToMove(s, 0.5f, 0.25f) ? 1 : -1;
      if (!meshAllows(s * static_cast<float>(_side))) {
        if (motor && motor->IsFreeToMove(s * static_cast<float>(-_side), 0.5f, 0.25f))
          _side = -_side;
        else
          Message("OnMoveFromFail");
      }
      move(s * static_cast<float>(_side), 1.0f, true);
    }
  }
  updateDirection(-d, false);
  if (_isRunningAwayTemp) {
    if (_runningAwayFramesLeft < 2) _mode = Mode::none;
    --_runningAwayFramesLeft;
  }
}

void AIMovement::stepCircle(float dt, Vector3 s) {
  _pathLength = 0;
  if (_futureCircleDirection != 0) {
    _circleWait -= dt;
    if (_circleWait > 0.0f) return;  // waiting to turn round stands still
    _side = _futureCircleDirection;
    _futureCircleDirection = 0;
  }
  if (_side == 0) _side = Random::Range(0, 10) <= 4 && meshAllows(s) ? 1 : -1;
  const Vector3 way = s * static_cast<float>(_side);
  if (!meshAllows(way)) {
    if (meshAllows(-way)) {
      // The turn is only scheduled: later steps stand still until CircleDelay has run out and then
      // take this as the side. With _side 1 blocked and -1 open, -1 is stored here, and its being
      // nonzero is what marks the wait.
      _futureCircleDirection = -_side;
      _circleWait = CircleDelay;
      return;
    }
    Message("OnCircleFail");
  }
  if (checkIncomingCollisions(way, 1.0f)) return;
  move(way, 1.0f, true);
  updateDirection(way, false);
}

// The strings are the names reflection has for these members, separate from the C++ names:
// renaming a member leaves its string, and whatever refers to it by that string, unchanged.
static const TypeRegistration<AIMovement> kAIMovementType =
    Reflect<AIMovement>("AIMovement")
        .Field("RollTriggerDistance", &AIMovement::RollTriggerDistance)
        .Field("CircleDelay", &AIMovement::CircleDelay)
        .Field("ObstructionRadius", &AIMovement::ObstructionRadius)
        .Field("DebugDestination", &AIMovement::DebugDestination)
        .Field("DebugPath", &AIMovement::DebugPath)
        .Method("ToWalkTo", &AIMovement::ToWalkTo)
        .Method("ToRunTo", &AIMovement::ToRunTo)
        .Method("ToSprintTo", &AIMovement::ToSprintTo)
        .Method("ToWalkInDirection", &AIMovement::ToWalkInDirection)
        .Method("ToRunInDirection", &AIMovement::ToRunInDirection)
        .Method("ToSprintInDirection", &AIMovement::ToSprintInDirection)
        .Method("ToWalkFrom", &AIMovement::ToWalkFrom)
        .Method("ToRunFrom", &AIMovement::ToRunFrom)
        .Method("ToSprintFrom", &AIMovement::ToSprintFrom)
        .Method("ToKeepSprintingFrom", &AIMovement::ToKeepSprintingFrom)
        .Method("ToCircle", &AIMovement::ToCircle)
        .Method("ToStopMoving", &AIMovement::ToStopMoving)
        .Method("ToCrouch", &AIMovement::ToCrouch)
        .Method("ToStopCrouching", &AIMovement::ToStopCrouching)
        .Method("OnThreatPosition", &AIMovement::OnThreatPosition);

}  // namespace redoubt
