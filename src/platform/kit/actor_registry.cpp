#include "platform/kit/actor_registry.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace redoubt::kit {

bool IsTeam(const KitActor& actor, const KitActor* relativeTo, ActorTeam team) {
  if (team == ActorTeam::All) return true;
  if (!relativeTo) return false;
  return IsTeam(actor.ActorSide(), relativeTo->ActorSide(), team);
}

ActorRegistry& ActorRegistry::Global() {
  // Actors are components: a world reset destroys them all, so the global registry starts over
  // with it.
  static ActorRegistry registry;
  static const int listener = World::AddResetListener([] { registry.Clear(); });
  (void)listener;
  return registry;
}

void ActorRegistry::Register(KitActor* actor) {
  if (!actors_.Add(actor)) return;
  ++generation_;
  // The result list can never hold more than the registry, so growing it here (by doubling) keeps
  // every query free of allocation.
  if (results_.capacity() < actors_.slotCount()) results_.reserve(2 * actors_.slotCount());
}

// The order stays: queries run in registration order, and callers (nearest-first ties, "the first
// found wins") depend on it staying stable.
void ActorRegistry::Unregister(const KitActor* actor) {
  if (actors_.Remove(actor)) ++generation_;
}

bool ActorRegistry::IsRegistered(const KitActor* actor) const { return actors_.Contains(actor); }

std::span<KitActor* const> ActorRegistry::All() const { return actors_.Items(); }

KitActor* ActorRegistry::ActorOf(const GameObject* object) const {
  if (!object) return nullptr;
  for (KitActor* a : actors_.Items())
    if (a->ActorObject() == object) return a;
  return nullptr;
}

std::span<KitActor* const> ActorRegistry::FindAlive(Vector3 center, float radius, const KitActor* exclude) {
  return find(center, radius, exclude, false);
}

std::span<KitActor* const> ActorRegistry::FindWithDead(Vector3 center, float radius, const KitActor* exclude) {
  return find(center, radius, exclude, true);
}

std::span<KitActor* const> ActorRegistry::find(Vector3 center, float radius, const KitActor* exclude,
                                               bool includeDead) {
  results_.clear();
  if (!(radius >= 0.0f)) return {};
  float r2 = radius * radius;
  for (KitActor* a : actors_.Items()) {
    if (a == exclude) continue;
    // Distance first: most actors are out of reach, and then their state need not be asked.
    if ((a->ActorPosition() - center).sqrMagnitude() > r2) continue;
    if (includeDead || a->IsActorAlive()) results_.push_back(a);
  }
  return results_;
}

void ActorRegistry::Clear() {
  actors_.Clear();
  ++generation_;
  results_.clear();
}

}  // namespace redoubt::kit
