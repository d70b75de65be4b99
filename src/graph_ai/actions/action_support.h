#pragma once
// What the movement, cover, weapon, detection and search actions share: the result words, the
// accepted kinds of their parameters, reading a parameter for the character, facing, moving along
// a direction, arrival, the gun in hand, and the result of a detection or a query.
//
// Every action keeps its per-character data in the node's `ActionState`; these helpers keep none
// either (the item list of a detection is scratch used within one update).

#include <span>
#include <vector>

#include "graph_ai/ai_actor.h"
#include "graph_ai/ai_result.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "graph_ai/value.h"
#include "platform/engine/math.h"
#include "platform/kit/inventory.h"
#include "platform/kit/weapon.h"

namespace redoubt {
class GameObject;
}
namespace redoubt::kit {
class Cover;
class Gun;
struct WeaponDescription;
class KitActor;
}  // namespace redoubt::kit

namespace redoubt::ai::actions {

// Result words ---------------------------------------------------------------------------------

/// Running: hold for 0 s; the node is updated again next frame.
inline AIResult Running() { return AIResult::Hold(0); }
/// Done: the node is not updated again; its success trigger is retried every step.
inline AIResult Done() { return AIResult::Finish(); }

// Accepted kinds and defaults -------------------------------------------------------------------

/// A position: a point (`Vector3`) or a scene object, read with `State::GetPosition`.
FieldOptions PositionLike();
/// A direction: one of the eight relative directions or a world vector (`State::GetDirection`).
FieldOptions DirectionKinds();
/// Where to look while moving: a facing, a relative direction, a point or an object.
FieldOptions FacingKinds();
/// A single kind.
FieldOptions Kind(ValueType type);

/// The point (0, 0, 0).
inline Value ZeroPosition() { return Value(Vector3{}); }
inline Value SpeedValue(int speed) { return Value::Enum(ValueType::Speed, speed); }
inline Value FacingNone() { return Value::Enum(ValueType::Facing, 0); }
inline Value ForwardDirection() { return Value::Enum(ValueType::RelativeDirection, 0); }
inline constexpr int kWalk = 0, kRun = 1, kSprint = 2;

// Reading parameters -----------------------------------------------------------------------------

inline float FloatOf(State& state, const Value& v) { return state.Dereference(v).Float(); }
inline bool BoolOf(State& state, const Value& v) { return state.Dereference(v).Bool(); }
inline int IntOf(State& state, const Value& v) { return state.Dereference(v).Int(); }
GameObject* ObjectOf(State& state, const Value& v);
/// The movement magnitude of a `Speed` parameter: Walk 0.5, Run 1, Sprint 2.
inline float MagnitudeOf(State& state, const Value& speed) { return ai::MagnitudeOf(IntOf(state, speed)); }

// Geometry ---------------------------------------------------------------------------------------

/// `v` divided by its length, or zero when the length is at most 1e-5.
Vector3 Unit(Vector3 v);
/// `v` with its vertical part dropped.
inline Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
/// The horizontal distance between two points.
inline float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }
/// At a destination: at most 1 m above or below it and less than 0.3 m from it horizontally.
bool Arrived(Vector3 position, Vector3 destination);
/// The point of the segment [a, b] nearest to `p`.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);
/// The standable point nearest to `point` (the navigation surface), or `found` false.
Vector3 GroundAt(Vector3 point, bool& found);
/// The length of a complete or partial navigation path between two points; infinity without one.
float PathLength(State& state, Vector3 from, Vector3 to);

/// The random pick of a destination around `own`: up to 32 attempts, each a uniform whole angle in
/// [0, 360) degrees and a uniform distance in [minDistance, maxDistance], moved to standable ground.
/// `accept(raw, grounded)` judges a candidate (before and after grounding); the first accepted
/// grounded candidate is returned, else `own` with `found` false.
template <class Accept>
Vector3 PickRandomDestination(Vector3 own, float minDistance, float maxDistance, Accept&& accept, bool& found);

// Driving the character ---------------------------------------------------------------------------

/// Faces by a `Facing` parameter: when `GetFacing(facing, forward)` gives a direction, the actor
/// looks 100 m along it.
void FaceBy(State& state, AIActor& actor, const Value& facing, Vector3 forward);
/// Moves along `direction` (normalised here, zero stays zero): adds the distance covered along it
/// since the last update to `values.Covered` (the last position is `values.Position`), faces by
/// `facing` with the direction as forward and gives the actor the movement.
void MoveByDirection(State& state, AIActor& actor, ActionState& values, Vector3 direction, float magnitude,
                     const Value& facing);

/// Base of the actions that move by direction: entering the node starts the count of the distance
/// covered at the character's position.
class MovesByDirection : public BaseAction {
 public:
  void Enter(State& state, int layer, ActionState& values) override;
};

/// The covers with a collider on the cover layer within `radius` of `center`, each once, in the
/// order the query finds their colliders. The list is scratch, valid within one update.
std::span<kit::Cover* const> CoversNear(Vector3 center, float radius);

