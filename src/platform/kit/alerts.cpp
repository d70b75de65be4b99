#include "platform/kit/alerts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/hearing.h"
#include "platform/kit/layers.h"
#include "platform/engine/world.h"

namespace redoubt::kit {
namespace {

// One registered object that hears: the listener and the hearing on it (either may be null), and
// its Character-layer collider, found once and looked for again when it is gone.
struct Hearer {
  Ref<GameObject> object;
  AlertListener* listener = nullptr;
  CharacterHearing* hearing = nullptr;
  Ref<Collider> collider;
};

// Registered pointers live between their owners' OnEnable and OnDisable (the engine runs OnDisable
// before any destruction); a world reset forgets them all.
//
// Entries stay in the order their objects first registered. An entry left with neither a listener
// nor a hearing is a hole: it is no longer found for its object (one registering again gets a new
// entry, at the end), and the holes are dropped in one pass once they are half the list, or before
// the next broadcast walks it. Registering and leaving are then O(1), not a walk of every hearer.
//
// Broadcasts in progress: a hearer that broadcasts in turn (an AI that shouts) must not disturb the
// walk, so an entry emptied while broadcasting stays as it is (and is found again for its object)
// until the broadcast ends.
struct Registry {
  std::vector<Hearer> hearers;
  std::unordered_map<ObjectId, size_t> byObject;  // the entry found for an object
  std::unordered_map<const AlertListener*, ObjectId> listeners;
  std::unordered_map<const CharacterHearing*, ObjectId> hearings;
  size_t holes = 0;
  bool emptiedWhileBroadcasting = false;
};

Registry& Hearers() {
  static Registry r;
  static const int listener = World::AddResetListener([] { r = Registry(); });
  (void)listener;
  return r;
}

// Broadcasts in progress: a hearer that broadcasts in turn (an AI that shouts) must not disturb the
// walk, so removals while broadcasting only clear the entry and the list is compacted afterwards.
int g_broadcasting = 0;

bool Empty(const Hearer& h) { return !h.listener && !h.hearing; }

// Drops the empty entries in one pass, keeping the order; the index is updated in place (a fight's
// deaths allocate nothing here).
void Compact() {
  Registry& r = Hearers();
  size_t kept = 0;
  for (size_t i = 0; i < r.hearers.size(); ++i) {
    Hearer& h = r.hearers[i];
    auto at = r.byObject.find(h.object.id());
    const bool indexedHere = at != r.byObject.end() && at->second == i;
    if (Empty(h)) {
      if (indexedHere) r.byObject.erase(at);  // emptied while broadcasting
      continue;
    }
    if (kept != i) {
      at->second = kept;
      r.hearers[kept] = std::move(h);
    }
    ++kept;
  }
  r.hearers.resize(kept);
  r.holes = 0;
  r.emptiedWhileBroadcasting = false;
}

Hearer& EntryFor(GameObject* object) {
  Registry& r = Hearers();
  auto [at, added] = r.byObject.try_emplace(object->id(), r.hearers.size());
  if (added) r.hearers.push_back({Ref<GameObject>(object), nullptr, nullptr, {}});
  return r.hearers[at->second];
}

// After `h` lost its listener or its hearing.
void Left(Hearer& h) {
  if (!Empty(h)) return;
  Registry& r = Hearers();
  if (g_broadcasting) {
    r.emptiedWhileBroadcasting = true;
    return;
  }
  r.byObject.erase(h.object.id());
  if (++r.holes * 2 >= r.hearers.size()) Compact();
}

Collider* BodyCollider(Hearer& h, GameObject* object) {
  Collider* c = h.collider.get();
  // The kept collider counts only while it lives on this object and is no trigger. A failed search
  // is not remembered, so a collider added later is found by the next broadcast.
  if (c && c->gameObject() == object && !c->isTrigger) return c;
  for (const auto& component : object->components())
    if (auto* found = dynamic_cast<Collider*>(component.get()); found && !found->isTrigger) {
      h.collider = Ref<Collider>(found);
      return found;
    }
  return nullptr;
}

}  // namespace

Event<const GeneratedAlert&>& Alerts::Broadcasted() {
  // Process-wide: the listeners of a world's objects go with the world at its reset; those the
  // process registered before the first reset (forwarders set up at start) stay.
  static Event<const GeneratedAlert&> event;
  static const int reset = World::AddResetListener([] {
    static const ListenerId process = event.lastId();
    event.RemoveAddedAfter(process);
  });
  (void)reset;
  return event;
}

void Alerts::AddListener(AlertListener* listener, GameObject* object) {
  if (!listener || !object) return;
  RemoveListener(listener);
  Hearer& h = EntryFor(object);
  if (h.listener) Hearers().listeners.erase(h.listener);  // an object hears through one listener
  h.listener = listener;
  Hearers().listeners[listener] = object->id();
}

void Alerts::RemoveListener(const AlertListener* listener) {
  Registry& r = Hearers();
  auto it = r.listeners.find(listener);
  if (it == r.listeners.end()) return;
  Hearer& h = r.hearers[r.byObject.at(it->second)];
  r.listeners.erase(it);
  h.listener = nullptr;
  Left(h);
}

void Alerts::AddHearing(CharacterHearing* hearing) {
  if (!hearing || !hearing->gameObject()) return;
  RemoveHearing(hearing);
  Hearer& h = EntryFor(hearing->gameObject());
  if (h.hearing) Hearers().hearings.erase(h.hearing);
  h.hearing = hearing;
  Hearers().hearings[hearing] = hearing->gameObject()->id();
}

void Alerts::RemoveHearing(const CharacterHearing* hearing) {
  Registry& r = Hearers();
  auto it = r.hearings.find(hearing);
  if (it == r.hearings.end()) return;
  Hearer& h = r.hearers[r.byObject.at(it->second)];
  r.hearings.erase(it);
  h.hearing = nullptr;
  Left(h);
}

int Alerts::HearerCount() {
  int n = 0;
  for (const Hearer& h : Hearers().hearers) n += (h.listener ? 1 : 0) + (h.hearing ? 1 : 0);
  return n;
}

void Alerts::Broadcast(const GeneratedAlert& alert) {
  if (!(alert.Range > 0.0f)) return;
  Broadcasted().Raise(alert);
  if (!g_broadcasting && Hearers().holes) Compact();
  ++g_broadcasting;
  std::vector<Hearer>& hearers = Hearers().hearers;
  // By index: a hearer that registers another while hearing may grow the list.
  for (size_t i = 0; i < hearers.size(); ++i) {
    GameObject* object = hearers[i].object.get();
    if (!object || !object->activeInHierarchy() || object->layer() != LayerIndex::Character) continue;
    Collider* body = BodyCollider(hearers[i], object);
    if (!body || !body->isActiveAndEnabled()) continue;
    if ((body->ClosestPointOnBounds(alert.Position) - alert.Position).magnitude() > alert.Range) continue;
    if (AlertListener* listener = hearers[i].listener) listener->Hear(alert);
    if (i >= hearers.size()) break;
    if (CharacterHearing* hearing = hearers[i].hearing) {
      float distance = (hearing->transform()->position() - alert.Position).magnitude();
      if (hearing->isActiveAndEnabled() && hearing->CanHear(alert, distance)) hearing->Hear(alert);
    }
  }
  --g_broadcasting;
  if (!g_broadcasting && Hearers().emptiedWhileBroadcasting) Compact();
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, bool isHostile, GameObject* object,
                       KitActor* actor, bool isDirect) {
  Broadcast(GeneratedAlert(position, range, type, isHostile, object, actor, isDirect));
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, KitActor* actor, bool isDirect) {
  // A null actor leaves the alert without an object as well.
  Broadcast(position, range, type, IsHostile(type), actor ? actor->ActorObject() : nullptr, actor, isDirect);
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, GameObject* object, KitActor* actor,
                       bool isDirect) {
  Broadcast(position, range, type, IsHostile(type), object, actor, isDirect);
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, bool isHostile, KitActor* actor,
                       bool isDirect) {
  Broadcast(position, range, type, isHostile, actor ? actor->ActorObject() : nullptr, actor, isDirect);
}

static const ReflectEnum<AlertType> kAlertTypeEnum("AlertType", {{"Any", AlertType::Any},
                                                                 {"Locomotion", AlertType::Locomotion},
                                                                 {"Hit", AlertType::Hit},
                                                                 {"Death", AlertType::Death},
                                                                 {"GunFire", AlertType::GunFire},
                                                                 {"GunHandling", AlertType::GunHandling},
                                                                 {"Melee", AlertType::Melee},
                                                                 {"Explosion", AlertType::Explosion},
                                                                 {"Chat", AlertType::Chat}});

}  // namespace redoubt::kit
