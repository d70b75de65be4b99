// What the interpreter sees: sight tests, the friend scan, close enemies, the search for a target
// when there is none, the target's timers and the re-check of deaths and spawns not seen when
// they happened.

#include <algorithm>

#include "graph_ai/state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"

namespace redoubt::ai {

namespace {
Vector3 PositionOf(GameObject* o) { return o ? o->transform()->position() : Vector3{}; }
}  // namespace

// Sight tests go through here, so setting _world replaces the physics scene for this character;
// without it the shared physics world is used.
const kit::StaticWorld& State::StaticWorld() const {
  return _world ? *_world : static_cast<const kit::StaticWorld&>(kit::PhysicsStaticWorld::Instance());
}

// One path object serves every character, with room for the longest path reserved on first use.
// Its contents last only until the next user fills it, so finish with it before other code asks
// for it.
NavMeshPath& State::SharedPath() {
  static NavMeshPath path = [] {
    NavMeshPath p;
    p.Reserve(NavMesh::kMaxPathCorners);
    return p;
  }();
  return path;
}

std::vector<Collider*>& State::CoverScratch() {
  // One query at a time, on the game's thread: the room grows once for every character.
  static std::vector<Collider*> scratch;
  return scratch;
}

// Looks from the actor's top position along its head direction, so turning the head changes what
// is seen. Without an actor nothing is in sight.
bool State::inSight(Vector3 point, float maxDistance) {
  if (!_actor) return false;
  kit::SightObserver observer{_actor->TopPosition(), _actor->HeadDirection(), Object()};
  return kit::IsInSight(StaticWorld(), observer, point, maxDistance, FieldOfView, 1.0f);
}

// The height lifts the tested point above the object's origin. The character's own object passes
// without a test, so its own death or spawn is not held back as unseen.
bool State::isVisible(GameObject* object, float height) {
  if (!object) return false;
  if (object == Object()) return true;
  return inSight(PositionOf(object) + Vector3(0, height, 0), ViewDistance);
}

void State::friendScan() {
  // Reset before the early return, so a character without an actor keeps no friends or enemies
  // from an older scan. The counts mark the valid entries; whatever lies beyond them in the lists
  // is left over.
  _friendCount = 0;
  _closeEnemyCount = 0;
  if (!_actor) return;
  const Vector3 own = _actor->Position();
  const std::int32_t side = _actor->ActorSide();
  // Enemies are gathered only when closeEnemyCheck could act on them, which spares the sight tests
  // while the present target is already close.
  const bool collectEnemies =
      _brain->SetVeryCloseTargets &&
      (!Target || Vector3::Distance(PositionOf(Target.get()), own) > _brain->SetCloseTargetThreshold);
  auto found = kit::ActorRegistry::Global().FindAlive(own, _brain->CommunicationDistance);
  // The lists only grow, to the number of actors registered (more than any scan finds), so they
  // grow once and not each time a scan finds one more; their room is reused by later scans.
  const std::size_t room = std::max(found.size(), static_cast<std::size_t>(kit::ActorRegistry::Global().Count()));
  if (_friends.size() < room) _friends.resize(room);
  if (_closeEnemies.size() < room) _closeEnemies.resize(room);
  for (kit::KitActor* k : found) {
    AIActor* a = AIActor::Of(k);
    if (a == _actor) continue;
    GameObject* object = a ? a->ActorGameObject() : k->ActorObject();
    if (!object) continue;
    const std::int32_t otherSide = a ? a->ActorSide() : k->ActorSide();
    if (otherSide == side) {
      // Only friends with an interpreter of their own are kept, since SpreadTargetToFriends feeds
      // its message to that State.
      if (AIAgents::StateOf(object)) _friends[_friendCount++] = object;
    } else if (collectEnemies) {
      const Vector3 p = a ? a->Position() : k->ActorPosition();
      // The distance is tested first because the sight test costs more. Enemies come from the same
      // search as friends, so CommunicationDistance limits them too: with 6 there and a threshold
      // of 10, an enemy at 8 is not found.
      if (Vector3::Distance(p, own) <= _brain->SetCloseTargetThreshold && isVisible(object, 1.0f))
        _closeEnemies[_closeEnemyCount++] = object;
    }
  }
}

void State::closeEnemyCheck() {
  if (!_actor || _closeEnemyCount == 0) return;
  const Vector3 own = _actor->Position();
  // Tested again although friendScan did so, because the target may have changed or moved since
  // the scan.
  if (Target && Vector3::Distance(PositionOf(Target.get()), own) <= _brain->SetCloseTargetThreshold) return;
  GameObject* closest = nullptr;
  float best = 0;
  for (int i = 0; i < _closeEnemyCount; ++i) {
    GameObject* o = _closeEnemies[i].get();
    // The scan's references can outlive their objects, so an enemy destroyed since then reads as
    // null.
    if (!o) continue;
    const float d = Vector3::Distance(PositionOf(o), own);
    if (!closest || d < best) closest = o, best = d;
  }
  if (closest) SetTarget(closest);
}

// Picks the nearest enemy in sight. With one hidden at 12 and two in view at 20 and 15, the one at
// 15 becomes the target. If none is seen, nothing changes.
void State::findVisibleTarget() {
  if (!_actor) return;
  const Vector3 own = _actor->Position();
  const float radius = _actor->GetViewDistance(ViewDistance, false);
  auto found = kit::ActorRegistry::Global().FindAlive(own, radius);
  GameObject* closest = nullptr;
  float best = 0;
  for (kit::KitActor* k : found) {
    AIActor* a = AIActor::Of(k);
    if (!a || a == _actor || a->ActorSide() == _actor->ActorSide() || !a->ActorGameObject()) continue;
    // Aims at the top of the enemy's body and uses the radius the actor gave, which need not equal
    // ViewDistance.
    if (!inSight(a->TopPosition(), radius)) continue;
    const float d = Vector3::Distance(a->Position(), own);
    if (!closest || d < best) closest = a->ActorGameObject(), best = d;
  }
  if (closest) SetTarget(closest);
}

// Handles three cases: a target in sight, one known but unseen, and none. Only the first follows
// the real position; an unseen target keeps its last known place in TargetPosition.
void State::updateTarget(float dt) {
  GameObject* target = Target.get();
  if (target && IsTargetVisible) {
    const Vector3 p = PositionOf(target);
    if (Vector3::Distance(p, TargetPosition) > 0.01f) {
      Feed(AIEvent::NewTargetPosition, false);
      TargetPosition = p;
    }
    TargetVisibleTime += dt;
    TargetInvisibleTime = 0;
    // Tested before this update's time is added, and strictly. With a delay of 1 and steps of 0.5,
    // the tests after a telling read 0.5, 1.0 and 1.5, so the third update tells again.
    if (_brain->TellFriendsAboutTarget && TargetSendTimer > _brain->CommunicateDelay) SpreadTargetToFriends();
    TargetSendTimer += dt;
  } else if (target) {
    TargetVisibleTime = 0;
    TargetInvisibleTime += dt;
    const float t = TargetInvisibleTime;
    // The delay depends on whether the target vanished near cover. Feeding Investigate sets
    // WasInvestigationTriggered in react(), so it comes once until a new position, target or
    // change of sight clears the flag.
    if (_brain->TriggerInvestigation && !WasInvestigationTriggered &&
        ((t > _brain->CoverInvestigationTimer && WasTargetLastSeenNearCover) ||
         (t > _brain->UncoveredInvestigationTimer && !WasTargetLastSeenNearCover)))
      Feed(AIEvent::Investigate, Value(TargetPosition), false);
    // Measured to the remembered place, not to where the unseen target really is. The flag limits
    // this to once per target.
    if (_brain->TriggerTargetTooClose && !WasTargetTooClose && _actor &&
        Vector3::Distance(_actor->Position(), TargetPosition) <= _brain->TargetTooCloseThreshold) {
      Feed(AIEvent::TargetTooClose, false);
      WasTargetTooClose = true;
    }
  } else {
    TargetVisibleTime = 0;
    TargetInvisibleTime = 0;
    if (_brain->SetVisibleTargetIfNone && _targetSearchDelay <= 0) {
      findVisibleTarget();
      // The random part keeps characters without a target from all searching in the same update.
      _targetSearchDelay = Random::Range(0.4f, 0.6f);
    }
  }
}

// True if the target is in cover, or if a cover near its last known place does not have this
// character in front of it.
bool State::nearCoverUnseen() {
  if (AIActor* ta = TargetActor(); ta && ta->Cover()) return true;
  const Vector3 own = _actor ? _actor->Position() : Vector3{};
  // The list is shared by all characters, so nothing called inside the loop may start another
  // query with it.
  std::vector<Collider*>& colliders = CoverScratch();
  Physics::OverlapSphere(TargetPosition, _brain->CoverCheckRange, colliders, kit::Layers::Cover);
  for (Collider* c : colliders) {
    const kit::Cover* cover = c ? kit::Cover::Of(c->gameObject()) : nullptr;
    if (cover && !cover->IsInFront(own, 0)) return true;
  }
  return false;
}

// The caller passes the old state because setTarget clears IsTargetVisible first. Without a change
// the function returns before touching the timers, so they keep running and no event is fed.
void State::UpdateTargetVisibility(bool previousValue) {
  bool visible = false;
  if (GameObject* target = Target.get()) {
    AIActor* ta = TargetActor();
    const Vector3 aim = ta ? ta->TopPosition() : PositionOf(target) + Vector3(0, 1.5f, 0);
    visible = inSight(aim, ViewDistance);
  }
  IsTargetVisible = visible;
  if (visible == previousValue) return;
  if (Target) WasSearchTriggered = false;
  WasInvestigationTriggered = false;
  TargetVisibleTime = TargetInvisibleTime = 0;
  if (visible) {
    Feed(AIEvent::TargetVisible, false);
  } else {
    // Worked out before TargetInvisible goes out. It selects the investigation delay in
    // updateTarget and affects the AimTarget value.
    WasTargetLastSeenNearCover = nearCoverUnseen();
    Feed(AIEvent::TargetInvisible, false);
  }
}

void State::deathCheck() {
  // Feeding may change the check lists (a seen death leaves them), so walk a copy.
  _checkRemove.assign(_deathCheck.begin(), _deathCheck.end());
  for (const Ref<GameObject>& ref : _checkRemove) {
    GameObject* o = ref.get();
    if (!o) {
      std::erase(_deathCheck, ref);  // destroyed meanwhile: nothing left to see
      continue;
    }
    if (!isVisible(o, 1.0f)) continue;
    // The event follows the object's present state, not the one held back: someone who died and
    // came back unseen is reported as Resurrected.
    if (AIActor* a = AIActor::Of(o)) Feed(a->IsAlive() ? AIEvent::Resurrected : AIEvent::Dead, Value(o), false);
    // An object without an AIActor feeds nothing but leaves the list as well, so it is not tested
    // on every later pass.
    std::erase(_deathCheck, ref);
  }
  _checkRemove.assign(_spawnCheck.begin(), _spawnCheck.end());
  for (const Ref<GameObject>& ref : _checkRemove) {
    GameObject* o = ref.get();
    if (!o) {
      std::erase(_spawnCheck, ref);
      continue;
    }
    if (!isVisible(o, 1.0f)) continue;
    if (AIActor::Of(o)) Feed(AIEvent::Spawned, Value(o), false);
    std::erase(_spawnCheck, ref);
  }
  // Lets go of the references while keeping the list's room for the next check.
  _checkRemove.clear();
}

}  // namespace redoubt::ai
