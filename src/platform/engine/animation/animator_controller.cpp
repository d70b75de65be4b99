// Animator controller assets: the JSON reader, its checks, and the cache of loaded assets.

#include "platform/engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "platform/engine/animation/state_machine_behaviour.h"
#include "platform/engine/content.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/log.h"

namespace redoubt {

// The result is a position within this layer, not the asset-wide AnimatorStateDef::index. Names
// are compared exactly, and the first match wins.
int AnimatorLayerDef::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Binary search over a list of indices sorted by name, so the parameters themselves keep their
// authored positions. With parameters "speed", "aim" the order is {1, 0}; a search for "speed"
// stops at the second entry and returns 0. The order list must have been built first, which
// Document does.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  auto it = std::lower_bound(parameterOrder_.begin(), parameterOrder_.end(), parameterName,
                             [this](int i, std::string_view n) { return parameters[i].name < n; });
  // The search gives the first name that is not smaller, which may be a different one, so equality
  // is tested as well.
  if (it == parameterOrder_.end() || parameters[*it].name != parameterName) return -1;
  return *it;
}

// The reader walks the document as engine values so that the field codecs and their error texts
// serve here too; every problem is reported with its place and reading goes on, so that one load
// shows every mistake of the file.
struct AnimatorControllerParser {
  // Filled while reading, even after errors; Build throws the whole asset away unless everything
  // was right.
  AnimatorController& out;
  // Goes false at the first problem and is never set back.
  bool ok = true;

  void Fail(const FieldContext& at, const std::string& message) {
    at.Error(message);
    ok = false;
  }

  // Returns null only when the value is no record, and callers then give up on that item. An
  // unknown key is an error too, but the record is still returned so that its other keys get
  // checked.
  const VariantRecord* Record(const Variant& v, const FieldContext& at, std::initializer_list<std::string_view> keys) {
    const VariantRecord* rec = v.as<VariantRecord>();
    if (!rec) {
      Fail(at, std::string("expects a record, got ") + Variant::TypeName(v.type()));
      return nullptr;
    }
    for (auto& [key, value] : *rec)
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(at.Member(key), "unknown key");
    return rec;
  }

  // Null means there is nothing to walk: the key is absent, or it holds something other than a
  // list. Absence counts as an error only when `required` is set.
  const VariantList* List(const Variant& rec, std::string_view key, const FieldContext& at, bool required) {
    const Variant* v = rec.find(key);
    if (!v) {
      if (required) Fail(at.Member(key), "is missing");
      return nullptr;
    }
    const VariantList* list = v->as<VariantList>();
    if (!list) Fail(at.Member(key), std::string("expects a list, got ") + Variant::TypeName(v->type()));
    return list;
  }

  template <class T>
  bool Read(const Variant& rec, std::string_view key, T& value, const FieldContext& at, bool required = false) {
    // An absent key leaves `value` untouched, so the default already in the target struct stays.
    const Variant* v = rec.find(key);
    if (!v) {
      if (required) Fail(at.Member(key), "is missing");
      return false;
    }
    // The codec gets the place and reports its own error, so only the flag is changed here; Fail
    // would add a second message.
    if (!Codec<T>::Read(*v, value, at.Member(key))) {
      ok = false;
      return false;
    }
    return true;
  }

  void Name(const Variant& rec, std::string& name, const FieldContext& at) {
    if (Read(rec, "name", name, at, true) && name.empty()) Fail(at.Member("name"), "must not be empty");
  }

  // A number that must be finite and at least `min` (and at most `max`).
  void Number(const Variant& rec, std::string_view key, float& value, const FieldContext& at, float min,
              float max = INFINITY, bool required = false) {
    if (!Read(rec, key, value, at, required)) return;
    // NaN makes both comparisons false, so it would slip through without the isfinite test.
    if (!std::isfinite(value) || value < min || value > max) {
      Fail(at.Member(key), "must lie in [" + FormatFloat(min) + ", " + (std::isfinite(max) ? FormatFloat(max) : "inf") +
                               "], got " + FormatFloat(value));
      // Reading goes on with a usable number: a weight of 1.5 where [0, 1] is allowed is reported
      // and becomes 0.
      value = min;
    }
  }

