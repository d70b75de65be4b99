#include "platform/kit/alerts.h"

#include <algorithm>
#include <cmath>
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
std::vector<Hearer>& Hearers() {
  static std::vector<Hearer> hearers;
  static const int listener = World::AddResetListener([] { hearers.clear(); });
  (void)listener;
  return hearers;
}

// Broadcasts in progress: a hearer that broadcasts in turn (an AI that shouts) must not disturb the
// walk, so removals while broadcasting only clear the entry and the list is compacted afterwards.
int g_broadcasting = 0;

void Compact() {
  if (g_broadcasting) return;
  std::erase_if(Hearers(), [](const Hearer& h) { return !h.listener && !h.hearing; });
}

Hearer& EntryFor(GameObject* object) {
  std::vector<Hearer>& hearers = Hearers();
  for (Hearer& h : hearers)
    if (h.object.get() == object) return h;
  hearers.push_back({Ref<GameObject>(object), nullptr, nullptr, {}});
  return hearers.back();
}

Collider* BodyCollider(Hearer& h, GameObject* object) {
  Collider* c = h.collider.get();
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
  EntryFor(object).listener = listener;
}

void Alerts::RemoveListener(const AlertListener* listener) {
  for (Hearer& h : Hearers())
    if (h.listener == listener) h.listener = nullptr;
  Compact();
}

void Alerts::AddHearing(CharacterHearing* hearing) {
  if (!hearing || !hearing->gameObject()) return;
  RemoveHearing(hearing);
  EntryFor(hearing->gameObject()).hearing = hearing;
}

void Alerts::RemoveHearing(const CharacterHearing* hearing) {
  for (Hearer& h : Hearers())
    if (h.hearing == hearing) h.hearing = nullptr;
  Compact();
}

int Alerts::HearerCount() {
  int n = 0;
  for (const Hearer& h : Hearers()) n += (h.listener ? 1 : 0) + (h.hearing ? 1 : 0);
  return n;
}

void Alerts::Broadcast(const GeneratedAlert& alert) {
  if (!(alert.Range > 0.0f)) return;
  Broadcasted().Raise(alert);
  ++g_broadcasting;
  std::vector<Hearer>& hearers = Hearers();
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
  Compact();
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, bool isHostile, GameObject* object,
                       KitActor* actor, bool isDirect) {
  Broadcast(GeneratedAlert(position, range, type, isHostile, object, actor, isDirect));
}

void Alerts::Broadcast(Vector3 position, float range, AlertType type, KitActor* actor, bool isDirect) {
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
