// Animator: binding a controller, parameters, layers, Play, IK goals and the registration. The
// per-frame stepping (clocks, events, behaviours, transitions) is in animator_step.cpp.

#include "platform/engine/animation/animator.h"

#include <cmath>

#include "platform/engine/animation/animation_pass.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

// The article is part of each phrase because Lookup pastes two of them into one sentence, as in
// "is a bool, not a float". The "?" after the switch covers values outside the enum.
const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "a float";
    case AnimatorControllerParameterType::Int: return "an int";
    case AnimatorControllerParameterType::Bool: return "a bool";
    case AnimatorControllerParameterType::Trigger: return "a trigger";
  }
  return "?";
}

// Bool and Trigger values both live in Param::b, so Lookup accepts either type where the other is
// asked for. GetBool can read a trigger this way.
bool IsSwitch(AnimatorControllerParameterType t) {
  return t == AnimatorControllerParameterType::Bool || t == AnimatorControllerParameterType::Trigger;
}

// NaN and out-of-range weights become the nearest valid one.
float Weight(float w) { return w >= 0 ? (w <= 1 ? w : 1) : 0; }

}  // namespace

// Compares the path in pieces instead of building a joined string. For layer "Base" and state
// "Run", "Base.Run" must have 4 + 1 + 3 = 8 characters. That size test comes first and keeps the
// index n and the substr at n + 1 in range.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // An info without a state matches nothing, not even an empty name.
  if (name.empty()) return false;
  if (stateName == name) return true;
  const size_t n = layerName.size();
  return stateName.size() == n + 1 + name.size() && stateName.substr(0, n) == layerName && stateName[n] == '.' &&
         stateName.substr(n + 1) == name;
}

Animator::Animator() = default;

// The pass holds a raw pointer to this component, so a slot still held at destruction has to be
// given back here.
Animator::~Animator() {
  if (passSlot_ >= 0) AnimationPass::Unregister(this, &passSlot_);
}

void Animator::Awake() { Sync(); }
void Animator::OnEnable() { AnimationPass::Register(this, &passSlot_); }
void Animator::OnDisable() { AnimationPass::Unregister(this, &passSlot_); }

// Controller ------------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController controller) {
  // Only the field changes here; Sync does the switch. Setting the asset that is already bound
  // therefore leaves states, clocks and parameters as they are.
  controller_ = std::move(controller);
  Sync();
}

bool Animator::hasController() const {
  Synced();
  return bound_ != nullptr;
}

// Compares asset pointers, which is cheap enough for every accessor to call. While syncing_ is
// set, accessors called from exit callbacks return at once and work on the old binding. A
// parameter they set there still reaches the new controller, because Bind copies matching values
// afterwards.
void Animator::Sync() {
  if (syncing_ || controller_.shared() == bound_) return;
  syncing_ = true;
  ExitAll();  // exit callbacks may set the controller again: the latest value is bound below
  Bind();
  syncing_ = false;
}

// Tells each entered layer that its state is being left: first the state's behaviours, then the
// stateExited listeners. Layers that were never entered are skipped, so exits stay paired with
// enters.
void Animator::ExitAll() {
  if (!bound_) return;
  Ref<Animator> self(this);
  // Holds the old asset alive through the callbacks; the string views in `info` point into it.
  const auto keep = bound_;
  for (size_t l = 0; l < layers_.size(); ++l) {
    Layer& layer = layers_[l];
    if (!layer.entered || layer.state < 0) continue;
    // Cleared before the callbacks, so that the layer already counts as left while they run.
    layer.entered = false;
    const AnimatorStateInfo info = Info(static_cast<int>(l));
    // Layer::state counts within its layer, while behaviours_ is indexed by the state's number
    // across all layers.
    const int index = keep->layers[l].states[layer.state].index;
    for (size_t b = 0; b < behaviours_[index].size(); ++b) {
      behaviours_[index][b]->OnStateExit(this, info, static_cast<int>(l));
      // A callback may have ended this component or caused another bind. In either case layers_
      // and behaviours_ can no longer be relied on, so the walk stops.
      if (!self || bound_ != keep) return;
    }
    stateExited.Raise(info, static_cast<int>(l));
    if (!self || bound_ != keep) return;
  }
}

