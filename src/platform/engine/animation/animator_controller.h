#pragma once
// Animator controller assets: parameters, layers, states with lengths, animation events, state
// behaviours and transitions. There are no clips or poses; a state is a name, a length and a clock.
//
// Assets live in content/animators/NAME.json, are loaded once on first use and shared read-only by
// every animator that plays them. A world reset forgets the loaded assets (animators that still hold
// one keep it alive).
//
// Document:
//   { "parameters": [ { "name": "Fire", "type": "bool|float|int|trigger", "default": false } ],
//     "layers": [ LAYER... ] }                                   (at least one layer)
// LAYER:
//   { "name": "Base", "weight": 1,                             (weight in [0, 1], default 1; the first
//                                                               layer's weight is always 1)
//     "defaultState": "Idle",                                  (default: the first state)
//     "states": [ STATE... ],                                  (at least one; names unique in the layer)
//     "transitions": [ TRANSITION... ] }
// STATE:
//   { "name": "Fire", "length": 0.5,                           (seconds at speed 1, > 0; default 1)
//     "loop": false, "speed": 1,                               (speed >= 0)
//     "events": [ { "time": 0.2, "function": "Shoot", "arg": VALUE } ],
//                                                              (time in seconds, or "normalizedTime"
//                                                               in [0, 1]; "arg" optional, any JSON)
//     "behaviours": [ { "type": "CustomAnimation", "fields": { NAME: VALUE } } ] }
// TRANSITION:
//   { "from": "Idle" | "Any", "to": "Fire",
//     "conditions": [ { "param": "Fire", "mode": "if|ifNot|greater|less|equals|notEqual", "value": 0 } ],
//     "hasExitTime": false, "exitTime": 0.75,                  (normalized; default 1)
//     "duration": 0.1,                                         (seconds, >= 0; default 0)
//     "offset": 0,                                             (normalized start time in the target)
//     "canTransitionToSelf": false }                           (for "Any" transitions)
// Modes: if / ifNot test a bool or trigger; greater / less a float or int; equals / notEqual an int.
// A transition needs conditions or an exit time. "from": "Any" transitions are tried before those of
// the current state; the first one whose conditions hold is taken, one per layer and frame.
//
// Errors name the file and the place: "content/animators/soldier.json:3:14: ..." for syntax,
// "content/animators/soldier.json: layers[0].states[2].events[1].time: expects a number" for structure.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflect.h"
#include "platform/engine/variant.h"

namespace redoubt {

struct StateBehaviourType;

enum class AnimatorControllerParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = 0;  ///< index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorStateTransition {
  int from = -1;  ///< state index in the layer; -1 for "Any"
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  ///< normalized
  float duration = 0;  ///< seconds
  float offset = 0;    ///< normalized start time in the target state
  bool canTransitionToSelf = false;
};

struct AnimationEventDef {
  float time = 0;  ///< seconds into the state, in [0, length]
  std::string function;
  Variant argument;  ///< null when the event has none
};

struct StateBehaviourDef {
  const StateBehaviourType* type = nullptr;
  Variant fields;  ///< a record, or null
};

struct AnimatorStateDef {
  std::string name;
  float length = 1;  ///< seconds at speed 1, > 0
  bool loop = false;
  float speed = 1;                          ///< >= 0
  std::vector<AnimationEventDef> events;    ///< sorted by time
  std::vector<StateBehaviourDef> behaviours;
  std::vector<int> transitions;             ///< indices into the layer's transitions, in authored order
  int index = 0;       ///< position among every state of the controller (all layers)
  int firstEvent = 0;  ///< position of its first event among every event of the controller
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorStateTransition> transitions;
  std::vector<int> anyStateTransitions;  ///< indices into transitions
  /// State index by name, or -1.
  int FindState(std::string_view stateName) const;
};

/// A loaded controller asset. Read-only once loaded.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorLayerDef> layers;
  int stateCount = 0;  ///< over all layers
  int eventCount = 0;  ///< over all states

  /// Parameter index by name, or -1. Binary search over a sorted index: no allocation.
  int FindParameter(std::string_view parameterName) const;

 private:
  friend struct AnimatorControllerParser;
  std::vector<int> parameterOrder_;  // parameter indices sorted by name
};

/// The handle an animator holds and scenes set by asset name ("controller": "soldier").
class RuntimeAnimatorController {
 public:
  RuntimeAnimatorController() = default;
  explicit RuntimeAnimatorController(std::shared_ptr<const AnimatorController> asset) : asset_(std::move(asset)) {}
  /// The asset content/animators/NAME.json; empty (with the error logged once) when it cannot be loaded.
  static RuntimeAnimatorController Load(std::string_view name);

  const AnimatorController* get() const { return asset_.get(); }
  const AnimatorController* operator->() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  /// The asset's name, or "" for none.
  const std::string& name() const;
  const std::shared_ptr<const AnimatorController>& shared() const { return asset_; }
  friend bool operator==(const RuntimeAnimatorController& a, const RuntimeAnimatorController& b) {
    return a.asset_ == b.asset_;
  }

 private:
  std::shared_ptr<const AnimatorController> asset_;
};

namespace AnimatorControllers {
/// The controller content/animators/NAME.json, loaded on first use and shared. Null when the name is
/// not a plain file name or the file is missing or malformed; the errors are logged once per name.
std::shared_ptr<const AnimatorController> Load(std::string_view name);
/// Parses a controller from JSON text; `file` names it in errors. Null when malformed; every error
/// found goes to `errors` when given (nothing is logged then), else to the engine log.
std::shared_ptr<const AnimatorController> Parse(std::string_view name, std::string_view text, std::string_view file,
                                                std::vector<std::string>* errors = nullptr);
/// Forgets every loaded asset (a world reset does it).
void Clear();
}  // namespace AnimatorControllers

/// Scene fields of controller type are read from the asset name, or null for none.
template <>
struct Codec<RuntimeAnimatorController> {
  static bool Read(const Variant& v, RuntimeAnimatorController& out, const FieldContext& ctx);
  static Variant Write(const RuntimeAnimatorController& c);
};

}  // namespace redoubt