  void Parameters(const Variant& doc, const FieldContext& at) {
    const VariantList* list = List(doc, "parameters", at, false);
    if (!list) return;
    const FieldContext parameters = at.Member("parameters");
    for (size_t i = 0; i < list->size(); ++i) {
      const Variant& v = (*list)[i];
      const FieldContext here = parameters.Index(i);
      if (!Record(v, here, {"name", "type", "default"})) continue;
      AnimatorControllerParameter p;
      Name(v, p.name, here);
      std::string type;
      if (Read(v, "type", type, here, true)) {
        if (type == "bool") p.type = AnimatorControllerParameterType::Bool;
        else if (type == "float") p.type = AnimatorControllerParameterType::Float;
        else if (type == "int") p.type = AnimatorControllerParameterType::Int;
        else if (type == "trigger") p.type = AnimatorControllerParameterType::Trigger;
        else Fail(here.Member("type"), "expects bool, float, int or trigger, got \"" + type + "\"");
      }
      // The type decides which default is read, so it has to be known first. Bool and trigger both
      // use defaultBool.
      switch (p.type) {
        case AnimatorControllerParameterType::Float: Read(v, "default", p.defaultFloat, here); break;
        case AnimatorControllerParameterType::Int: Read(v, "default", p.defaultInt, here); break;
        default: Read(v, "default", p.defaultBool, here); break;
      }
      // Names must be unique because conditions and the animator's accessors find parameters by
      // name alone.
      for (auto& q : out.parameters)
        if (!p.name.empty() && q.name == p.name) Fail(here.Member("name"), "repeats parameter \"" + p.name + "\"");
      // Added even when something in it was wrong, so that conditions naming it do not raise a
      // second, misleading error.
      out.parameters.push_back(std::move(p));
    }
  }

  // Stores the event time in seconds whichever way it was written. The state's length must already
  // be final, since it limits one form and scales the other.
  void Event(const Variant& v, AnimatorStateDef& state, const FieldContext& here) {
    if (!Record(v, here, {"time", "normalizedTime", "function", "arg"})) return;
    AnimationEventDef e;
    const bool seconds = v.find("time") != nullptr, normalized = v.find("normalizedTime") != nullptr;
    // Equal flags mean that both keys are there or neither is; exactly one is needed.
    if (seconds == normalized) Fail(here, "needs one of time (seconds) or normalizedTime");
    if (seconds) Number(v, "time", e.time, here, 0, state.length);
    if (normalized) {
      Number(v, "normalizedTime", e.time, here, 0, 1);
      // In a state of 2 seconds, a normalizedTime of 0.25 becomes 0.5 seconds.
      e.time *= state.length;
    }
    if (Read(v, "function", e.function, here, true) && e.function.empty())
      Fail(here.Member("function"), "must not be empty");
    if (const Variant* arg = v.find("arg")) e.argument = *arg;
    state.events.push_back(std::move(e));
  }

  void Behaviour(const Variant& v, AnimatorStateDef& state, const FieldContext& here) {
    if (!Record(v, here, {"type", "fields"})) return;
    StateBehaviourDef b;
    std::string type;
    if (!Read(v, "type", type, here, true)) return;
    b.type = StateBehaviours::Find(type);
    if (!b.type) {
      Fail(here.Member("type"), "unknown state behaviour \"" + type + "\"");
      return;
    }
    // The fields are kept unparsed, because every animator builds its own instance from them when
    // it binds.
    if (const Variant* fields = v.find("fields")) b.fields = *fields;
    // A trial instance shows the field errors now, with their places, instead of at every bind.
    if (!StateBehaviours::Create(*b.type, b.fields, here.Member("fields"))) {
      ok = false;
      return;
    }
    state.behaviours.push_back(std::move(b));
  }

