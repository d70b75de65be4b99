/*
 * Resolves one melee blow as a sphere overlap and passes the result to whatever it struck.
 * `Strike` limits the aimed point to the reach, picks the nearest collider that is neither the
 * wielder's nor a friend's, and lets a blocking character cancel the blow. Otherwise it deals the
 * damage first and sends the hit messages afterwards. Friendship and the alerts both rest on the
 * registry entry of `Character`, looked up anew on each call.
 */
#include "platform/kit/melee.h"

#include <algorithm>

#include "platform/kit/actor_registry.h"
#include "platform/kit/alerts.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_motor.h"

namespace redoubt::kit {
namespace {

// The walk starts at the object itself, so a root counts as below itself; a null object gives
// false.
bool IsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

KitActor* BaseMelee::Actor() const {
  GameObject* wielder = Character.get();
  return wielder ? ActorRegistry::Global().ActorOf(wielder) : nullptr;
}

// Both sides need a registry entry to be friends, so scenery and unregistered objects can still be
// struck.
bool BaseMelee::IsFriend(const GameObject* object) const {
  KitActor* self = Actor();
  if (!self || !object) return false;
  KitActor* other = ActorRegistry::Global().ActorOf(object);
  return other && other->ActorSide() == self->ActorSide();
}

bool BaseMelee::Strike(Vector3 origin, Vector3 target) {
  GameObject* wielder = Character.get();
  Vector3 way = target - origin;
  float length = way.magnitude();
  // A target within reach is used as it is; a farther one is pulled back along the line. With
  // reach 1.5 and a target 3 m away, the sphere sits at the halfway point.
  Vector3 point = length > std::max(Reach, 0.0f) && length > 0.0f ? origin + way * (Reach / length) : target;
  Physics::OverlapSphere(point, std::max(Radius, 0.0f), overlaps_, HitMask, QueryTriggerInteraction::Ignore);
  // The nearest eligible collider is struck (overlaps come in a fixed, not a distance, order).
  Collider* best = nullptr;
  float bestDistance = 0.0f;
  for (Collider* c : overlaps_) {
    GameObject* object = c ? c->gameObject() : nullptr;
    if (!object || (wielder && IsBelow(object, wielder))) continue;
    BodyPartHealth* zone = object->GetComponent<BodyPartHealth>();
    // A zone is judged by its character, since the zone's own object may be a child without the
    // actor entry.
    if (IsFriend(zone ? zone->CharacterObject() : object)) continue;
    // Squared distances are enough for comparing; on a tie the strict test keeps the earlier
    // collider.
    float d = (c->ClosestPointOnBounds(point) - point).sqrMagnitude();
    if (!best || d < bestDistance) best = c, bestDistance = d;
  }
  if (!best) return false;

  GameObject* object = best->gameObject();
  BodyPartHealth* struckZone = object->GetComponent<BodyPartHealth>();
  GameObject* struck = struckZone ? struckZone->CharacterObject() : object;
  WasBlocked = false;
  if (const CharacterMotor* motor = struck ? struck->GetComponent<CharacterMotor>() : nullptr) {
    // A character blocking with its melee weapon toward the strike takes nothing from it.
    Vector3 toWielder = origin - struck->transform()->position();
    toWielder.y = 0.0f;
    // With height flattened out, a positive dot product means the wielder is anywhere in the
    // half-plane ahead: facing +z, a wielder at z +1 is blocked and one at z -1 is not.
    if (motor->IsBlocking() && Vector3::Dot(motor->Forward(), toWielder) > 0.0f) {
      WasBlocked = true;
      Alerts::Broadcast(best->ClosestPointOnBounds(point), kMeleeAlertRange, AlertType::Melee, wielder, Actor(), false);
      // A blocked blow still counts as a strike; `WasBlocked` tells the caller that no damage or
      // hit message followed.
      return true;
    }
  }
  RaycastHit ray;
  ray.point = best->ClosestPointOnBounds(point);
  Vector3 back = origin - ray.point;
  // An origin within 0.1 mm of the point gives no usable direction, so the normal falls back to
  // up.
  ray.normal = back.sqrMagnitude() > 1e-8f ? back.normalized() : Vector3::up();
  ray.distance = (ray.point - origin).magnitude();
  ray.collider = best;
  ray.rigidbody = best->attachedRigidbody();
  ray.transform = best->transform();
  BodyPartHealth* zone = object->GetComponent<BodyPartHealth>();
  GameObject* character = zone ? zone->CharacterObject() : object;
  float damage = zone ? zone->Deal(Damage, wielder, ray) : Damage;
  // The character's own body collider (the motor's capsule round its zones) takes the blow whole.
  if (CharacterHealth* body = zone ? nullptr : object->GetComponent<CharacterHealth>()) body->Deal(Damage, false);
  Hit hit(ray.point, ray.normal, damage, wielder ? wielder : gameObject(), character, Type, ReactionDelay,
          zone && zone->IsHead);
  Alerts::Broadcast(ray.point, kMeleeAlertRange, AlertType::Melee, wielder, Actor(), false);
  object->SendMessage("OnHit", hit);
  // The second message is only for a zone on a separate object; otherwise the character would
  // receive the same hit twice.
  if (character && character != object) character->SendMessage("OnHit", hit);
  if (wielder) wielder->SendMessage("OnSuccessfulHit", hit);
  return true;
}

// Static objects in one source file initialise from top to bottom, so the side names are
// registered before the `Side` field below.
static const ReflectEnum<MeleeSide> kMeleeSideEnum("MeleeSide", {{"Left", MeleeSide::Left}, {"Right", MeleeSide::Right}});

static const TypeRegistration<BaseMelee> kBaseMeleeType = Reflect<BaseMelee>("BaseMelee")
                                                              .Field("Type", &BaseMelee::Type)
                                                              .Field("Kind", &BaseMelee::Kind)
                                                              .Field("Side", &BaseMelee::Side)
                                                              .Field("Damage", &BaseMelee::Damage)
                                                              .Field("Reach", &BaseMelee::Reach)
                                                              .Field("Radius", &BaseMelee::Radius)
                                                              .Field("HitMask", &BaseMelee::HitMask)
                                                              .Field("ReactionDelay", &BaseMelee::ReactionDelay)
                                                              .Field("Character", &BaseMelee::Character);

}  // namespace redoubt::kit
