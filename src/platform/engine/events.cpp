/*
 * Runs the calls authored on a scene event by finding each target's component and calling a method
 * on it by name, then raises the run-time listeners. Calls run in list order, and one that can't
 * be resolved or fails is passed over without stopping the rest.
 */
#include "platform/engine/events.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt {

namespace detail {
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const Variant* dynamicArgument) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const PersistentCall& call = calls[i];
    Object* target = call.target.get();
    if (!target) continue;  // a missing target is skipped, as an unset slot would be
    // An authored argument wins over the event's value: raised with 0.5, a call with no argument
    // receives 0.5, while one authored with 1 still receives 1.
    const Variant& given = call.argument.isNull() && dynamicArgument ? *dynamicArgument : call.argument;
    // The engine's own setters, callable on any object and any component.
    if (call.method == "SetActive" && call.component.empty()) {
      // A component target fails this cast and falls through, so a method named SetActive on a
      // component is still reached by name.
      if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->SetActive(given.toBool());
        continue;
      }
    }
    Component* component = dynamic_cast<Component*>(target);
    if (!call.component.empty() || !component) {
      GameObject* go = component ? component->gameObject() : dynamic_cast<GameObject*>(target);
      component = go ? go->GetComponent(call.component) : nullptr;
      if (!component) {
        EngineLog::Error("scene event: " + target->name() + " has no " + call.component + " for " + call.method);
        continue;
      }
    }
    const Variant& arg = given;
    // A component type that registers its own SetEnabled gets that method called below instead of
    // the engine's setter.
    if (call.method == "SetEnabled" && !(component->typeInfo() && component->typeInfo()->HasMethod("SetEnabled"))) {
      component->SetEnabled(arg.toBool());
      continue;
    }
    std::string error;
    if (!CallMethod(component, call.method, arg, nullptr, &error))
      EngineLog::Error("scene event: " + component->name() + ": " + error);
  }
}
}  // namespace detail

void SceneEvent::Invoke() {
  detail::InvokePersistentCalls(calls, nullptr);
  listeners_.Raise();
}

}  // namespace redoubt