// Rebuilds all runtime state for the asset in controller_. No enter callbacks run here: the new
// layers start with `entered` false and `fresh` true.
void Animator::Bind() {
  // The old asset is needed below, since only it maps the saved values in oldParams to names and
  // types.
  const auto old = bound_;
  std::vector<Param> oldParams = std::move(params_);
  bound_ = controller_.shared();
  params_.clear();
  layers_.clear();
  behaviours_.clear();
  eventChecked_.clear();
  const AnimatorController* c = bound_.get();
  // Without a controller the vectors stay empty, so the layer and parameter counts are 0.
  if (!c) return;

  params_.resize(c->parameters.size());
  for (size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorControllerParameter& p = c->parameters[i];
    params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    if (!old) continue;
    // Values are carried over by name, not by position. If "Speed" was float number 3 with value
    // 2.5 and is now number 0, params_[0] gets 2.5. The types must be equal here: a bool that
    // became a trigger takes its new default.
    const int j = old->FindParameter(p.name);
    if (j >= 0 && old->parameters[j].type == p.type && j < static_cast<int>(oldParams.size())) params_[i] = oldParams[j];
  }

  layers_.resize(c->layers.size());
  for (size_t l = 0; l < c->layers.size(); ++l) {
    layers_[l].state = c->layers[l].defaultState;
    layers_[l].weight = l == 0 ? 1.0f : c->layers[l].weight;
  }

  // Every animator gets its own behaviour instances; their fields were checked when the asset loaded.
  behaviours_.resize(c->stateCount);
  const std::string file = "content/animators/" + c->name + ".json";
  for (const AnimatorLayerDef& layer : c->layers)
    for (const AnimatorStateDef& state : layer.states)
      for (const StateBehaviourDef& def : state.behaviours) {
        const FieldContext ctx(file);
        // An instance that could not be created is left out; the others keep their authored order.
        if (auto b = StateBehaviours::Create(*def.type, def.fields, ctx)) behaviours_[state.index].push_back(std::move(b));
      }
  // One flag per event across all layers, cleared because the receivers have to be looked up again
  // for the new asset.
  eventChecked_.assign(c->eventCount, 0);
}

// Parameters ------------------------------------------------------------------------------------

bool Animator::FirstWarning(std::string_view key) const {
  // Remembers each key once. Bind does not clear the list, so a name already reported stays silent
  // under a later controller too.
  for (const std::string& w : warned_)
    if (w == key) return false;
  warned_.emplace_back(key);
  return true;
}

// Turns a name into an index that is valid in both c->parameters and params_, or -1 after at most
// one warning. The getters and setters rely on this -1 to fall back to a default or do nothing.
int Animator::Lookup(std::string_view name, AnimatorControllerParameterType type) const {
  Synced();
  const AnimatorController* c = bound_.get();
  if (!c) {
    // The leading control character keeps this key apart from ordinary parameter names, which
    // share the list.
    if (FirstWarning("\x01no controller"))
      EngineLog::Warning("Animator on " + this->name() + ": no controller, parameter \"" + std::string(name) +
                         "\" ignored");
    return -1;
  }
  const int i = c->FindParameter(name);
  if (i < 0) {
    if (FirstWarning(name))
      EngineLog::Warning("Animator on " + this->name() + ": parameter \"" + std::string(name) + "\" does not exist");
    return -1;
  }
  const AnimatorControllerParameterType actual = c->parameters[i].type;
  if (actual != type && !(IsSwitch(actual) && IsSwitch(type))) {
    // Uses the same key as the missing-parameter case, so one name gives one warning whichever
    // problem comes up first.
    if (FirstWarning(name))
      EngineLog::Warning("Animator on " + this->name() + ": parameter \"" + std::string(name) + "\" is " +
                         TypeName(actual) + ", not " + TypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Lookup(name, AnimatorControllerParameterType::Bool); i >= 0) params_[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Lookup(name, AnimatorControllerParameterType::Bool);
  return i >= 0 && params_[i].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Lookup(name, AnimatorControllerParameterType::Float); i >= 0) params_[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Lookup(name, AnimatorControllerParameterType::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Lookup(name, AnimatorControllerParameterType::Int); i >= 0) params_[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Lookup(name, AnimatorControllerParameterType::Int);
  return i >= 0 ? params_[i].i : 0;
}
// A trigger is just a flag: setting it twice before it is cleared counts as once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Lookup(name, AnimatorControllerParameterType::Trigger); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Lookup(name, AnimatorControllerParameterType::Trigger); i >= 0) params_[i].b = false;
}
// A plain question, so it logs nothing, unlike the getters that go through Lookup.
bool Animator::HasParameter(std::string_view name) const {
  Synced();
  return bound_ && bound_->FindParameter(name) >= 0;
}
int Animator::parameterCount() const {
  Synced();
  return static_cast<int>(params_.size());
}

// Layers ----------------------------------------------------------------------------------------

int Animator::layerCount() const {
  Synced();
  return static_cast<int>(layers_.size());
}

std::string_view Animator::GetLayerName(int layerIndex) const {
  Synced();
  if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) return {};
  // The range check also covers a null bound_, since layers_ is empty without a controller.
  return bound_->layers[layerIndex].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  Synced();
  for (size_t l = 0; l < layers_.size(); ++l)
    if (bound_->layers[l].name == layerName) return static_cast<int>(l);
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
  Synced();
  if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) return 0.0f;
  return layers_[layerIndex].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  Sync();
  if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) {
    if (FirstWarning("\x01layer " + std::to_string(layerIndex)))
      EngineLog::Warning("Animator on " + name() + ": layer index " + std::to_string(layerIndex) +
                         " is out of range (" + std::to_string(layers_.size()) + " layers)");
    return;
  }
  // Kept until the next bind, which takes the weights from the asset again. The base layer can be
  // changed here as well.
  layers_[layerIndex].weight = Weight(weight);
}

