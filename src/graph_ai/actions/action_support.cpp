// The helpers the action catalogue shares.

#include "graph_ai/actions/action_support.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/navigation/nav_mesh.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/cover.h"
#include "platform/kit/geometry.h"
#include "platform/kit/gun.h"
#include "platform/kit/layers.h"
#include "platform/kit/navigation.h"
#include "platform/kit/sight.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::actions {

// Turns node parameters into directions, points and objects, and turns those into one update's
// worth of input for a character. The step helpers send a command, then answer running or done
// from what the actor reports, so a node calls them again on each update. Progress that must
// outlast an update, such as distance covered or a started roll, sits in the caller's
// `ActionState`. Detections fill the shared scratch list first and then hand it to `FoundResult`,
// which builds the node's outputs from it.
FieldOptions PositionLike() { return FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::Object); }
FieldOptions DirectionKinds() { return FieldOptions().Accept(ValueType::RelativeDirection).Accept(ValueType::Vector3); }
FieldOptions FacingKinds() {
  return FieldOptions()
      .Accept(ValueType::Facing)
      .Accept(ValueType::RelativeDirection)
      .Accept(ValueType::Vector3)
      .Accept(ValueType::Object);
}
FieldOptions Kind(ValueType type) { return FieldOptions().Accept(type); }

GameObject* ObjectOf(State& state, const Value& v) { return state.Dereference(v).GetObject(); }

Vector3 Unit(Vector3 v) {
  const float m = v.magnitude();
  return m > 1e-5f ? v / m : Vector3{};
}

bool Arrived(Vector3 position, Vector3 destination) {
  return std::fabs(destination.y - position.y) <= 1.0f && FlatDistance(position, destination) < 0.3f;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float sq = Vector3::Dot(ab, ab);
  // A segment of almost no length has no usable direction, and dividing by `sq` would blow up.
  if (sq <= 1e-12f) return a;
  // The clamp keeps the point between the ends: with a = (0,0,0), b = (4,0,0) and p = (6,0,3) the
  // ratio is 24 / 16 = 1.5, cut to 1, which gives b.
  return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / sq);
}

Vector3 GroundAt(Vector3 point, bool& found) {
  Vector3 ground = point;
  found = kit::GroundPosition(point, ground);
  return ground;
}

float PathLength(State& state, Vector3 from, Vector3 to) {
  // Infinity makes an unreachable point lose any "shorter than" comparison. The path is written
  // into `state.Path`, replacing what was there.
  if (!kit::CalculatePath(from, to, state.Path)) return Mathf::Infinity;
  return state.Path.length();
}

Vector3 RandomCandidate(Vector3 own, float minDistance, float maxDistance) {
  const float angle = static_cast<float>(Random::Range(0, 360));
  // Uniform in distance, not in area, so picks crowd toward `own`: from 0 to 10 m, half fall
  // within 5 m, a quarter of the disc.
  const float distance = Random::Range(minDistance, maxDistance);
  return own + kit::HorizontalDirection(angle) * distance;
}

void FaceBy(State& state, AIActor& actor, const Value& facing, Vector3 forward) {
  Vector3 direction;
  if (state.GetFacing(facing, forward, direction)) actor.InputLook(actor.Position() + direction * 100.0f);
}

void MoveByDirection(State& state, AIActor& actor, ActionState& values, Vector3 direction, float magnitude,
                     const Value& facing) {
  // A direction read from a constant or an expression may be any length; only its sense counts,
  // or a long vector would count each metre walked several times and speed the character up.
  const Vector3 d = Unit(direction);
  const Vector3 position = actor.Position();
  // Counts real displacement projected on the direction, so sideways drift adds nothing and being
  // pushed back subtracts: along (1,0,0), a step of (0.3,0,0.4) adds 0.3. It must run before
  // `values.Position` is overwritten.
  values.Covered += Vector3::Dot(d, position - values.Position);
  values.Position = position;
  FaceBy(state, actor, facing, d);
  actor.InputMovement(kit::CharacterMovement(d, magnitude, 0.0f, false));
}

void MovesByDirection::Enter(State& state, int, ActionState& values) {
  // Without this the first update would measure its step from a position left over from before the
  // node was entered.
  if (AIActor* actor = state.actor()) values.Position = actor->Position();
}