  // Reads the length before the events, which depend on it, and sorts the events only once all of
  // them are in.
  void State(const Variant& v, AnimatorLayerDef& layer, const FieldContext& here) {
    AnimatorStateDef s;
    if (!Record(v, here, {"name", "length", "loop", "speed", "events", "behaviours"})) {
      layer.states.push_back(std::move(s));  // keep the indices of later states right
      return;
    }
    Name(v, s.name, here);
    // StateRef reads this name as a wildcard, so a real state called that could not be the source
    // of a transition.
    if (s.name == "Any") Fail(here.Member("name"), "\"Any\" is kept for transitions from any state");
    for (auto& other : layer.states)
      if (!s.name.empty() && other.name == s.name) Fail(here.Member("name"), "repeats state \"" + s.name + "\"");
    Number(v, "length", s.length, here, 0);
    if (s.length <= 0) {
      if (v.find("length")) Fail(here.Member("length"), "must be above 0");
      s.length = 1;
    }
    Read(v, "loop", s.loop, here);
    Number(v, "speed", s.speed, here, 0);
    if (const VariantList* events = List(v, "events", here, false)) {
      const FieldContext at = here.Member("events");
      for (size_t i = 0; i < events->size(); ++i) Event((*events)[i], s, at.Index(i));
    }
    // Events with equal times keep their authored order, which is why the sort is a stable one.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    if (const VariantList* list = List(v, "behaviours", here, false)) {
      const FieldContext at = here.Member("behaviours");
      for (size_t i = 0; i < list->size(); ++i) Behaviour((*list)[i], s, at.Index(i));
    }
    layer.states.push_back(std::move(s));
  }

  // Needs the sorted parameter order, so Document finishes the parameters before it reads any
  // layer.
  void Condition(const Variant& v, AnimatorStateTransition& t, const FieldContext& here) {
    if (!Record(v, here, {"param", "mode", "value"})) return;
    AnimatorCondition c;
    std::string param, mode;
    // Stays false for an unknown parameter, whose type is then only a placeholder; the check that
    // the mode fits is skipped for it.
    bool known = false;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    if (Read(v, "param", param, here, true)) {
      c.parameter = out.FindParameter(param);
      if (c.parameter < 0) {
        Fail(here.Member("param"), "no parameter \"" + param + "\"");
      } else {
        known = true;
        type = out.parameters[c.parameter].type;
      }
    }
    if (!Read(v, "mode", mode, here, true)) return;
    using T = AnimatorControllerParameterType;
    const bool isSwitch = type == T::Bool || type == T::Trigger;
    struct Mode {
      const char* name;
      AnimatorConditionMode mode;
      bool fits;
      bool needsValue;
    };
    // Which modes fit depends on the type: a trigger takes only "if", a bool also "ifNot". Floats
    // and ints take "greater" and "less", and exact comparison is left to ints.
    const Mode modes[] = {{"if", AnimatorConditionMode::If, isSwitch, false},
                          {"ifNot", AnimatorConditionMode::IfNot, type == T::Bool, false},
                          {"greater", AnimatorConditionMode::Greater, !isSwitch, true},
                          {"less", AnimatorConditionMode::Less, !isSwitch, true},
                          {"equals", AnimatorConditionMode::Equals, type == T::Int, true},
                          {"notEqual", AnimatorConditionMode::NotEqual, type == T::Int, true}};
    const Mode* m = nullptr;
    for (const Mode& candidate : modes)
      if (mode == candidate.name) m = &candidate;
    if (!m) {
      Fail(here.Member("mode"), "expects if, ifNot, greater, less, equals or notEqual, got \"" + mode + "\"");
      return;
    }
    c.mode = m->mode;
    const bool fits = m->fits, needsValue = m->needsValue;
    if (known && !fits) Fail(here.Member("mode"), mode + " does not apply to parameter \"" + param + "\"");
    if (needsValue) {
      // "if" and "ifNot" never get here, so a "value" written beside them is accepted but not
      // read.
      Read(v, "value", c.threshold, here, true);
      if (!std::isfinite(c.threshold)) Fail(here.Member("value"), "must be finite");
    }
    t.conditions.push_back(c);
  }

  // Returns a state index, -1 for "Any" or -2 for a failure. The two negative results must stay
  // apart, because -1 is a valid source for a transition.
  int StateRef(const Variant& v, std::string_view key, const AnimatorLayerDef& layer, const FieldContext& here,
               bool allowAny) {
    std::string name;
    if (!Read(v, key, name, here, true)) return -2;
    if (allowAny && name == "Any") return -1;
    const int s = layer.FindState(name);
    if (s < 0) Fail(here.Member(key), "no state \"" + name + "\" in layer \"" + layer.name + "\"");
    return s < 0 ? -2 : s;
  }

  // Runs after all states of the layer are read, so a transition may name any of them whatever the
  // order in the file.
  void Transition(const Variant& v, AnimatorLayerDef& layer, const FieldContext& here) {
    if (!Record(v, here, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                          "canTransitionToSelf"}))
      return;
    AnimatorStateTransition t;
    const int from = StateRef(v, "from", layer, here, true);
    // Both ends are resolved before either is judged, so one load reports two bad names.
    const int to = StateRef(v, "to", layer, here, false);
    if (const VariantList* list = List(v, "conditions", here, false)) {
      const FieldContext at = here.Member("conditions");
      for (size_t i = 0; i < list->size(); ++i) Condition((*list)[i], t, at.Index(i));
    }
    Read(v, "hasExitTime", t.hasExitTime, here);
    // There is no upper limit: a value above 1 lies in a later pass of the state.
    Number(v, "exitTime", t.exitTime, here, 0);
    Number(v, "duration", t.duration, here, 0);
    Number(v, "offset", t.offset, here, 0, 1);
    Read(v, "canTransitionToSelf", t.canTransitionToSelf, here);
    // Only an absent "conditions" key is refused here. A list whose entries all failed has been
    // reported already, and an explicitly empty list is accepted.
    if (!t.hasExitTime && t.conditions.empty() && !v.find("conditions"))
      Fail(here, "needs conditions or an exit time");
    // With an unresolved end there is no state to attach the transition to; the other errors have
    // been collected by now.
    if (from < -1 || to < 0) return;
    t.from = from;
    t.to = to;
    // The lists below store positions in layer.transitions. Pointers would break when that vector
    // grows.
    const int index = static_cast<int>(layer.transitions.size());
    layer.transitions.push_back(std::move(t));
    if (from < 0)
      layer.anyStateTransitions.push_back(index);
    else
      layer.states[from].transitions.push_back(index);
  }

  // The order matters: the states come first, because defaultState and the transitions refer to
  // them by name.
  void Layer(const Variant& v, size_t i, const FieldContext& here) {
    AnimatorLayerDef layer;
    if (!Record(v, here, {"name", "weight", "defaultState", "states", "transitions"})) return;
    Name(v, layer.name, here);
    for (auto& other : out.layers)
      if (!layer.name.empty() && other.name == layer.name) Fail(here.Member("name"), "repeats layer \"" + layer.name + "\"");
    // Read for the base layer as well, so that a bad number there is still reported before the
    // value is replaced.
    Number(v, "weight", layer.weight, here, 0, 1);
    if (i == 0) layer.weight = 1;  // the base layer always plays at full weight
    const VariantList* states = List(v, "states", here, true);
    if (states && states->empty()) Fail(here.Member("states"), "needs at least one state");
    if (states) {
      const FieldContext at = here.Member("states");
      for (size_t s = 0; s < states->size(); ++s) State((*states)[s], layer, at.Index(s));
    }
    if (v.find("defaultState")) {
      const int s = StateRef(v, "defaultState", layer, here, false);
      // Falls back to the first state after an error, so the field never holds one of StateRef's
      // negative results.
      layer.defaultState = s >= 0 ? s : 0;
    }
    if (const VariantList* list = List(v, "transitions", here, false)) {
      const FieldContext at = here.Member("transitions");
      for (size_t t = 0; t < list->size(); ++t) Transition((*list)[t], layer, at.Index(t));
    }
    out.layers.push_back(std::move(layer));
  }

  // Works in three stages: parameters with their name order, then the layers that look parameters
  // up, and last the numbering of all states and events.
  void Document(const Variant& doc, const FieldContext& at) {
    if (!Record(doc, at, {"parameters", "layers"})) return;
    Parameters(doc, at);
    // Starts as 0, 1, 2 and so on, and is then sorted by the names these indices point to.
    out.parameterOrder_.resize(out.parameters.size());
    for (size_t i = 0; i < out.parameters.size(); ++i) out.parameterOrder_[i] = static_cast<int>(i);
    std::sort(out.parameterOrder_.begin(), out.parameterOrder_.end(),
              [this](int a, int b) { return out.parameters[a].name < out.parameters[b].name; });
    const VariantList* layers = List(doc, "layers", at, true);
    if (layers && layers->empty()) Fail(at.Member("layers"), "needs at least one layer");
    if (layers) {
      const FieldContext each = at.Member("layers");
      for (size_t i = 0; i < layers->size(); ++i) Layer((*layers)[i], i, each.Index(i));
    }
    for (auto& layer : out.layers)
      for (auto& state : layer.states) {
        // Numbers run on across layers. If layer 0 has two states with 1 and 3 events and layer 1
        // has one state, the indices are 0, 1, 2 and firstEvent is 0, 1, 4. Animators size their
        // per-state and per-event arrays by the totals.
        state.index = out.stateCount++;
        state.firstEvent = out.eventCount;
        out.eventCount += static_cast<int>(state.events.size());
      }
  }
};

