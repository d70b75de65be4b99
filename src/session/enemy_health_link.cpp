/*
 * Reaches an enemy's health in one of two ways: through the link interface when the component
 * implements it, else by registered type and member names. IsEnemyHealth decides what a handle may
 * hold, and the accessors resolve the weak reference anew on each call, trying the link first. The
 * codec turns scene references into handles and back.
 */
#include "session/enemy_health_link.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace redoubt {

bool EnemyHealthHandle::IsEnemyHealth(const Component* component) {
  if (!component) return false;
  if (dynamic_cast<const EnemyHealthLink*>(component)) return true;
  // Looked up by name because the class itself cannot be included here; while no such type is
  // registered, only link components qualify.
  const TypeInfo* named = TypeRegistry::Find(kTypeName);
  return named && component->typeInfo() && component->typeInfo()->IsA(named);
}

EnemyHealthHandle::EnemyHealthHandle(Component* component) : ref_(IsEnemyHealth(component) ? component : nullptr) {}

EnemyHealthHandle EnemyHealthHandle::FindOn(const GameObject* object) {
  if (!object) return {};
  // Two passes, so that a link wins even when a component matched only by name comes earlier in
  // the list.
  for (auto& c : object->components())
    if (dynamic_cast<EnemyHealthLink*>(c.get())) return EnemyHealthHandle(c.get());
  for (auto& c : object->components())
    if (IsEnemyHealth(c.get())) return EnemyHealthHandle(c.get());
  return {};
}

int EnemyHealthHandle::Health() const {
  Component* c = ref_.get();
  // A destroyed component reads the same as a dead one, which Enemy::OnHit relies on after dealing
  // damage.
  if (!c) return 0;
  if (auto* link = dynamic_cast<EnemyHealthLink*>(c)) return link->LinkedHealth();
  return static_cast<int>(ReadField(c, "Health").toInt(0));
}

void EnemyHealthHandle::DealUnattributed(float amount) const {
  Component* c = ref_.get();
  if (!c) return;
  if (auto* link = dynamic_cast<EnemyHealthLink*>(c)) {
    link->DealUnattributed(amount);
    return;
  }
  std::string error;
  if (!CallMethod(c, "DealDamage", amount, nullptr, &error)) Debug::LogWarning("Enemy health: " + error);
}

bool EnemyHealthHandle::AddDeathReport(Component* target, std::string_view method, std::function<void()> report) const {
  Component* c = ref_.get();
  if (!c) return false;
  if (auto* link = dynamic_cast<EnemyHealthLink*>(c)) {
    link->DieEvent().AddListener(std::move(report));
    return true;
  }
  // The authored calls are read, extended and written back as a whole list, so those already there
  // are kept.
  Variant calls = ReadField(c, "onDieEvent");
  VariantList list;
  if (auto* existing = calls.as<VariantList>()) list = *existing;
  list.push_back(VariantRecord{{"target", ObjectRefValue{target ? target->id() : ObjectId{}}},
                               {"method", std::string(method)}});
  std::string error;
  if (!WriteField(c, "onDieEvent", list, &error)) {
    Debug::LogWarning("Enemy health: " + error);
    return false;
  }
  return true;
}

bool Codec<EnemyHealthHandle>::Read(const Variant& v, EnemyHealthHandle& out, const FieldContext& ctx) {
  bool ok = true;
  Object* o = detail::ReadObject(v, ctx, ok);
  if (!ok) return false;
  if (!o) {
    out = {};
    return true;
  }
  // A reference to some other component falls back to a search of that component's object. If
  // nothing is found, `out` keeps its old value.
  EnemyHealthHandle found;
  if (auto* c = dynamic_cast<Component*>(o))
    found = EnemyHealthHandle::IsEnemyHealth(c) ? EnemyHealthHandle(c) : EnemyHealthHandle::FindOn(c->gameObject());
  else if (auto* go = dynamic_cast<GameObject*>(o))
    found = EnemyHealthHandle::FindOn(go);
  if (!found) {
    ctx.Error("the referenced object has no enemy health (Character_Health)");
    return false;
  }
  out = found;
  return true;
}

Variant Codec<EnemyHealthHandle>::Write(const EnemyHealthHandle& h) {
  Component* c = h.component();
  return ObjectRefValue{c ? static_cast<const Object*>(c)->id() : ObjectId{}};
}

}  // namespace redoubt
