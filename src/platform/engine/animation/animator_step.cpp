// Animator stepping: state clocks, animation events, behaviours and transitions.
//
// Every callback out of a step (an event's method, a behaviour, an event listener) may change
// anything: play another state, replace the controller, disable or destroy the animator. After each
// one the step checks what is left (Check) and stops or moves on to the next layer; the asset is
// held for the whole step so that the names a callback was handed stay valid.
//
// A warm step allocates nothing: the runtime state is sized when the controller is bound.

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"

namespace redoubt {

// Moves each layer of the bound controller through one time step and switches states. Step calls
// Advance per layer, which runs an enter still due, moves the clock, fires the events passed,
// updates behaviours and then tests transitions; Transit picks one through Holds and hands it to
// Enter. Enter raises the layer's serial, and Check compares serial and asset with those saved
// before a callback: a lost animator or another asset ends the step, a newer serial only this
// layer's part.
Animator::Flow Animator::Check(const Ref<Animator>& self, int layerIndex, uint32_t serial,
                               const AnimatorController* asset) const {
  if (!self || bound_.get() != asset) return Flow::Stop;
  if (layerIndex >= static_cast<int>(layers_.size()) || layers_[layerIndex].serial != serial) return Flow::NextLayer;
  return Flow::Go;
}

void Animator::Step(float deltaSeconds) {
  Sync();
  // Goals count only for the IK pass that follows this step.
  for (auto& goal : ik_) goal.positionWeight = goal.rotationWeight = 0;
  lookAt_.weight = 0;
  if (!bound_) return;
  // A negative delta or speed counts as zero. The layers are still stepped then, so a state just
  // entered gets its start events and can transition even at speed 0.
  const double delta = static_cast<double>(deltaSeconds > 0 ? deltaSeconds : 0) * (speed > 0 ? speed : 0);
  Ref<Animator> self(this);
  const auto keep = bound_;
  for (size_t l = 0; l < layers_.size(); ++l)
    if (Advance(self, static_cast<int>(l), delta) == Flow::Stop) return;
}

void Animator::Enter(int layerIndex, int state, float normalizedTime, float blend) {
  Ref<Animator> self(this);
  const auto keep = bound_;
  const AnimatorLayerDef& def = keep->layers[layerIndex];
  Layer& layer = layers_[layerIndex];
  // A state whose enter callbacks have not begun gets no exit callbacks: if an OnStateExit below
  // plays a third state, the second one, with entered still false, is dropped without either.
  const bool wasEntered = layer.entered && layer.state >= 0;
  const AnimatorStateInfo old = Info(layerIndex);
  const int oldIndex = layer.state >= 0 ? def.states[layer.state].index : -1;

  const AnimatorStateDef& next = def.states[state];
  layer.state = state;
  // The offset is a fraction of the new state's length: 0.25 of a 2 s state starts the clock at
  // 0.5.
  layer.time = normalizedTime > 0 ? static_cast<double>(normalizedTime) * next.length : 0.0;
  layer.fresh = true;
  layer.entered = false;
  layer.blendLeft = blend > 0 ? blend : 0;
  // Callers further up the stack that hold the older serial now get NextLayer from Check and leave
  // this layer alone.
  const uint32_t serial = ++layer.serial;

  if (wasEntered) {
    for (size_t b = 0; b < behaviours_[oldIndex].size(); ++b) {
      behaviours_[oldIndex][b]->OnStateExit(this, old, layerIndex);
      if (Check(self, layerIndex, serial, keep.get()) != Flow::Go) return;
    }
    stateExited.Raise(old, layerIndex);
    if (Check(self, layerIndex, serial, keep.get()) != Flow::Go) return;
  }
  RunEnter(self, layerIndex, serial, keep.get());
}

Animator::Flow Animator::RunEnter(const Ref<Animator>& self, int layerIndex, uint32_t serial,
                                  const AnimatorController* asset) {
  // Set before the callbacks, so that an OnStateEnter that plays another state gives this one its
  // exit callbacks.
  layers_[layerIndex].entered = true;
  const AnimatorStateInfo info = Info(layerIndex);
  const int index = asset->layers[layerIndex].states[layers_[layerIndex].state].index;
  for (size_t b = 0; b < behaviours_[index].size(); ++b) {
    behaviours_[index][b]->OnStateEnter(this, info, layerIndex);
    if (Flow f = Check(self, layerIndex, serial, asset); f != Flow::Go) return f;
  }
  stateEntered.Raise(info, layerIndex);
  return Check(self, layerIndex, serial, asset);
}

Animator::Flow Animator::Advance(const Ref<Animator>& self, int layerIndex, double delta) {
  const AnimatorController* asset = bound_.get();
  if (layers_[layerIndex].state < 0) return Flow::Go;
  const uint32_t serial = layers_[layerIndex].serial;
  // The default state of a freshly bound controller is entered on its first step.
  if (!layers_[layerIndex].entered)
    if (Flow f = RunEnter(self, layerIndex, serial, asset); f != Flow::Go) return f;

  Layer& layer = layers_[layerIndex];
  const AnimatorStateDef& state = asset->layers[layerIndex].states[layer.state];
  const double from = layer.time;
  const bool fresh = layer.fresh;
  layer.time += delta * state.speed;
  // Cleared before the callbacks below: an Enter made by one sets it again, and clearing it later
  // would cost the new state its start events.
  layer.fresh = false;
  if (layer.blendLeft > 0) layer.blendLeft = std::max(0.0f, layer.blendLeft - static_cast<float>(delta));
  const double to = layer.time;

  if (Flow f = FireEvents(self, layerIndex, state, from, to, fresh); f != Flow::Go) return f;

  const auto& behaviours = behaviours_[state.index];
  if (!behaviours.empty()) {
    const AnimatorStateInfo info = Info(layerIndex);
    for (size_t b = 0; b < behaviours.size(); ++b) {
      behaviours[b]->OnStateUpdate(this, info, layerIndex);
      if (Flow f = Check(self, layerIndex, serial, asset); f != Flow::Go) return f;
    }
  }

  // No transition is tested while the blend into this state still runs, whatever its conditions
  // say.
  if (layers_[layerIndex].blendLeft <= 0) Transit(layerIndex, state, from, fresh);
  return Check(self, layerIndex, layers_[layerIndex].serial, asset) == Flow::Stop ? Flow::Stop : Flow::Go;
}

Animator::Flow Animator::FireEvents(const Ref<Animator>& self, int layerIndex, const AnimatorStateDef& state,
                                    double from, double to, bool includeStart) {
  if (state.events.empty() || to < from) return Flow::Go;
  // The span leaves out its start and includes its end, so steps 0.4 to 0.5 and 0.5 to 0.6 fire an
  // event at 0.5 once, in the first. Only a fresh state includes the start, for events at its
  // entry point.
  const auto passes = [&](double t) { return (t > from || (includeStart && t >= from)) && t <= to; };
  const int n = static_cast<int>(state.events.size());
  if (!state.loop) {
    for (int e = 0; e < n; ++e)
      if (passes(state.events[e].time))
        if (Flow f = FireEvent(self, layerIndex, state, e); f != Flow::Go) return f;
    return Flow::Go;
  }
  // A looping state repeats its events on every pass its clock went through in this step.
  const double length = state.length;
  const double lastPass = std::floor(to / length);
  // After a long step only the last kMaxLoopsPerStep passes are replayed. Were the limit 3, a 1 s
  // loop going from 0.5 to 4.5 would replay passes 2, 3 and 4.
  double pass = std::max(std::floor(from / length), lastPass - (kMaxLoopsPerStep - 1));
  for (; pass <= lastPass; pass += 1)
    for (int e = 0; e < n; ++e)
      if (passes(pass * length + state.events[e].time))
        if (Flow f = FireEvent(self, layerIndex, state, e); f != Flow::Go) return f;
  return Flow::Go;
}

Animator::Flow Animator::FireEvent(const Ref<Animator>& self, int layerIndex, const AnimatorStateDef& state,
                                   int eventIndex) {
  const AnimationEventDef& e = state.events[eventIndex];
  const uint32_t serial = layers_[layerIndex].serial;
  const AnimatorController* asset = bound_.get();
  GameObject* go = gameObject();
  // firstEvent places the state's events in one flat array: with firstEvent 5, event 2 uses slot
  // 7. The mark keeps the receiver search and its warning to the first firing.
  uint8_t& checked = eventChecked_[state.firstEvent + eventIndex];
  if (!checked) {
    checked = 1;
    bool received = false;
    for (auto& c : go->components())
      if (c->typeInfo() && c->typeInfo()->HasMethod(e.function)) received = true;
    if (!received)
      EngineLog::Warning("Animator on " + name() + ": animation event \"" + e.function + "\" of state \"" +
                         state.name + "\" has no receiver");
  }
  go->SendMessage(e.function, e.argument);
  if (Flow f = Check(self, layerIndex, serial, asset); f != Flow::Go) return f;
  // An event that disabled the animator or deactivated its object ends its step.
  return isActiveAndEnabled() ? Flow::Go : Flow::Stop;
}

bool Animator::Holds(const AnimatorStateTransition& t, bool loop, double previousNormalized, double normalized,
                     bool fresh) const {
  if (t.hasExitTime) {
    const double e = t.exitTime;
    if (loop && e < 1) {
      // A looping state reaches its exit time once per pass: the step must have crossed e + k.
      const double a = previousNormalized - e, b = normalized - e;
      // first is the lowest k whose e + k lies in the step. With e = 0.75, going from 0.5 to 0.8
      // gives a = -0.25, b = 0.05 and first = 0, which holds; 0.8 to 1.2 gives first = 1 above
      // floor(0.45) = 0, which does not. A fresh state uses ceil so that starting exactly on e
      // counts.
      const double first = fresh ? std::ceil(a) : std::floor(a) + 1;
      if (first > std::floor(b)) return false;
    } else if (normalized < e) {
      // Without a loop, or with an exit time of 1 or more, being at or past it is enough, so this
      // part stays true on later steps.
      return false;
    }
  }
  for (const AnimatorCondition& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const bool isInt = bound_->parameters[c.parameter].type == AnimatorControllerParameterType::Int;
    const double value = isInt ? static_cast<double>(p.i) : static_cast<double>(p.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Transit(int layerIndex, const AnimatorStateDef& state, double previousTime, bool fresh) {
  const AnimatorController* asset = bound_.get();
  const AnimatorLayerDef& def = asset->layers[layerIndex];
  const Layer& layer = layers_[layerIndex];
  const double pn = previousTime / state.length, n = layer.time / state.length;
  const auto tryTransition = [&](int ti) {
    const AnimatorStateTransition& t = def.transitions[ti];
    // Without this test an any-state transition would restart its own target for as long as its
    // conditions hold.
    if (t.from < 0 && t.to == layer.state && !t.canTransitionToSelf) return false;
    if (!Holds(t, state.loop, pn, n, fresh)) return false;
    // Triggers are used up only once the whole transition holds, and before Enter, so that one set
    // again by a callback in there survives.
    for (const AnimatorCondition& c : t.conditions)
      if (asset->parameters[c.parameter].type == AnimatorControllerParameterType::Trigger) params_[c.parameter].b = false;
    Enter(layerIndex, t.to, t.offset, t.duration);
    return true;
  };
  // Any-state transitions go first, then the state's own, each in list order; the first that holds
  // ends the search.
  for (int ti : def.anyStateTransitions)
    if (tryTransition(ti)) return;
  for (int ti : state.transitions)
    if (tryTransition(ti)) return;
}

}  // namespace redoubt
