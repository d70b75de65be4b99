#include "platform/kit/alerts.h"

#include <cmath>
#include <vector>

#include "platform/engine/physics/physics_components.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/hearing.h"
#include "platform/kit/layers.h"

namespace redoubt::kit {
namespace {

// Scratch lists of the broadcasts. A hearer may broadcast in turn (an AI that shouts), so each
// nesting level has its own pair; levels are kept, so nothing allocates once warm.
struct Scratch {
  std::vector<Collider*> colliders;
  std::vector<const GameObject*> visited;
};

std::vector<Scratch>& Levels() {
  static std::vector<Scratch> levels;
  return levels;
}

int g_depth = 0;

}  // namespace

Event<const GeneratedAlert&>& Alerts::Broadcasted() {
  static Event<const GeneratedAlert&> event;
  return event;
}

void Alerts::Broadcast(const GeneratedAlert& alert) {
  if (!(alert.Range > 0.0f)) return;
  Broadcasted().Raise(alert);

  std::vector<Scratch>& levels = Levels();
  if (static_cast<int>(levels.size()) <= g_depth) levels.resize(static_cast<size_t>(g_depth) + 1);
  ++g_depth;
  // Referenced through the index: a nested broadcast may grow the list of levels.
  const size_t level = static_cast<size_t>(g_depth - 1);
  Physics::OverlapSphere(alert.Position, alert.Range, levels[level].colliders, Layers::Character,
                         QueryTriggerInteraction::Ignore);
  levels[level].visited.clear();
  for (size_t i = 0; i < levels[level].colliders.size(); ++i) {
    Collider* collider = levels[level].colliders[i];
    const GameObject* object = collider ? collider->gameObject() : nullptr;
    if (!object) continue;
    // Once per object: a character with many body colliders on one object hears an alert once.
    std::vector<const GameObject*>& visited = levels[level].visited;
    bool seen = false;
    for (const GameObject* v : visited) seen = seen || v == object;
    if (seen) continue;
    visited.push_back(object);

    if (AlertListener* listener = object->GetComponent<AlertListener>()) listener->Hear(alert);
    if (CharacterHearing* hearing = object->GetComponent<CharacterHearing>()) {
      float distance = (hearing->transform()->position() - alert.Position).magnitude();
      if (hearing->isActiveAndEnabled() && hearing->CanHear(alert, distance)) hearing->Hear(alert);
    }
  }
  --g_depth;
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
