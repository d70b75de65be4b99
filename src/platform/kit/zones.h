#pragma once
// Zones: box volumes on the Zones layer that mark parts of a level — grass, light, darkness, danger,
// places to flee to and places to search. Every kind has its own registry of enabled zones.
//
// A zone is a component beside a `BoxCollider` on the same object; the box is the zone. When the
// zone is created it finds that collider, puts its object on the Zones layer and makes the collider
// a trigger, so characters walk through it and the motor's trigger entries see it. Zones register
// in OnEnable (once) and leave in OnDisable, which the engine runs before any destruction: the
// registries hold plain pointers only while a zone is enabled.

#include <cstdint>
#include <span>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/geometry.h"

namespace redoubt::kit {

/// The kinds of zone, one registry each.
enum class ZoneKind : std::int32_t { Grass = 0, Light = 1, Dark = 2, Danger = 3, Flee = 4, Search = 5 };
inline constexpr int kZoneKindCount = 6;

/// The base of every zone. Sizes are world metres.
class Zone : public Component {
 public:
  virtual ZoneKind Kind() const = 0;

  /// The box collider found when the zone was created, or on first use when it was added after the
  /// zone (null when the object has none: every size
  /// is then 0 and the zone contains nothing).
  BoxCollider* Collider() const;
  /// Box size along the zone's local x, y and z axes times the object's local scale on that axis.
  float Width() const;
  float Height() const;
  float Depth() const;
  /// Height of the lower face of the collider's world bounds (bounds centre minus half height).
  /// Before the collider is in the physics world it is worked out from the transform instead.
  float Bottom() const;
  /// Whether `point` (world) lies inside the box, faces included; turned and scaled boxes too.
  bool Contains(Vector3 point) const;

  /// The message a character's object receives when it enters or leaves a zone of this kind
  /// ("OnEnterGrass", "OnLeaveLight", "OnEnterDarkness" ...), with the zone as the argument;
  /// null for the kinds no message is sent for (danger, flee, search).
  const char* EnterMessage() const;
  const char* LeaveMessage() const;

  // Registries by kind -----------------------------------------------------------------------------
  /// Enabled zones of `kind`, in the order they were enabled.
  static std::span<Zone* const> AllOf(ZoneKind kind);
  /// The enabled zone of `kind` on `object` (the first enabled there), or null.
  static Zone* OfObject(ZoneKind kind, const GameObject* object);
  /// The first enabled zone of `kind`, in registry order, that contains `point`, or null.
  static Zone* AtPoint(ZoneKind kind, Vector3 point);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Finds the collider (once) and makes it a trigger on the Zones layer.
  BoxCollider* Link() const;
  mutable Ref<BoxCollider> collider_;
};

/// One zone kind with its registry: `All`, `Count`, `Get(index)`, `Get(object)`, `At(point)`.
template <class Self, ZoneKind K>
class ZoneOfKind : public Zone {
 public:
  static constexpr ZoneKind kKind = K;
  ZoneKind Kind() const override { return K; }

  /// Enabled zones of this kind, in the order they were enabled (each is a `Self`).
  static std::span<Zone* const> All() { return AllOf(K); }
  static int Count() { return static_cast<int>(AllOf(K).size()); }
  /// The zone at `index` of `All()`, or null outside [0, Count()).
  static Self* Get(int index) {
    std::span<Zone* const> all = AllOf(K);
    return index >= 0 && index < static_cast<int>(all.size()) ? static_cast<Self*>(all[index]) : nullptr;
  }
  /// The enabled zone of this kind on `object`, or null.
  static Self* Get(const GameObject* object) { return static_cast<Self*>(OfObject(K, object)); }
  /// The first enabled zone of this kind containing `point`, or null.
  static Self* At(Vector3 point) { return static_cast<Self*>(AtPoint(K, point)); }
};

/// Grass hides a crouching character (view-distance rule).
class GrassZone final : public ZoneOfKind<GrassZone, ZoneKind::Grass> {};
/// Light cancels darkness (view-distance rule).
class LightZone final : public ZoneOfKind<LightZone, ZoneKind::Light> {};
/// Darkness shortens the view distance of and toward characters in it.
class DarkZone final : public ZoneOfKind<DarkZone, ZoneKind::Dark> {};
/// A place characters should avoid.
class DangerZone final : public ZoneOfKind<DangerZone, ZoneKind::Danger> {};
/// A place characters run to when they flee.
class FleeZone final : public ZoneOfKind<FleeZone, ZoneKind::Flee> {};
/// A place the search cache lays a grid of search points over (see search_cache.h).
class SearchZone final : public ZoneOfKind<SearchZone, ZoneKind::Search> {
 public:
  /// Whether its search points count as investigated only once a searcher reaches them (within
  /// 0.5 m), not when merely seen: for places that cannot be seen into, such as thick bushes.
  bool RequiresReaching = false;
};

/// The zones of the view-distance rule that contain `point`: light, darkness, and grass when
/// `countGrass` (a crouching character, a hiding place). For the rule in geometry.h.
ViewZones ViewZonesAt(Vector3 point, bool countGrass);

}  // namespace redoubt::kit