std::span<kit::Cover* const> CoversNear(Vector3 center, float radius) {
  static std::vector<Collider*> colliders;
  static std::vector<kit::Cover*> covers;
  // The returned span views this static list, so a second call overwrites the result of the first.
  covers.clear();
  Physics::OverlapSphere(center, radius, colliders, kit::Layers::Cover);
  for (Collider* c : colliders) {
    kit::Cover* cover = c ? kit::Cover::Of(c->gameObject()) : nullptr;
    // A cover with several colliders turns up once per collider; the search keeps its first
    // appearance only.
    if (cover && std::find(covers.begin(), covers.end(), cover) == covers.end()) covers.push_back(cover);
  }
  return covers;
}

bool AnyOtherActorNear(const State& state, Vector3 point, float radius) {
  const GameObject* self = state.Object();
  for (kit::KitActor* k : kit::ActorRegistry::Global().FindAlive(point, radius))
    if (!self || k->ActorObject() != self) return true;
  return false;
}

bool IsNavigationBlocked(Vector3 from, Vector3 to) { return kit::IsBlocked(from, to); }

AIResult RollStep(AIActor& actor, ActionState& values) {
  // Not rolling means "not begun yet" before the start and "finished" after it; `HasStarted` tells
  // the two apart.
  if (!values.HasStarted) {
    // The motor takes the roll in its own update: ask until it rolls.
    if (actor.IsRolling())
      values.HasStarted = true;
    else
      actor.InputRoll(values.Angle);
    return Running();
  }
  return actor.IsRolling() ? Running() : Done();
}

AIResult TurnStep(AIActor& actor, Vector3 d) {
  d = Unit(d);
  const Vector3 own = actor.Position();
  // Both vectors have unit length, so the dot product is the cosine of the angle between them: 5
  // degrees off gives 0.996 and succeeds, 10 degrees gives 0.985 and keeps turning.
  if (Vector3::Dot(d, Unit(actor.BodyLookTarget() - own)) > 0.99f) return AIResult::SuccessOrHold();
  actor.InputLook(own + d * 100.0f);
  return Running();
}

AIResult EquipStep(AIActor& actor, const kit::WeaponDescription* weapon) {
  if (weapon)
    actor.InputEquip(*weapon);
  else
    actor.InputEquip();
  return actor.IsEquipped() ? Done() : Running();
}

bool InSight(State& state, const AIActor& self, Vector3 point, float maxDistance, float obstacleIgnoreDistance) {
  const kit::SightObserver observer{self.TopPosition(), self.HeadDirection(), self.ActorGameObject()};
  return kit::IsInSight(state.StaticWorld(), observer, point, maxDistance, state.FieldOfView, obstacleIgnoreDistance);
}

Vector3 TopOf(kit::KitActor& participant) {
  if (const AIActor* a = AIActor::Of(&participant)) return a->TopPosition();
  return participant.ActorPosition() + Vector3(0, 1.5f, 0);
}

kit::Gun* GunOf(const AIActor& actor) {
  const kit::WeaponDescription* w = actor.Weapon();
  // Null both without a weapon and for a weapon that has no gun; the description keeps ownership.
  return w ? w->Gun.get() : nullptr;
}

std::vector<FoundItem>& FoundScratch() {
  static std::vector<FoundItem> items;
  items.clear();
  return items;
}

AIResult FoundResult(State& state, int layer, std::span<const FoundItem> items, bool closestOnly) {
  if (items.empty()) return AIResult::Failure();
  const Vector3 own = state.actor() ? state.actor()->Position() : Vector3{};
  const FoundItem* closest = nullptr;
  float best = 0;
  Vector3 sum;
  for (const FoundItem& item : items) {
    const float d = Vector3::Distance(item.position, own);
    // The strict comparison lets the earlier item win a tie, and `!closest` takes the first item
    // whatever `best` holds.
    if (!closest || d < best) closest = &item, best = d;
    sum += item.position;
  }
  if (closestOnly) return AIResult::Success({Value(closest->object)});
  const int count = static_cast<int>(items.size());
  // Three items ask for 8 slots, twelve ask for 12.
  ValueArray& store = state.GetArray(state.GetCurrentNode(layer), count > 8 ? count : 8);
  for (int i = 0; i < count; ++i) (*store)[i] = Value(items[i].object);
  // The store is reused update after update: what lies past the count is cleared, so an earlier,
  // longer result leaves nothing behind.
  for (std::size_t i = count; i < store->size(); ++i) (*store)[i] = Value();
  // The count travels with the store because the store can be longer than the result. It is at
  // least 1 here, since an empty list has already failed, so the mean never divides by zero.
  return AIResult::Success(
      {Value(store, count, ValueType::Object), Value(closest->object), Value(sum / static_cast<float>(count))});
}

}  // namespace redoubt::ai::actions
