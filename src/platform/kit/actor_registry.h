#pragma once
// The kit's global list of actors and its radius queries.
//
// The kit never includes game code: the game's actor component implements `KitActor` and
// registers itself here when it is enabled, and unregisters when it is disabled. The engine runs
// OnDisable before a component is destroyed, so every registered pointer is live; a registry never
// owns its actors.
//
// Queries write into one list shared by every caller of the same registry and return a view of it:
// the view is valid until the next query on that registry (copy it to keep it). Results come in
// query order, which is registration order. Once the registry has grown to its largest size, a
// query allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ordered_registry.h"
#include "platform/kit/geometry.h"

namespace redoubt {
class GameObject;
}

namespace redoubt::kit {

/// What the kit reads of a combat participant. Implemented by the game's actor component.
class KitActor {
 public:
  /// World position of the actor's feet, metres.
  virtual Vector3 ActorPosition() const = 0;
  /// Team side; actors of equal side are friends.
  virtual std::int32_t ActorSide() const = 0;
  virtual bool IsActorAlive() const = 0;
  /// The actor's scene object (null for actors that have none, as in tests).
  virtual GameObject* ActorObject() const = 0;

 protected:
  ~KitActor() = default;
};

/// Whether `actor` belongs to `team` relative to `relativeTo`. `All` matches everyone; `Friendly`
/// and `Enemy` need an actor to compare with and are false when `relativeTo` is null.
bool IsTeam(const KitActor& actor, const KitActor* relativeTo, ActorTeam team);

class ActorRegistry {
 public:
  /// The registry the game's actors use.
  static ActorRegistry& Global();

  /// Adds an actor at the end of the list; a second registration of the same actor is ignored.
  /// Null is ignored.
  void Register(KitActor* actor);
  /// Removes an actor, keeping the order of the others; an unknown actor is ignored.
  void Unregister(const KitActor* actor);
  bool IsRegistered(const KitActor* actor) const;
  /// Every registered actor, in registration order.
  std::span<KitActor* const> All() const;
  int Count() const { return static_cast<int>(actors_.count()); }
  /// The registered actor whose scene object is `object`, or null (also for a null object).
  KitActor* ActorOf(const GameObject* object) const;
  /// Changes whenever an actor is registered or unregistered (or all are forgotten): an answer of
  /// `ActorOf` stays the answer while it is the same, actors keeping their objects meanwhile.
  std::uint64_t Generation() const { return generation_; }

  /// Living actors whose position lies within `radius` metres (3D distance, the boundary
  /// included) of `center`, `exclude` left out (null excludes nobody). A negative or NaN radius
  /// finds nobody. The view lives until the next query on this registry.
  std::span<KitActor* const> FindAlive(Vector3 center, float radius, const KitActor* exclude = nullptr);
  /// The same, dead actors included.
  std::span<KitActor* const> FindWithDead(Vector3 center, float radius, const KitActor* exclude = nullptr);

  /// Forgets every actor (tests, scene resets). Keeps the storage.
  void Clear();

 private:
  std::span<KitActor* const> find(Vector3 center, float radius, const KitActor* exclude, bool includeDead);
  // Mutable: closing the holes left by unregistered actors changes nothing a caller can see.
  mutable OrderedRegistry<KitActor> actors_;
  std::vector<KitActor*> results_;
  std::uint64_t generation_ = 0;
};

}  // namespace redoubt::kit
