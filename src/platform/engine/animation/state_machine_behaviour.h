#pragma once
// State behaviours: code attached to animator states in the controller asset
//   "behaviours": [ { "type": "CustomAnimation", "fields": { ... } } ]
// Each animator that plays the controller gets its own instance of each behaviour, made when the
// controller is bound and kept until it is replaced or the animator goes. The animator calls
// OnStateEnter when the state becomes current, OnStateUpdate on every step the state plays, and
// OnStateExit when it is left (by a transition, by Play, or by a controller replacement).
//
// A behaviour type registers once, with its asset-set fields, in one statement next to the class:
//   static const StateBehaviourRegistration<CustomAnimation> reg =
//       Reflect<CustomAnimation>("CustomAnimation").Field("actionName", &CustomAnimation::actionName);

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/reflect.h"

namespace redoubt {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  /// `animator` is the one playing the state; `layerIndex` the layer it plays on.
  virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

/// A registered behaviour type.
struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  const TypeInfo* fields = nullptr;                   ///< the reflected fields, or null
  void* (*self)(StateMachineBehaviour*) = nullptr;    ///< the address the fields are registered against
};

namespace StateBehaviours {
const StateBehaviourType* Find(std::string_view name);
void Register(StateBehaviourType type);
/// A new instance with `fields` (a record or null) applied; errors go to `ctx`. Null when a field does not fit.
std::unique_ptr<StateMachineBehaviour> Create(const StateBehaviourType& type, const Variant& fields,
                                              const FieldContext& ctx);
}  // namespace StateBehaviours

template <class T>
struct StateBehaviourRegistration {
  static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
  StateBehaviourRegistration(const Reflect<T>& reflect) {
    StateBehaviours::Register({reflect.info().name, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); },
                               &reflect.info(),
                               [](StateMachineBehaviour* b) -> void* { return static_cast<T*>(b); }});
  }
};

}  // namespace redoubt
