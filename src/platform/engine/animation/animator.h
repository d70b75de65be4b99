#pragma once
// The animator: parameters, layers with weights, the current state of each layer with its clock,
// transitions, animation events, state behaviours and IK goals. No skeleton is posed; game logic
// reads the states and the recorded goals, and the renderer draws the state names.
//
// Each frame, in the Animation phase (after LateUpdate), every enabled animator on an active object
// advances by Time::deltaTime() × speed (unscaled delta with updateMode UnscaledTime). For each layer:
//   1. the current state's clock advances by that delta × the state's speed; the animation events
//      it passes fire, in time order (every pass of a looping state fires them again; a long frame
//      that skips past an event still fires it, at most kMaxLoopsPerStep passes of a loop per step);
//   2. the state's behaviours get OnStateUpdate;
//   3. unless a transition's duration is still running, the transitions are tried ("Any" first,
//      then the state's own, in authored order); the first that holds is taken: the triggers of its
//      conditions are consumed, OnStateExit runs on the old state's behaviours, OnStateEnter on the
//      new one's, and the new state's clock starts at the transition's offset.
// Then the loop calls OnAnimatorIK on the components; the IK goal weights start each step at 0, so
// only the goals set in this frame's IK pass count.
//
// An event calls its method by name on every component of the animator's object, like SendMessage,
// with the event's argument when it has one. An event whose method no component has logs a warning
// once per animator. Unknown parameter names (and parameters of another type) log a warning once
// per animator and name and change nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/animation/state_machine_behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/math.h"

namespace redoubt {

enum class AvatarIKGoal : uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

/// A layer's state as the game reads it. The names view the controller asset: valid while the
/// animator keeps that controller.
struct AnimatorStateInfo {
  std::string_view name;       ///< "" when the layer has no state (no controller)
  std::string_view layerName;
  float normalizedTime = 0;    ///< passes completed plus progress: 1.5 = half way through the second pass
  float length = 0;            ///< seconds of one pass at speed 1
  float speed = 1;             ///< the state's own speed
  bool loop = false;
  /// True for the state's name or its "Layer.State" path.
  bool IsName(std::string_view stateName) const;
};

/// An IK goal as last set in this frame's IK pass (weights in [0, 1]).
struct AnimatorIKGoalState {
  Vector3 position;
  Quaternion rotation;
  float positionWeight = 0;
  float rotationWeight = 0;
};

struct AnimatorLookAtState {
  Vector3 position;
  float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
};

class Animator : public Component {
 public:
  /// Passes of a looping state whose events one step fires at most (the latest ones).
  static constexpr int kMaxLoopsPerStep = 64;

  Animator();
  ~Animator() override;

  // Scene-set fields --------------------------------------------------------------------------
  /// Switched on by game code (deaths); there is no motion to apply, the flag is recorded.
  bool applyRootMotion = false;
  /// Multiplies the frame's delta; values below 0 count as 0.
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Controller --------------------------------------------------------------------------------
  const RuntimeAnimatorController& runtimeAnimatorController() const { return controller_; }
  /// Replaces the controller: parameters whose name and type match keep their values, the others
  /// take the new defaults; current states are left (OnStateExit), layers restart at their default
  /// states with the new layer weights. An empty controller leaves the animator without one.
  void SetRuntimeAnimatorController(RuntimeAnimatorController controller);
  bool hasController() const;

  // Parameters --------------------------------------------------------------------------------
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  ///< reads triggers too
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;
  int parameterCount() const;

  // Layers ------------------------------------------------------------------------------------
  int layerCount() const;
  /// "" for an index out of range.
  std::string_view GetLayerName(int layerIndex) const;
  /// -1 when there is no such layer.
  int GetLayerIndex(std::string_view layerName) const;
  /// 0 for an index out of range.
  float GetLayerWeight(int layerIndex) const;
  /// Weight in [0, 1] (clamped). An index out of range logs a warning once per index and changes nothing.
  void SetLayerWeight(int layerIndex, float weight);