namespace AnimatorControllers {
namespace {
// Maps a name to its loaded asset, or to null when loading it failed.
struct Cache {
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> byName;
};
// Created on the first call, so it also works when a static object elsewhere loads a controller
// during start-up.
Cache& cache() {
  static Cache c;
  return c;
}
}  // namespace

// Builds the asset from a parsed document; every error goes to `report`.
template <class Report>
std::shared_ptr<const AnimatorController> Build(std::string_view name, const nlohmann::ordered_json& json,
                                                const std::string& file, Report&& report) {
  auto asset = std::make_shared<AnimatorController>();
  asset->name = std::string(name);
  std::vector<std::string> found;
  // The context and the contexts derived from it gather their messages in `found`, in reading
  // order, rather than acting on them at once.
  const FieldContext root(file, "", &found);
  AnimatorControllerParser parser{*asset};
  parser.Document(detail::JsonToVariant(json), root);
  for (auto& e : found) report(e);
  // Both signs of trouble count, because a message may have been recorded without the flag being
  // cleared. A partly read asset is never handed out.
  if (!parser.ok || !found.empty()) return nullptr;
  return asset;
}

std::shared_ptr<const AnimatorController> Parse(std::string_view name, std::string_view text, std::string_view file,
                                                std::vector<std::string>* errors) {
  // Errors go to the caller's list when one is given, otherwise to the log. The result is not put
  // in the cache, so parsing the same name twice builds two assets.
  const std::string fileName(file);
  auto report = [&](const std::string& e) {
    if (errors)
      errors->push_back(e);
    else
      EngineLog::Error(e);
  };
  nlohmann::ordered_json json;
  std::string syntax;
  if (!detail::ParseJson(std::string(text), fileName, json, syntax)) {
    report(syntax);
    return nullptr;
  }
  return Build(name, json, fileName, report);
}

std::shared_ptr<const AnimatorController> Load(std::string_view name) {
  Cache& c = cache();
  // Also answers for names that failed before: the stored null comes back without another read of
  // the file.
  if (auto it = c.byName.find(std::string(name)); it != c.byName.end()) return it->second;
  std::shared_ptr<const AnimatorController> asset;
  auto report = [](const std::string& e) { EngineLog::Error(e); };
  if (!Content::IsPlainName(name)) {
    // Names come from scenes and game code; none may reach outside the animators folder.
    report("animator controller \"" + std::string(name) + "\": not a plain asset name");
  } else {
    const std::string path = Content::Path("animators/" + std::string(name) + ".json");
    nlohmann::ordered_json json;
    std::string error;
    if (!detail::ReadJsonFile(path, json, error))
      report(error);
    else
      asset = Build(name, json, path, report);
  }
  // A failure is remembered too: the error is logged once, not at every animator that asks.
  c.byName.emplace(std::string(name), asset);
  return asset;
}

// Animators that hold an asset keep it alive through their shared pointers and go on using it. The
// next Load reads the file again, which also gives failed names another try.
void Clear() { cache().byName.clear(); }
}  // namespace AnimatorControllers