// States ----------------------------------------------------------------------------------------

AnimatorStateInfo Animator::Info(int layerIndex) const {
  // Does not sync, on purpose of its callers' order: during ExitAll controller_ already holds the
  // new asset, while this must describe the state of the old one.
  AnimatorStateInfo info;
  const AnimatorController* c = bound_.get();
  if (!c || layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) return info;
  const Layer& layer = layers_[layerIndex];
  if (layer.state < 0) return info;
  const AnimatorLayerDef& def = c->layers[layerIndex];
  const AnimatorStateDef& s = def.states[layer.state];
  info.name = s.name;
  info.layerName = def.name;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  // The parser keeps length above 0, so the division is defined. At 3 seconds into a 2 second
  // state this gives 1.5.
  info.normalizedTime = static_cast<float>(layer.time / s.length);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  Synced();
  return Info(layerIndex);
}

bool Animator::IsInTransition(int layerIndex) const {
  Synced();
  if (layerIndex < 0 || layerIndex >= static_cast<int>(layers_.size())) return false;
  return layers_[layerIndex].blendLeft > 0;
}

void Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
  Sync();
  const AnimatorController* c = bound_.get();
  if (!c) {
    if (FirstWarning("\x01no controller"))
      EngineLog::Warning("Animator on " + name() + ": no controller, Play(\"" + std::string(stateName) + "\") ignored");
    return;
  }
  int foundLayer = -1, foundState = -1;
  for (int l = 0; l < static_cast<int>(c->layers.size()) && foundState < 0; ++l) {
    // A negative index searches all layers in order; an index past the end matches none and ends
    // in the warning below.
    if (layerIndex >= 0 && l != layerIndex) continue;
    const AnimatorLayerDef& layer = c->layers[l];
    // The plain name is tried first, so a state whose own name contains a dot is found before the
    // text is split. For "Upper.Aim" on layer "Upper", the second try looks for "Aim".
    int s = layer.FindState(stateName);
    // "Layer.State" names the layer as well.
    if (s < 0 && stateName.size() > layer.name.size() && stateName.substr(0, layer.name.size()) == layer.name &&
        stateName[layer.name.size()] == '.')
      s = layer.FindState(stateName.substr(layer.name.size() + 1));
    if (s >= 0) {
      foundLayer = l;
      foundState = s;
    }
  }
  if (foundState < 0) {
    // The key leaves out the layer, so the same name asked for on two layers is reported once.
    if (FirstWarning("\x01play " + std::string(stateName)))
      EngineLog::Warning("Animator on " + name() + ": Play found no state \"" + std::string(stateName) + "\"" +
                         (layerIndex >= 0 ? " on layer " + std::to_string(layerIndex) : std::string()));
    return;
  }
  // A blend of 0 means that Play switches without a running transition.
  Enter(foundLayer, foundState, normalizedTime, 0.0f);
}

// IK goals --------------------------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) { ik_[Goal(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { ik_[Goal(goal)].rotation = rotation; }
// Goal() masks the enum value to 0..3, which keeps the index inside the four-entry array.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik_[Goal(goal)].positionWeight = Weight(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { ik_[Goal(goal)].rotationWeight = Weight(weight); }
void Animator::SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAt_.weight = Weight(weight);
  lookAt_.bodyWeight = Weight(bodyWeight);
  lookAt_.headWeight = Weight(headWeight);
  lookAt_.eyesWeight = Weight(eyesWeight);
  lookAt_.clampWeight = Weight(clampWeight);
}

// Registration ----------------------------------------------------------------------------------

struct AnimatorReflection {
  static Reflect<Animator> Make() {
    // Both controller names write the same field directly, without SetRuntimeAnimatorController.
    // The next Sync notices the change and binds it.
    return Reflect<Animator>("Animator")
        .Field("controller", &Animator::controller_)
        .Field("runtimeAnimatorController", &Animator::controller_)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Method("Play", &Animator::PlayNamed)
        .Method("SetTrigger", &Animator::SetTriggerNamed)
        .Method("ResetTrigger", &Animator::ResetTriggerNamed);
  }
};

namespace {
// Objects in one source file are initialised from top to bottom, so the enum's names exist before
// the type that has a field of it.
const ReflectEnum<AnimatorUpdateMode> kUpdateMode("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                                         {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
const TypeRegistration<Animator> kAnimator = AnimatorReflection::Make();
}  // namespace

}  // namespace redoubt