  // States ------------------------------------------------------------------------------------
  /// The layer's current state; an empty info (name "") for a layer out of range or no controller.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  /// True while the duration of the transition that entered the current state runs.
  bool IsInTransition(int layerIndex) const;
  /// Makes `stateName` ("State" or "Layer.State") current at once, from `normalizedTime` (0 = start).
  /// Layer -1 takes the first layer that has the state. An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName, int layerIndex, float normalizedTime);
  void Play(std::string_view stateName, int layerIndex) { Play(stateName, layerIndex, 0); }
  void Play(std::string_view stateName) { Play(stateName, -1, 0); }
  /// Advances by `deltaSeconds` × speed now (the loop calls it each frame; tests may too).
  void Step(float deltaSeconds);

  // IK goals ----------------------------------------------------------------------------------
  void SetIKPosition(AvatarIKGoal goal, Vector3 position);
  void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
  /// Weights clamped to [0, 1].
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Goal(goal)].position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotationWeight; }
  const AnimatorIKGoalState& ikGoal(AvatarIKGoal goal) const { return ik_[Goal(goal)]; }
  void SetLookAtPosition(Vector3 position);
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  const AnimatorLookAtState& lookAt() const { return lookAt_; }

  // Notifications -----------------------------------------------------------------------------
  /// Raised after the behaviours of a state that became current / was left: (state, layer).
  Event<const AnimatorStateInfo&, int> stateEntered;
  Event<const AnimatorStateInfo&, int> stateExited;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct AnimatorReflection;
  struct Layer {
    int state = -1;
    double time = 0;       // seconds into the state (at the state's speed)
    float blendLeft = 0;   // seconds of transition duration still running
    float weight = 1;
    bool fresh = true;     // no step since the state was entered: events at its start time fire
    bool entered = false;  // OnStateEnter ran for the current state
    uint32_t serial = 0;   // changes whenever the layer's state changes
  };
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // What a step does after a callback that may have changed anything.
  enum class Flow { Go, NextLayer, Stop };

  static int Goal(AvatarIKGoal goal) { return static_cast<int>(goal) & 3; }
  /// Binds the controller field when it changed since the last bind (scene loads, copies, field writes).
  void Sync();
  /// The same from a const accessor: binding changes no observable value the caller holds.
  void Synced() const { const_cast<Animator*>(this)->Sync(); }
  void Bind();
  void ExitAll();
  int Lookup(std::string_view name, AnimatorControllerParameterType type) const;
  bool FirstWarning(std::string_view key) const;
  AnimatorStateInfo Info(int layerIndex) const;
  void Enter(int layerIndex, int state, float normalizedTime, float blend);
  Flow RunEnter(const Ref<Animator>& self, int layerIndex, uint32_t serial, const AnimatorController* asset);
  Flow Check(const Ref<Animator>& self, int layerIndex, uint32_t serial, const AnimatorController* asset) const;
  Flow Advance(const Ref<Animator>& self, int layerIndex, double delta);
  Flow FireEvents(const Ref<Animator>& self, int layerIndex, const AnimatorStateDef& state, double from, double to,
                  bool includeStart);
  Flow FireEvent(const Ref<Animator>& self, int layerIndex, const AnimatorStateDef& state, int eventIndex);
  void Transit(int layerIndex, const AnimatorStateDef& state, double previousTime, bool fresh);
  bool Holds(const AnimatorStateTransition& t, bool loop, double previousNormalized, double normalized,
             bool fresh) const;
  // By-name entry points (scene events, animation events).
  void PlayNamed(const std::string& stateName) { Play(stateName); }
  void SetTriggerNamed(const std::string& name) { SetTrigger(name); }
  void ResetTriggerNamed(const std::string& name) { ResetTrigger(name); }

  RuntimeAnimatorController controller_;             // the scene-set field
  std::shared_ptr<const AnimatorController> bound_;  // what the runtime state below was built for
  std::vector<Param> params_;
  std::vector<Layer> layers_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // by state index
  std::vector<uint8_t> eventChecked_;  // by event index: receivers looked up once
  mutable std::vector<std::string> warned_;
  std::array<AnimatorIKGoalState, 4> ik_{};
  AnimatorLookAtState lookAt_;
  int passSlot_ = -1;
  bool syncing_ = false;
};

}  // namespace redoubt