/// Other living actors within `radius` of `point` than the character itself.
bool AnyOtherActorNear(const State& state, Vector3 point, float radius);

/// Whether a straight walk on the navigation surface from `from` toward `to` meets an edge.
bool IsNavigationBlocked(Vector3 from, Vector3 to);

/// The roll of the roll actions toward `values.Angle`: asked for until the actor rolls, then
/// running while it rolls and done after.
AIResult RollStep(AIActor& actor, ActionState& values);

/// The turn of the turn actions toward the direction `d` (normalised here): succeeds (may hold)
/// once the body looks within about 8 degrees of it, else turns the body toward it.
AIResult TurnStep(AIActor& actor, Vector3 d);

/// Equipping a weapon the weapon actions chose: the current one (`weapon` null) or one of the
/// inventory. Done once the actor reports it equipped, else running.
AIResult EquipStep(AIActor& actor, const kit::WeaponDescription* weapon);

/// The sight test from the character's eyes (its top, looking where its head faces) with the
/// `State`'s field of view.
bool InSight(State& state, const AIActor& self, Vector3 point, float maxDistance, float obstacleIgnoreDistance);

/// Where a participant of the kit's registry is aimed at and looked for: an actor's top, else a
/// point 1.5 m above its feet.
Vector3 TopOf(kit::KitActor& participant);

/// The choice of ArmGun and ArmMelee, then equipping it: the current weapon when it is of the kind
/// wanted, else the first such weapon of the inventory; unless `givenKindOnly`, then the first
/// inventory weapon of any kind, else the current weapon when it is of any kind. Fails (equipping
/// nothing) when none is. `isKind` and `isAny` judge a weapon description.
template <class IsKind, class IsAny>
AIResult ArmChosen(AIActor& actor, bool givenKindOnly, IsKind&& isKind, IsAny&& isAny);

/// The gun of the actor's current weapon, or null.
kit::Gun* GunOf(const AIActor& actor);

// Detection and query results -------------------------------------------------------------------

/// One thing a detection or a query found.
struct FoundItem {
  GameObject* object = nullptr;
  Vector3 position;
};

/// The scratch list detections and queries fill (emptied here; valid within one update).
std::vector<FoundItem>& FoundScratch();

/// The declaration shared by the detections and queries: success "Found" with the items (as
/// `arrayName`: "All" for detections, "Array" for queries), "Closest" and "Average Position",
/// failure "None"; like the actor detections, every one permits moving, aiming, firing and
/// crouching, so that a character keeps doing what it does while it watches.
template <class T>
NodeClassBuilder<T>& FoundResults(NodeClassBuilder<T>& builder, const char* arrayName) {
  return builder.Success("Found")
      .SuccessParameter(arrayName, ValueType::Object, true)
      .SuccessParameter("Closest", ValueType::Object)
      .SuccessParameter("Average Position", ValueType::Vector3)
      .Failure("None")
      .AllowMove()
      .AllowAimAndFire()
      .AllowCrouch();
}

/// The result of a detection or a query for the items found: a failure when there are none; else
/// a success carrying the items' objects as an array (the node's scratch store, at least 8 long),
/// the item nearest to the character (the first wins ties) and the mean of their positions. With
/// `closestOnly` the success carries only the nearest item's object.
AIResult FoundResult(State& state, int layer, std::span<const FoundItem> items, bool closestOnly = false);

// ---------------------------------------------------------------------------------------------------

Vector3 RandomCandidate(Vector3 own, float minDistance, float maxDistance);

template <class IsKind, class IsAny>
AIResult ArmChosen(AIActor& actor, bool givenKindOnly, IsKind&& isKind, IsAny&& isAny) {
  const kit::WeaponDescription* current = actor.Weapon();
  const kit::CharacterInventory* inventory = actor.Inventory();
  const std::span<const kit::WeaponDescription> carried =
      inventory ? std::span<const kit::WeaponDescription>(inventory->Weapons)
                : std::span<const kit::WeaponDescription>();
  if (current && isKind(*current)) return EquipStep(actor, nullptr);
  for (const kit::WeaponDescription& w : carried)
    if (isKind(w)) return EquipStep(actor, &w);
  if (!givenKindOnly) {
    for (const kit::WeaponDescription& w : carried)
      if (isAny(w)) return EquipStep(actor, &w);
    if (current && isAny(*current)) return EquipStep(actor, nullptr);
  }
  return AIResult::Failure();
}

template <class Accept>
Vector3 PickRandomDestination(Vector3 own, float minDistance, float maxDistance, Accept&& accept, bool& found) {
  constexpr int kAttempts = 32;
  found = false;
  for (int i = 0; i < kAttempts; ++i) {
    const Vector3 raw = RandomCandidate(own, minDistance, maxDistance);
    bool standable = false;
    const Vector3 grounded = GroundAt(raw, standable);
    if (standable && accept(raw, grounded)) {
      found = true;
      return grounded;
    }
  }
  return own;
}

}  // namespace redoubt::ai::actions
