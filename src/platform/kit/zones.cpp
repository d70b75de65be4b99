#include "platform/kit/zones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/ordered_registry.h"
#include "platform/kit/layers.h"

namespace redoubt::kit {
namespace {

// Enabled zones per kind, in the order they were enabled. A world reset drops them all (the zones
// are gone with the world).
std::array<OrderedRegistry<Zone>, kZoneKindCount>& Registries() {
  static std::array<OrderedRegistry<Zone>, kZoneKindCount> registries;
  static const int listener = World::AddResetListener([] {
    for (OrderedRegistry<Zone>& r : registries) r.Clear();
  });
  (void)listener;
  return registries;
}

OrderedRegistry<Zone>* RegistryOf(ZoneKind kind) {
  int k = static_cast<int>(kind);
  return k >= 0 && k < kZoneKindCount ? &Registries()[k] : nullptr;
}

}  // namespace

BoxCollider* Zone::Link() const {
  if (BoxCollider* box = collider_.get()) return box;
  BoxCollider* box = GetComponent<BoxCollider>();
  if (!box) return nullptr;
  collider_ = box;
  // A zone is a volume characters walk through: a trigger on the Zones layer, whatever the scene
  // said, so that the motor's trigger entries report it and no cast for static geometry hits it.
  gameObject()->SetLayer(LayerIndex::Zones);
  box->isTrigger = true;
  box->Sync();
  return box;
}

BoxCollider* Zone::Collider() const { return Link(); }

float Zone::Width() const {
  BoxCollider* box = Link();
  return box ? box->size.x * transform()->localScale().x : 0.0f;
}
float Zone::Height() const {
  BoxCollider* box = Link();
  return box ? box->size.y * transform()->localScale().y : 0.0f;
}
float Zone::Depth() const {
  BoxCollider* box = Link();
  return box ? box->size.z * transform()->localScale().z : 0.0f;
}

float Zone::Bottom() const {
  BoxCollider* box = Link();
  if (!box) return transform()->position().y;
  if (box->isInWorld()) {
    Bounds b = box->bounds();
    return b.center.y - b.extents.y;
  }
  // Not in the physics world yet: the lowest corner of the transformed box.
  float lowest = Mathf::Infinity;
  for (int i = 0; i < 8; ++i) {
    Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    Vector3 corner = box->center + Vector3::Scale(sign, box->size);
    lowest = std::min(lowest, transform()->TransformPoint(corner).y);
  }
  return lowest;
}

bool Zone::Contains(Vector3 point) const {
  BoxCollider* box = Link();
  if (!box) return false;
  Vector3 local = transform()->InverseTransformPoint(point) - box->center;
  // A small tolerance so that points on a face, after the round trip through the transform, count.
  constexpr float kTolerance = 1e-4f;
  return std::fabs(local.x) <= box->size.x * 0.5f + kTolerance && std::fabs(local.y) <= box->size.y * 0.5f + kTolerance &&
         std::fabs(local.z) <= box->size.z * 0.5f + kTolerance;
}

const char* Zone::EnterMessage() const {
  switch (Kind()) {
    case ZoneKind::Grass: return "OnEnterGrass";
    case ZoneKind::Light: return "OnEnterLight";
    case ZoneKind::Dark: return "OnEnterDarkness";
    default: return nullptr;
  }
}

const char* Zone::LeaveMessage() const {
  switch (Kind()) {
    case ZoneKind::Grass: return "OnLeaveGrass";
    case ZoneKind::Light: return "OnLeaveLight";
    case ZoneKind::Dark: return "OnLeaveDarkness";
    default: return nullptr;
  }
}

std::span<Zone* const> Zone::AllOf(ZoneKind kind) {
  OrderedRegistry<Zone>* r = RegistryOf(kind);
  return r ? r->Items() : std::span<Zone* const>();
}

Zone* Zone::OfObject(ZoneKind kind, const GameObject* object) {
  if (!object) return nullptr;
  for (Zone* z : AllOf(kind))
    if (z->gameObject() == object) return z;
  return nullptr;
}

Zone* Zone::AtPoint(ZoneKind kind, Vector3 point) {
  for (Zone* z : AllOf(kind))
    if (z->Contains(point)) return z;
  return nullptr;
}

void Zone::Awake() { Link(); }

void Zone::OnEnable() {
  Link();
  if (OrderedRegistry<Zone>* r = RegistryOf(Kind())) r->Add(this);
}

void Zone::OnDisable() {
  if (OrderedRegistry<Zone>* r = RegistryOf(Kind())) r->Remove(this);
}

ViewZones ViewZonesAt(Vector3 point, bool countGrass) {
  ViewZones zones;
  zones.inLight = Zone::AtPoint(ZoneKind::Light, point) != nullptr;
  zones.inDarkness = Zone::AtPoint(ZoneKind::Dark, point) != nullptr;
  zones.inGrass = countGrass && Zone::AtPoint(ZoneKind::Grass, point) != nullptr;
  return zones;
}

// Every kind registers after the base, in this one file, so the base is known first.
static const TypeRegistration<Zone> kZoneType = Reflect<Zone>("Zone");
static const TypeRegistration<GrassZone> kGrassZoneType = Reflect<GrassZone>("GrassZone").Base<Zone>();
static const TypeRegistration<LightZone> kLightZoneType = Reflect<LightZone>("LightZone").Base<Zone>();
static const TypeRegistration<DarkZone> kDarkZoneType = Reflect<DarkZone>("DarkZone").Base<Zone>();
static const TypeRegistration<DangerZone> kDangerZoneType = Reflect<DangerZone>("DangerZone").Base<Zone>();
static const TypeRegistration<FleeZone> kFleeZoneType = Reflect<FleeZone>("FleeZone").Base<Zone>();
static const TypeRegistration<SearchZone> kSearchZoneType =
    Reflect<SearchZone>("SearchZone").Base<Zone>().Field("RequiresReaching", &SearchZone::RequiresReaching);

}  // namespace redoubt::kit