RuntimeAnimatorController RuntimeAnimatorController::Load(std::string_view name) {
  return RuntimeAnimatorController(AnimatorControllers::Load(name));
}

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& RuntimeAnimatorController::name() const {
  static const std::string none;
  return asset_ ? asset_->name : none;
}

// Null and "" both mean no controller and succeed. Any other text must load, otherwise the target
// is emptied and the read fails.
bool Codec<RuntimeAnimatorController>::Read(const Variant& v, RuntimeAnimatorController& out, const FieldContext& ctx) {
  if (v.isNull()) {
    out = {};
    return true;
  }
  const std::string* name = v.as<std::string>();
  if (!name) {
    ctx.Error(std::string("expects an animator controller name, got ") + Variant::TypeName(v.type()));
    return false;
  }
  if (name->empty()) {
    out = {};
    return true;
  }
  RuntimeAnimatorController c = RuntimeAnimatorController::Load(*name);
  if (!c) {
    // The details were logged when the load first failed; this message adds the place that asked
    // for the controller, each time.
    ctx.Error("animator controller \"" + *name + "\" could not be loaded");
    out = {};
    return false;
  }
  out = std::move(c);
  return true;
}

// An empty controller is written as null, which Read turns back into an empty one.
Variant Codec<RuntimeAnimatorController>::Write(const RuntimeAnimatorController& c) {
  if (!c) return {};
  return c.name();
}

}  // namespace redoubt
