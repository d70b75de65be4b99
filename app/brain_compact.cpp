// The compact authoring form (see brain_compact.h). Export walks the brain and names every node;
// import builds the brain through the graph's editing operations in two passes (every name first,
// then parameters and triggers, which may name anything), then sets the brain settings and runs
// the loader's checks and result-trigger fitting, so that an imported brain is what loading its
// stored form gives.

#include "app/brain_compact.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <map>
#include <set>

#include "graph_ai/brain.h"
#include "graph_ai/brain_asset.h"
#include "graph_ai/brain_check.h"
#include "graph_ai/node_class.h"
#include "platform/engine/detail/json_variant.h"
#include "platform/engine/io/assets.h"

namespace redoubt::app {

namespace {

using Json = nlohmann::ordered_json;
using ai::Brain;
using ai::Value;
using ai::ValueType;

// Kinds and events by name.
ValueType KindNamed(const std::string& name, bool& ok) {
  for (int t = 0; t < ai::kValueTypeCount; ++t)
    if (name == ai::ValueTypeName(static_cast<ValueType>(t))) return static_cast<ValueType>(t);
  // ok is only ever cleared here, so callers must start it at true. They have to test ok and not
  // the returned Unknown, which is also a kind a caller can ask for.
  ok = false;
  return ValueType::Unknown;
}
ai::AIEvent EventNamed(const std::string& name, bool& ok) {
  for (int e = 0; e < ai::kAIEventCount; ++e)
    if (name == ai::AIEventName(static_cast<ai::AIEvent>(e))) return static_cast<ai::AIEvent>(e);
  // Same contract as KindNamed: ok is left alone on a match, and the Trigger returned after a miss
  // is only a filler.
  ok = false;
  return ai::AIEvent::Trigger;
}
// Indexed by the number of a VariableClass on export and cast back from the index on import, so
// the order here must follow the enum.
const char* kClasses[] = {"Listed", "Visible", "Parameter"};

// Export -------------------------------------------------------------------------------------------

class Writer {
 public:
  // Fills the three name tables before anything is written, because a trigger or a value may refer
  // to a node that comes later in the document.
  explicit Writer(const Brain& brain) : brain_(brain) {
    // Unique names: the label, numbered from the second of a label on, past any name already
    // given (a node labelled "Search2" and a second "Search" must not both be "Search2").
    std::map<std::string, int> used;
    // For the labels "Search2", "Search", "Search" in that order, the third asks for "Search2",
    // finds it taken, and goes round again to become "Search3".
    std::set<std::string> taken;
    // Actions and expressions draw on the same used and taken sets, so an expression never gets
    // the name of an action. Nodes without a label become "Node", "Node2" and so on.
    auto name = [&](std::string base) {
      if (base.empty()) base = "Node";
      for (;;) {
        const int n = ++used[base];
        std::string candidate = n == 1 ? base : base + std::to_string(n);
        if (taken.insert(candidate).second) return candidate;
      }
    };
    for (const auto& [id, a] : brain.Actions) actionNames_[id] = name(a.Name);
    for (const auto& [id, e] : brain.Expressions)
      expressionNames_[id] = name(e.Attachment ? e.Attachment->ClassName() : e.MissingClass);
    // A trigger's parameter variables go by the trigger's place: "Patrol/triggers[1]/Position".
    for (size_t i = 0; i < brain.Layers.size(); ++i) {
      const ai::Layer& l = brain.Layers[i];
      Own(l.Entry, l.Any, l.Name);
    }
    // The path endings used here must match the keys the Reader builds for the same triggers
    // ("/success", "/triggers[0]", "/entry.init"), or an exported "$" reference to a trigger's
    // parameter would not be found on import.
    for (const auto& [id, a] : brain.Actions) {
      const std::string& n = actionNames_[id];
      OwnTrigger(a.SuccessTrigger, n + "/success");
      OwnTrigger(a.FailureTrigger, n + "/failure");
      OwnTrigger(a.TimeOutTrigger, n + "/timeout");
      OwnList(a.Triggers, n + "/triggers");
      if (a.IsSuperAction()) {
        Own(a.Entry, a.Any, n);
        OwnList(a.Exit.Triggers, n + "/exit");
        OwnList(a.Fail.Triggers, n + "/fail");
      }
    }
    // Comes last: variables that a trigger owns already have their path by now, and the others
    // keep their plain name.
    for (const auto& [id, v] : brain.Variables)
      if (!variableNames_.count(id)) variableNames_[id] = v.Name;
  }

  // An id of 0 stands for no trigger. emplace keeps the first path if a variable is reached a
  // second time.
  void OwnTrigger(std::int32_t triggerId, const std::string& key) {
    const ai::NodeTrigger* t = triggerId ? brain_.GetNodeTrigger(triggerId) : nullptr;
    if (!t) return;
    for (std::int32_t v : t->Values)
      if (const ai::Variable* var = brain_.GetVariable(v)) variableNames_.emplace(v, key + "/" + var->Name);
  }
  // The index is the position in the owner's list. Triggers writes one entry per id in the same
  // order, so path and position agree when the text is read back.
  void OwnList(const std::vector<std::int32_t>& ids, const std::string& key) {
    for (size_t i = 0; i < ids.size(); ++i) OwnTrigger(ids[i], key + "[" + std::to_string(i) + "]");
  }
  void Own(const ai::EntryNode& entry, const ai::TriggeredNode& any, const std::string& owner) {
    OwnTrigger(entry.Init, owner + "/entry.init");
    OwnList(entry.Triggers, owner + "/entry.triggers");
    OwnList(any.Triggers, owner + "/any");
  }

  // Sections with nothing in them are left out, apart from "layers". The Reader takes an absent
  // section as empty.
  Json Document() {
    Json doc = Json::object();
    Json settings = Settings();
    if (!settings.empty()) doc["settings"] = settings;
    Json variables = Json::object();
    for (const auto& [id, v] : brain_.Variables) {
      if (variableNames_.at(id).find('/') != std::string::npos) continue;  // a trigger's parameter
      Json var = {{"type", ai::ValueTypeName(v.Value.Type)}};
      var["value"] = Encode(v.Value);
      // Listed is what the Reader assumes when there is no "class" key.
      if (v.Class != ai::VariableClass::Listed) var["class"] = kClasses[static_cast<int>(v.Class)];
      variables[v.Name] = var;
    }
    if (!variables.empty()) doc["variables"] = variables;
    Json triggers = Json::object();
    for (const auto& [id, t] : brain_.Triggers) {
      Json values = Json::array();
      for (const ai::TriggerValue& v : t.Values) values.push_back({v.Name, ai::ValueTypeName(v.Type)});
      triggers[t.Name] = values;
    }
    if (!triggers.empty()) doc["triggers"] = triggers;
    Json layers = Json::array();
    for (const ai::Layer& layer : brain_.Layers) {
      Json l = {{"name", layer.Name}};
      if (layer.IsFreezingLayersAbove) l["freezesAbove"] = true;
      // Parent 0 means the layer itself. The layer's action list is passed down whole, and Scope
      // picks out the actions that belong to each level.
      Scope(l, 0, layer.Entry, layer.Any, layer.Actions);
      Json expressions = Json::object();
      for (std::int32_t id : layer.Expressions)
        if (const ai::ExpressionNode* e = brain_.GetExpression(id)) expressions[expressionNames_[id]] = Attachment(*e);
      if (!expressions.empty()) l["expressions"] = expressions;
      Json comments = Json::array();
      for (std::int32_t id : layer.Comments)
        if (const ai::CommentNode* c = brain_.GetComment(id)) comments.push_back(c->Text);
      if (!comments.empty()) l["comments"] = comments;
      layers.push_back(l);
    }
    doc["layers"] = layers;
    return doc;
  }

 private:
  Json Settings() const {
    // A default-made brain serves as the yardstick: only settings that differ from it are written,
    // and since import starts from a default-made brain too, the ones left out come back the same.
    static const Brain plain;
    Json out = Json::object();
    // Each setting points at either a bool member or a number member of Brain, and the pointer
    // that is set selects the comparison.
    for (const ai::Brains::Setting& s : ai::Brains::Settings()) {
      if (s.flag && brain_.*s.flag != plain.*s.flag) out[s.name] = brain_.*s.flag;
      if (s.number && brain_.*s.number != plain.*s.number) out[s.name] = brain_.*s.number;
    }
    return out;
  }

  // The sign of the ID decides the form: above 0 is a variable ("$Name") or an expression
  // ("@Name"), below 0 is a built-in value ("#Name"), and 0 is a literal written by its kind.
  // Decode is the counterpart, so a new form has to be added to both.
  Json Encode(const Value& v) const {
    if (v.ID > 0) {
      if (brain_.GetVariable(v.ID)) return "$" + variableNames_.at(v.ID);
      if (expressionNames_.count(v.ID)) return "@" + expressionNames_.at(v.ID);
      // An id that matches neither a variable nor an expression is kept as a bare number, so the
      // reference is not lost in the round trip.
      return {{"kind", "Reference"}, {"id", v.ID}};
    }
    if (v.ID < 0) {
      // Built-in values are stored negated: an ID of -3 looks up the name of built-in 3.
      const char* name = ai::BuiltinValueName(-v.ID);
      return name ? Json(std::string("#") + name) : Json({{"kind", "Reference"}, {"id", v.ID}});
    }
    switch (v.Type) {
      case ValueType::Float:
        return v.Vector.x;
      case ValueType::Boolean:
        return v.Bool();
      case ValueType::Vector2:
        return Json::array({v.Vector.x, v.Vector.y});
      case ValueType::Vector3:
        return Json::array({v.Vector.x, v.Vector.y, v.Vector.z});
      case ValueType::Text:
        // A text that would read as a reference keeps its kind.
        if (!v.Text.empty() && (v.Text[0] == '$' || v.Text[0] == '@' || v.Text[0] == '#'))
          return {{"kind", "Text"}, {"value", v.Text}};
        return v.Text;
      // An object is written as null whatever it holds, and Decode turns null back into an object
      // value that points to nothing.
      case ValueType::Object:
        return nullptr;
      case ValueType::Sound:
        return {{"kind", "Sound"}, {"value", v.GetSound() ? Json(v.GetSound()->name) : Json(nullptr)}};
      // The count sits in Vector.x and is written separately from the elements, since an array may
      // have a count but no element store.
      case ValueType::Array: {
        Json elements = Json::array();
        if (v.Array)
          for (const Value& e : *v.Array) elements.push_back(Encode(e));
        return {{"kind", "Array"}, {"of", ai::ValueTypeName(v.SubType)}, {"count", v.Vector.x}, {"elements", elements}};
      }
      // Remaining kinds carry their number in x and need the kind's name, because a bare number
      // would be read back as a Float. Unknown also writes the whole vector, as its kind does not
      // tell which components matter.
      default: {
        Json out = {{"kind", ai::ValueTypeName(v.Type)}, {"value", v.Vector.x}};
        if (v.Type == ValueType::Unknown) out["vector"] = Json::array({v.Vector.x, v.Vector.y, v.Vector.z});
        return out;
      }
    }
  }

  // The class and the parameters that differ from the class's defaults.
  Json Attachment(const ai::LayerNode& node) const {
    Json out = Json::object();
    // With no behaviour object there are no parameters to read, so only the class name is kept.
    // Import refuses it unless a class of that name and of the right kind is registered.
    if (!node.Attachment) {
      out["class"] = node.MissingClass;
      return out;
    }
    const ai::NodeClass* cls = node.Attachment->Class();
    out["class"] = node.Attachment->ClassName();
    if (!cls) return out;
    // A fresh object of the class supplies the defaults. Import also starts from Create(), so a
    // parameter left out here gets the same value there.
    const std::unique_ptr<ai::NodeBehaviour> plain = cls->Create();
    for (const ai::NodeField& f : cls->fields) {
      // Both sides are compared in encoded form, so two values count as equal when they would be
      // written alike.
      const Json mine = Field(*node.Attachment, f), theirs = Field(*plain, f);
      if (mine != theirs) out[f.name] = mine;
    }
    return out;
  }
  // FieldAddress is tried for one type after another, and a non-null result means the field is of
  // that type. Parameters makes the same tests on import; a new field type needs a case in both.
  Json Field(const ai::NodeBehaviour& object, const ai::NodeField& f) const {
    if (const auto* v = ai::FieldAddress<Value>(object, f)) return Encode(*v);
    if (const auto* list = ai::FieldAddress<std::vector<Value>>(object, f)) {
      Json out = Json::array();
      for (const Value& v : *list) out.push_back(Encode(v));
      return out;
    }
    if (const auto* e = ai::FieldAddress<ai::AIEvent>(object, f)) return ai::AIEventName(*e) ? ai::AIEventName(*e) : "";
    if (const auto* var = ai::FieldAddress<ai::VariableReference>(object, f)) {
      return brain_.GetVariable(var->ID) ? Json("$" + variableNames_.at(var->ID)) : Json(nullptr);
    }
    if (const auto* trig = ai::FieldAddress<ai::TriggerReference>(object, f)) {
      const ai::Trigger* t = brain_.GetTrigger(trig->ID);
      return t ? Json(t->Name) : Json(nullptr);
    }
    // A field of another type gives null for the node and for the default alike, so Attachment
    // sees no difference and leaves it out.
    return nullptr;
  }

  // Returns null when the id leads to no trigger. The flag result marks triggers that the class
  // makes, whose parameters are not listed.
  Json Trigger(std::int32_t id, bool result = false) const {
    const ai::NodeTrigger* t = brain_.GetNodeTrigger(id);
    if (!t) return nullptr;
    // Exit and fail are special ids, not nodes, so they are tested before the name table. A target
    // that is none of these is written as null.
    Json to = t->Target == ai::ExitID   ? Json("exit")
              : t->Target == ai::FailID ? Json("fail")
              : actionNames_.count(t->Target) ? Json(actionNames_.at(t->Target))
                                              : Json(nullptr);
    Json out = {{"to", to}};
    // The name is dropped when it is the one the trigger gets at creation; defaultName_ holds that
    // name while such a trigger is being written and is empty otherwise.
    if (!t->Name.empty() && t->Name != defaultName_) out["name"] = t->Name;
    switch (t->Type) {
      case ai::NodeTriggerType::Event:
        out["event"] = ai::AIEventName(t->Event) ? ai::AIEventName(t->Event) : "";
        break;
      case ai::NodeTriggerType::Custom: {
        const ai::Trigger* c = brain_.GetTrigger(t->ID);
        out["custom"] = c ? Json(c->Name) : Json(nullptr);
        break;
      }
      case ai::NodeTriggerType::Expression:
        out["when"] = Encode(t->Expression);
        // True is what the Reader assumes, so "is" appears only when the trigger waits for a false
        // result.
        if (!t->ExpressionValue) out["is"] = false;
        break;
      case ai::NodeTriggerType::Basic:
        break;
    }
    // A result trigger's parameters come with the class; any other trigger names its own.
    if (!t->Values.empty() && !result) {
      Json values = Json::array();
      for (std::int32_t v : t->Values) {
        const ai::Variable* var = brain_.GetVariable(v);
        if (var) values.push_back({var->Name, ai::ValueTypeName(var->Value.Type)});
      }
      out["values"] = values;
    }
    // A basic trigger with nothing but a target shrinks to that target: {"to": "Patrol"} becomes
    // "Patrol". TriggerFrom accepts both forms.
    if (out.size() == 1 && t->Type == ai::NodeTriggerType::Basic) return to;
    return out;
  }
  Json Triggers(const std::vector<std::int32_t>& ids) const {
    Json out = Json::array();
    // A missing trigger is pushed as null and not skipped, so the later ones keep the index that
    // their parameter paths use.
    for (std::int32_t id : ids) out.push_back(Trigger(id));
    return out;
  }

  // Writes one level of the graph, either a layer or the inside of a super action, into an object
  // that may already have other keys. Node calls it again for nested super actions.
  void Scope(Json& out, std::int32_t parent, const ai::EntryNode& entry, const ai::TriggeredNode& any,
             const std::vector<std::int32_t>& members) {
    // Set for this one call only; if it stayed set, an ordinary trigger that somebody named "Init"
    // would lose its name.
    defaultName_ = "Init";
    Json init = Trigger(entry.Init);
    defaultName_.clear();
    // With no further triggers the entry is just its first trigger, often a bare node name.
    // Otherwise it becomes an object, which the Reader recognises by the "init" key.
    if (entry.Triggers.empty()) {
      out["entry"] = init;
    } else {
      out["entry"] = {{"init", init}, {"triggers", Triggers(entry.Triggers)}};
    }
    if (!any.Triggers.empty()) out["any"] = Triggers(any.Triggers);
    Json nodes = Json::object();
    for (std::int32_t id : members) {
      const ai::ActionNode* a = brain_.GetAction(id);
      // The list holds actions of every depth in the layer, so those of another parent are skipped
      // here and written when their own super action is reached.
      if (!a || a->Parent != parent) continue;
      nodes[actionNames_.at(id)] = Node(id, *a, members);
    }
    out["nodes"] = nodes;
  }

  Json Node(std::int32_t id, const ai::ActionNode& a, const std::vector<std::int32_t>& members) {
    // "Super Action" is not a registered class but a fixed word that DeclareNodes compares with,
    // so both places must use the same text.
    Json out = a.IsSuperAction() ? Json({{"class", "Super Action"}}) : Attachment(a);
    // The key under "nodes" is the unique name, and the label is the name the node really has. Two
    // nodes named after their class Move get the keys "Move" and "Move2" and no label; a Move
    // named "Chase" gets the key "Chase" and also the label "Chase".
    if (a.IsSuperAction() ? a.Name != "Super Action" : a.Name != out["class"].get<std::string>()) out["label"] = a.Name;
    if (!a.Extensions.empty()) {
      Json extensions = Json::array();
      for (std::int32_t e : a.Extensions)
        if (const ai::ExtensionNode* x = brain_.GetExtension(e)) extensions.push_back(Attachment(*x));
      out["extensions"] = extensions;
    }
    // Null for a super action and for a node whose class is missing; these use the fallback names
    // "Done" and "Failure" below.
    const ai::NodeClass* cls = a.Attachment ? a.Attachment->Class() : nullptr;
    // Result triggers are made with the node: only where they lead (and a new name) is written.
    const auto result = [&](const char* key, std::int32_t id, const std::string& name) {
      defaultName_ = name;
      Json t = Trigger(id, true);
      defaultName_.clear();
      // A result trigger that leads nowhere and keeps its given name comes back as null, and its
      // key is then left out.
      if (!t.is_null()) out[key] = t;
    };
    if (a.SuccessTrigger) result("success", a.SuccessTrigger, cls ? cls->successName : "Done");
    if (a.FailureTrigger) result("failure", a.FailureTrigger, cls ? cls->failureName : "Failure");
    // The time limit is written even when no trigger follows it, because the presence of
    // "timeLimit" is what switches the limit on at import.
    if (a.HasLimitedTime) {
      out["timeLimit"] = Encode(a.TimeLimit);
      if (a.TimeOutTrigger) result("timeout", a.TimeOutTrigger, "Time Out");
    }
    if (!a.Triggers.empty()) out["triggers"] = Triggers(a.Triggers);
    if (a.IsSuperAction()) {
      // The inner level goes straight into the node's own object, so "entry", "any" and "nodes"
      // stand beside its "class" and "label".
      Scope(out, id, a.Entry, a.Any, members);
      if (!a.Exit.Triggers.empty()) out["exit"] = Triggers(a.Exit.Triggers);
      if (!a.Fail.Triggers.empty()) out["fail"] = Triggers(a.Fail.Triggers);
    }
    return out;
  }

  // Held by reference, so the brain must outlive the Writer and must not change after the
  // constructor has built the name tables.
  const Brain& brain_;
  std::map<std::int32_t, std::string> actionNames_, expressionNames_, variableNames_;
  std::string defaultName_;  // the name a trigger gets when it is made, left out
};

// Import -------------------------------------------------------------------------------------------

class Reader {
 public:
  // Errors go straight into the caller's list, and Read returns null whenever that list is not
  // empty. The caller must therefore pass an empty list, or a good document would be refused.
  Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

  // Most mistakes are recorded and reading goes on, so that one run can report several. The
  // recorded errors are tested only after both passes, and null is returned if there are some.
  std::shared_ptr<Brain> Read(const Json& doc) {
    if (!doc.is_object()) return Fail("", "expects an object with \"layers\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "settings" && it.key() != "variables" && it.key() != "triggers" && it.key() != "layers")
        Error(it.key(), "unknown key");
    brain_ = std::make_shared<Brain>();
    // Variables and custom triggers are declared ahead of the layers because node parameters and
    // triggers look them up by name. The values of the variables wait until Finish, since they may
    // refer to expressions that do not exist yet.
    Variables(doc.value("variables", Json::object()));
    CustomTriggers(doc.value("triggers", Json::object()));
    const Json layers = doc.value("layers", Json::array());
    if (!layers.is_array()) return Fail("layers", "expects a list of layers");
    // First pass: every name.
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string at = "layers[" + std::to_string(i) + "]";
      const Json& l = layers[i];
      if (!l.is_object()) {
        Error(at, "expects a layer object");
        continue;
      }
      const int index = brain_->AddLayer(l.value("name", "Layer " + std::to_string(i)));
      brain_->Layers[index].IsFreezingLayersAbove = l.value("freezesAbove", false);
      DeclareNodes(index, 0, l.value("nodes", Json::object()), at + ".nodes");
      for (const Json& c : l.value("comments", Json::array())) {
        if (!c.is_string()) {
          Error(at + ".comments", "expects texts");
          continue;
        }
        const std::int32_t id = brain_->AddComment(index, 0);
        brain_->Comments.at(id).Text = c.get<std::string>();
      }
      const Json expressions = l.value("expressions", Json::object());
      for (auto it = expressions.begin(); it != expressions.end(); ++it) {
        const std::string place = at + ".expressions." + it.key();
        // Make has checked the kind, which is what makes the downcast below valid. The pointer is
        // released only to change its type and goes into a shared_ptr in the next statement.
        std::unique_ptr<ai::NodeBehaviour> made = Make(it.value(), place, ai::NodeKind::Expression);
        if (!made) continue;
        auto* e = static_cast<ai::BaseExpression*>(made.release());
        const std::int32_t id = brain_->AddExpression(index, 0, std::shared_ptr<ai::BaseExpression>(e));
        Name(expressions_, it.key(), id, place);
        pendingExpressions_.push_back({id, it.value(), place, index, it.key()});
      }
    }
    // Second pass: parameters and triggers.
    for (size_t i = 0; i < layers.size() && i < brain_->Layers.size(); ++i) {
      const std::string at = "layers[" + std::to_string(i) + "]";
      ai::Layer& layer = brain_->Layers[i];
      // The triggers are added to copies of the entry and any nodes, so both must be stored back
      // after the call or the new triggers would belong to no list.
      ai::EntryNode entry = layer.Entry;
      ai::TriggeredNode any = layer.Any;
      ScopeTriggers(layers[i], entry, any, at, layer.Name);
      brain_->Layers[i].Entry = entry;
      brain_->Layers[i].Any = any;
    }
    // Triggers first: they make the parameter variables that parameters may read.
    for (const Pending& p : pendingNodes_) NodeTriggers(p);
    for (const Pending& p : pendingNodes_) NodeParameters(p);
    // Expression parameters are read after all names and trigger variables are in the tables, so
    // one expression may use another wherever it stands in the document.
    for (const Pending& p : pendingExpressions_) Parameters(*brain_->GetExpression(p.id)->Attachment, p.json, p.place);
    if (!errors_.empty()) return nullptr;
    return Finish(doc.value("settings", Json::object()));
  }

 private:
  // Work the first pass leaves for later. place is the path shown in error messages, name is the
  // document key that starts a trigger's parameter path, and layer is where a node's extensions
  // go. For a variable, json holds just its value and not the whole entry.
  struct Pending {
    std::int32_t id;
    Json json;
    std::string place;
    int layer = 0;
    std::string name;
  };

  // Enters the parameters of a result trigger under the path the Writer gives them, for instance
  // "Attack/success/Target" for a node with the key "Attack", so that "$" references can find
  // them.
  void ResultVariables(std::int32_t triggerId, const std::string& key) {
    if (const ai::NodeTrigger* t = brain_->GetNodeTrigger(triggerId))
      for (std::int32_t v : t->Values) variables_[key + "/" + brain_->GetVariable(v)->Name] = v;
  }

  std::shared_ptr<Brain> Fail(const std::string& place, const std::string& message) {
    Error(place, message);
    return nullptr;
  }
  void Error(const std::string& place, const std::string& message) {
    // Yields file, place and message, as in "wolf.json: layers[0].nodes.Patrol.speed: expects a
    // number"; an empty place drops the middle part.
    errors_.push_back(file_ + ": " + (place.empty() ? "" : place + ": ") + message);
  }
  void Name(std::map<std::string, std::int32_t>& names, const std::string& name, std::int32_t id,
            const std::string& place) {
    // On a repeated name the first id stays in the table. The error already means that no brain
    // will be returned, so later look-ups only serve to find more mistakes.
    if (!names.emplace(name, id).second) Error(place, "the name \"" + name + "\" is used twice");
  }

  void Variables(const Json& vars) {
    for (auto it = vars.begin(); it != vars.end(); ++it) {
      const std::string place = "variables." + it.key();
      bool ok = true;
      const ValueType type = KindNamed(it.value().value("type", "Unknown"), ok);
      if (!ok) Error(place + ".type", "no value kind is named \"" + it.value().value("type", "") + "\"");
      ai::VariableClass cls = ai::VariableClass::Listed;
      const std::string c = it.value().value("class", "Listed");
      for (int i = 0; i < 3; ++i)
        if (c == kClasses[i]) cls = static_cast<ai::VariableClass>(i);
      const std::int32_t id = brain_->AddVariable(type, it.key(), cls);
      Name(variables_, it.key(), id, place);
      pendingVariables_.push_back({id, it.value().value("value", Json()), place + ".value", 0, it.key()});
    }
  }

  void CustomTriggers(const Json& triggers) {
    for (auto it = triggers.begin(); it != triggers.end(); ++it) {
      const std::int32_t id = brain_->AddTrigger(it.key());
      Name(triggers_, it.key(), id, "triggers." + it.key());
      for (const Json& v : it.value()) {
        bool ok = true;
        // The size is tested before v[1] is read. An element that is a pair but holds no text
        // throws a JSON exception, which ImportCompact reports.
        const ValueType type = v.is_array() && v.size() == 2 ? KindNamed(v[1].get<std::string>(), ok) : ValueType::Unknown;
        if (!ok || !v.is_array() || v.size() != 2) {
          Error("triggers." + it.key(), "expects [name, kind] pairs");
          continue;
        }
        // Values are added in document order, which is the order of the trigger's payload.
        brain_->GetTrigger(id)->AddValue(v[0].get<std::string>(), type);
      }
    }
  }

  // Creates the behaviour object for a node's "class", or reports an error and returns null.
  // Callers cast the result to the base class of the kind they asked for, so the kind test must
  // stay.
  std::unique_ptr<ai::NodeBehaviour> Make(const Json& node, const std::string& place, ai::NodeKind kind) {
    const std::string cls = node.is_object() ? node.value("class", "") : "";
    const ai::NodeClass* c = ai::NodeClasses::Find(cls);
    if (!c || c->kind != kind) {
      Error(place + ".class", "no " + std::string(ai::NodeKindName(kind)) + " class is named \"" + cls + "\"");
      return nullptr;
    }
    return c->Create();
  }

  // Adds the nodes of one level and calls itself for the inside of a super action. It touches
  // neither parameters nor written triggers, since those may name nodes that are not added yet.
  void DeclareNodes(int layer, std::int32_t parent, const Json& nodes, const std::string& at) {
    if (!nodes.is_object()) return Error(at, "expects an object of nodes by name");
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
      const std::string place = at + "." + it.key();
      const Json& n = it.value();
      std::int32_t id = 0;
      if (n.is_object() && n.value("class", "") == "Super Action") {
        id = brain_->AddSuperAction(layer, parent);
        // Runs after AddSuperAction because the inner nodes need the id of their parent.
        DeclareNodes(layer, id, n.value("nodes", Json::object()), place + ".nodes");
      } else {
        std::unique_ptr<ai::NodeBehaviour> made = Make(n, place, ai::NodeKind::Action);
        // A node of an unknown class is left out and its name is not entered, so triggers that
        // lead to it are reported as well in the second pass.
        if (!made) continue;
        auto* a = static_cast<ai::BaseAction*>(made.release());
        id = brain_->AddAction(layer, parent, std::shared_ptr<ai::BaseAction>(a));
      }
      // One table serves all layers and levels, so a node name must be unique in the whole
      // document and not just among its neighbours.
      Name(actions_, it.key(), id, place);
      const ai::ActionNode* a = brain_->GetAction(id);
      // The result triggers are already there once the node is added, so their parameters can be
      // named in this pass.
      ResultVariables(a->SuccessTrigger, it.key() + "/success");
      ResultVariables(a->FailureTrigger, it.key() + "/failure");
      pendingNodes_.push_back({id, n, place, layer, it.key()});
    }
  }

  // A number as a float. One past the float's range is refused: it would be stored as no number.
  float Number(const Json& j, const std::string& place) {
    if (!j.is_number()) {
      Error(place, "expects a number");
      return 0;
    }
    const double d = j.get<double>();
    // Written as a negated range test so that a value that is not a number fails it as well. 1e39,
    // for example, is a valid double but lies above the largest float of about 3.4e38.
    if (!(d >= -FLT_MAX && d <= FLT_MAX)) {
      Error(place, "is out of range");
      // The 0 is a filler; the recorded error is what tells a failure from a real 0.
      return 0;
    }
    return static_cast<float>(d);
  }

  // The JSON type selects the kind, and the first character of a text selects a reference. On a
  // mistake it records an error and returns a placeholder value, so the caller can carry on.
  Value Decode(const Json& j, const std::string& place, int depth = 0) {
    if (j.is_null()) return Value(static_cast<GameObject*>(nullptr));
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number()) return Value(Number(j, place));
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      const std::string rest = s.empty() ? "" : s.substr(1);
      if (!s.empty() && s[0] == '$') {
        // A reference to a variable takes on the variable's kind. One to an expression is marked
        // Unknown, which is why Finish does not compare kinds for references.
        if (variables_.count(rest)) return Value::Variable(brain_->GetVariable(variables_[rest])->Value.Type, variables_[rest]);
        Error(place, "no variable is named \"" + rest + "\"");
        return Value();
      }
      if (!s.empty() && s[0] == '@') {
        if (expressions_.count(rest)) return Value::Variable(ValueType::Unknown, expressions_[rest]);
        Error(place, "no expression is named \"" + rest + "\"");
        return Value();
      }
      if (!s.empty() && s[0] == '#') {
        // Built-in values count from 1, as an ID of 0 marks a literal.
        for (int b = 1; b <= ai::kBuiltinValueCount; ++b)
          if (rest == ai::BuiltinValueName(b)) return Value::Builtin(b);
        Error(place, "no built-in value is named \"" + rest + "\"");
        return Value();
      }
      return Value(s);
    }
    // Only lists of two or three numbers are vectors: [1, 2] is a Vector2 and [1, 2, 3] a Vector3.
    // Other lists drop through to the error at the end, because an array needs the object form
    // with "kind".
    if (j.is_array() && (j.size() == 2 || j.size() == 3) && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
      const float x = Number(j[0], place + "[0]"), y = Number(j[1], place + "[1]");
      return j.size() == 2 ? Value(x, y) : Value(Vector3(x, y, Number(j[2], place + "[2]")));
    }
    if (j.is_object() && j.contains("kind")) {
      const std::string kind = j.value("kind", "");
      if (kind == "Reference") {
        const Json id = j.value("id", Json(0));
        // The last test is needed for huge unsigned numbers: 18446744073709551615 read as a signed
        // 64-bit integer becomes -1 and would pass the first two comparisons.
        if (!id.is_number_integer() || id.get<std::int64_t>() < INT32_MIN || id.get<std::int64_t>() > INT32_MAX ||
            (id.is_number_unsigned() && id.get<std::uint64_t>() > INT32_MAX)) {
          Error(place + ".id", "expects an id, a whole number");
          return Value();
        }
        return Value::Variable(ValueType::Unknown, static_cast<std::int32_t>(id.get<std::int64_t>()));
      }
      bool ok = true;
      const ValueType type = KindNamed(kind, ok);
      if (!ok) {
        Error(place + ".kind", "no value kind is named \"" + kind + "\"");
        return Value();
      }
      // The way to write a text that begins with "$", "@" or "#". {"kind": "Text", "value": "$5"}
      // gives the text "$5", while a plain "$5" would look for a variable named 5.
      if (type == ValueType::Text) return Value(j.value("value", std::string()));
      if (type == ValueType::Sound) {
        const Json name = j.value("value", Json());
        // A null name is a sound value without a clip and no error; a name that is not found is
        // one.
        if (name.is_null()) return Value(static_cast<const AudioClip*>(nullptr));
        const AudioClip* clip = name.is_string() ? Assets::FindClip(name.get<std::string>()) : nullptr;
        if (!clip) Error(place, "no sound clip is named " + name.dump());
        return Value(clip);
      }
      if (type == ValueType::Array) {
        auto store = std::make_shared<std::vector<Value>>();
        const Json elements = j.value("elements", Json::array());
        const float count = j.contains("count") ? Number(j["count"], place + ".count") : 0.0f;
        // Tested before the cast to int below, since converting a float outside the range of int
        // is undefined in C++.
        if (!(count > -2147483648.0f && count < 2147483648.0f)) {
          Error(place + ".count", "expects a whole number of elements");
          return Value();
        }
        // As deep as a stored brain may nest its values, or the stored form would not load.
        if (depth >= ai::Brains::kMaxValueDepth && !(elements.empty() && !count)) {
          // The outermost array is at depth 0 and its elements at 1. An array at the limit is
          // refused unless it has no elements and a count of 0.
          Error(place, "nests values too deeply");
          return Value();
        }
        for (size_t i = 0; i < elements.size(); ++i)
          store->push_back(Decode(elements[i], place + ".elements[" + std::to_string(i) + "]", depth + 1));
        bool subOk = true;
        const ValueType sub = KindNamed(j.value("of", "Unknown"), subOk);
        // No elements and a count of 0 give an array without a store, not one with an empty store.
        // A count without elements keeps the empty store.
        return Value(elements.empty() && !count ? ai::ValueArray() : store, static_cast<int>(count), sub);
      }
      // The number goes into x. A "vector" of three numbers, which the Writer adds for Unknown,
      // then replaces all components including that x.
      Value v(j.contains("value") ? Number(j["value"], place + ".value") : 0.0f, 0, 0, type);
      if (j.contains("vector") && j["vector"].is_array() && j["vector"].size() == 3) {
        const Json& xyz = j["vector"];
        const std::string at = place + ".vector";
        v.Vector = Vector3(Number(xyz[0], at + "[0]"), Number(xyz[1], at + "[1]"), Number(xyz[2], at + "[2]"));
      }
      return v;
    }
    Error(place, "expects a value: a number, true or false, a text, [x, y(, z)], \"$Variable\", \"@Expression\", "
                 "\"#BuiltIn\", null or {\"kind\", \"value\"}");
    return Value();
  }

  // Sets the fields named in the JSON and leaves the rest at the defaults from Create(). It needs
  // the variables, expressions and custom triggers to be in the tables already.
  void Parameters(ai::NodeBehaviour& object, const Json& json, const std::string& place) {
    const ai::NodeClass* cls = object.Class();
    for (auto it = json.begin(); it != json.end(); ++it) {
      // Keys that other methods read. A new key for nodes must be added here as well, or it would
      // be reported as an unknown parameter of the class.
      static const std::set<std::string> kNodeKeys = {"class", "label", "extensions", "success", "failure", "timeout",
                                                      "timeLimit", "triggers", "nodes", "entry", "any", "exit", "fail"};
      if (kNodeKeys.count(it.key())) continue;
      const ai::NodeField* f = cls->FindField(it.key());
      const std::string at = place + "." + it.key();
      if (!f) {
        Error(at, cls->name + " has no parameter \"" + it.key() + "\"");
        continue;
      }
      if (Value* v = ai::FieldAddress<Value>(object, *f)) *v = Decode(it.value(), at);
      if (auto* list = ai::FieldAddress<std::vector<Value>>(object, *f)) {
        // The written list replaces the default one; without the clear its values would follow the
        // default elements.
        list->clear();
        for (size_t i = 0; i < it.value().size(); ++i) list->push_back(Decode(it.value()[i], at + "[" + std::to_string(i) + "]"));
      }
      if (auto* e = ai::FieldAddress<ai::AIEvent>(object, *f)) {
        bool ok = it.value().is_string();
        if (ok) *e = EventNamed(it.value().get<std::string>(), ok);
        if (!ok) Error(at, "expects the name of an event");
      }
      // Null keeps the reference the class starts with. A text must begin with "$" and name a
      // known variable.
      if (auto* var = ai::FieldAddress<ai::VariableReference>(object, *f)) {
        const std::string name = it.value().is_string() ? it.value().get<std::string>() : "";
        if (name.size() > 1 && name[0] == '$' && variables_.count(name.substr(1))) var->ID = variables_[name.substr(1)];
        else if (!it.value().is_null()) Error(at, "expects \"$Variable\"");
      }
      if (auto* trig = ai::FieldAddress<ai::TriggerReference>(object, *f)) {
        const std::string name = it.value().is_string() ? it.value().get<std::string>() : "";
        if (triggers_.count(name)) trig->ID = triggers_[name];
        else if (!it.value().is_null()) Error(at, "no custom trigger is named \"" + name + "\"");
      }
    }
  }

  // Sets node trigger `id` from its compact form.
  void TriggerFrom(std::int32_t id, const Json& j, const std::string& place, const std::string& key,
                   bool own = false) {
    // For a trigger that was made with its node (own is false) only the target and the name are
    // set. With own set, its parameter variables are rebuilt too.
    ai::NodeTrigger* t = brain_->GetNodeTrigger(id);
    if (!t) return;
    // The short form is the target itself, a text or null; null leaves the target as it was.
    const Json to = j.is_object() ? j.value("to", Json()) : j;
    if (to.is_string()) {
      const std::string target = to.get<std::string>();
      // The words "exit" and "fail" are tested before the node names, so they have their special
      // meaning even if a node is called the same.
      if (target == "exit") t->Target = ai::ExitID;
      else if (target == "fail") t->Target = ai::FailID;
      else if (actions_.count(target)) t->Target = actions_[target];
      else Error(place, "no node is named \"" + target + "\"");
    } else if (!to.is_null()) {
      Error(place, "expects the name of a node, \"exit\" or \"fail\"");
    }
    if (!j.is_object()) return;
    // Without a "name" key the trigger keeps the name it was made with. This is how the default
    // names that the Writer leaves out come back.
    if (j.contains("name")) t->Name = j.value("name", "");
    if (!own) return;
    // The trigger's own parameter variables: [name, kind] each, in payload order. They replace
    // those an event trigger is made with (the compact form lists them all).
    std::vector<std::int32_t> made = t->Values;
    // The ids are copied and the trigger's list emptied before the variables are removed, so the
    // trigger does not point at variables that are gone.
    t->Values.clear();
    for (std::int32_t v : made) brain_->RemoveVariable(v);
    if (j.contains("values"))
      for (const Json& v : j["values"]) {
        bool ok = v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_string();
        const ValueType type = ok ? KindNamed(v[1].get<std::string>(), ok) : ValueType::Unknown;
        if (!ok) {
          Error(place + ".values", "expects [name, kind] pairs");
          continue;
        }
        const std::int32_t var = brain_->AddVariable(type, v[0].get<std::string>(), ai::VariableClass::Parameter);
        brain_->GetNodeTrigger(id)->Values.push_back(var);
        // For the second trigger of a node "Patrol" with a value "Position" the name is
        // "Patrol/triggers[1]/Position", the same path the Writer gives it.
        Name(variables_, key + "/" + v[0].get<std::string>(), var, place + ".values");
      }
  }
  // A new node trigger of the kind the compact form says.
  std::int32_t NewTrigger(const Json& j, const std::string& place, const std::string& key) {
    // The first key found decides the kind, in the order event, custom, when. A trigger with none
    // of them, or in the short form, is a basic one.
    std::int32_t id = 0;
    if (j.is_object() && j.contains("event")) {
      bool ok = j["event"].is_string();
      const ai::AIEvent e = ok ? EventNamed(j["event"].get<std::string>(), ok) : ai::AIEvent::Trigger;
      if (!ok) Error(place + ".event", "expects the name of an event");
      id = brain_->AddNodeTrigger("", e);
    } else if (j.is_object() && j.contains("custom")) {
      const std::string name = j["custom"].is_string() ? j["custom"].get<std::string>() : "";
      if (!triggers_.count(name)) Error(place + ".custom", "no custom trigger is named \"" + name + "\"");
      id = brain_->AddNodeCustomTrigger("", triggers_.count(name) ? triggers_[name] : 0);
    } else if (j.is_object() && j.contains("when")) {
      id = brain_->AddNodeExpressionTrigger("", Decode(j["when"], place + ".when"));
      brain_->GetNodeTrigger(id)->ExpressionValue = j.value("is", true);
    } else {
      id = brain_->AddNodeTrigger("");
    }
    // Cleared so that only a "name" in the document gives the trigger a name. The Writer likewise
    // leaves an empty name out.
    brain_->GetNodeTrigger(id)->Name = "";
    TriggerFrom(id, j, place, key, true);
    return id;
  }
  void TriggerList(ai::TriggeredNode& owner, std::int32_t ownerId, const Json& list, const std::string& place,
                   const std::string& key) {
    if (list.is_null()) return;
    if (!list.is_array()) return Error(place, "expects a list of triggers");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string index = "[" + std::to_string(i) + "]";
      const std::int32_t id = NewTrigger(list[i], place + index, key + index);
      // The owner is the id of a node, or one of the special ids for entry, any, exit and fail,
      // chosen by the caller.
      brain_->GetNodeTrigger(id)->Owner = ownerId;
      owner.AddTrigger(id);
    }
  }

  void ScopeTriggers(const Json& scope, ai::EntryNode& entry, ai::TriggeredNode& any, const std::string& at,
                     const std::string& owner) {
    // "entry" has three forms: a bare node name, a trigger object with "to", and an object with
    // "init" and "triggers". Only the last has an "init" key, and the other two are left to
    // TriggerFrom.
    const Json e = scope.value("entry", Json());
    if (e.is_object() && e.contains("init")) {
      TriggerFrom(entry.Init, e["init"], at + ".entry.init", owner + "/entry.init");
      TriggerList(entry, ai::EntryID, e.value("triggers", Json::array()), at + ".entry.triggers",
                  owner + "/entry.triggers");
    } else {
      TriggerFrom(entry.Init, e, at + ".entry", owner + "/entry.init");
    }
    TriggerList(any, ai::AnyID, scope.value("any", Json()), at + ".any", owner + "/any");
  }

  // Sets the label, the result triggers and the node's own triggers. The node is fetched again
  // after calls that add to the brain, so no older pointer is relied on.
  void NodeTriggers(const Pending& p) {
    ai::ActionNode* a = brain_->GetAction(p.id);
    if (!a || !p.json.is_object()) return;
    if (p.json.contains("label")) a->Name = p.json.value("label", a->Name);
    if (p.json.contains("timeLimit")) {
      a->HasLimitedTime = true;
      // Must come before the "timeout" key is handled below, because that step reports an error
      // when the node has no time-out trigger.
      if (!a->TimeOutTrigger) a->AddTimeOutTrigger(*brain_, p.id);
      a = brain_->GetAction(p.id);
    }
    const auto result = [&](const char* key, std::int32_t id) {
      if (!p.json.contains(key)) return;
      if (id) TriggerFrom(id, p.json[key], p.place + "." + key, p.name + "/" + key);
      else Error(p.place + "." + key, std::string("the class has no ") + key + " result");
    };
    result("success", a->SuccessTrigger);
    result("failure", a->FailureTrigger);
    result("timeout", a->TimeOutTrigger);
    // The new triggers are gathered in a temporary list and handed to the node once all are made
    // and the node has been fetched again.
    ai::TriggeredNode own;
    TriggerList(own, p.id, p.json.value("triggers", Json()), p.place + ".triggers", p.name + "/triggers");
    a = brain_->GetAction(p.id);
    for (std::int32_t t : own.Triggers) a->AddTrigger(t);
    if (a->IsSuperAction()) {
      // Copies for the same reason as with a layer: the triggers are added to them, and the four
      // nodes are stored back together at the end.
      ai::EntryNode entry = a->Entry;
      ai::TriggeredNode any = a->Any, exit = a->Exit, fail = a->Fail;
      ScopeTriggers(p.json, entry, any, p.place, p.name);
      TriggerList(exit, ai::ExitID, p.json.value("exit", Json()), p.place + ".exit", p.name + "/exit");
      TriggerList(fail, ai::FailID, p.json.value("fail", Json()), p.place + ".fail", p.name + "/fail");
      a = brain_->GetAction(p.id);
      a->Entry = entry;
      a->Any = any;
      a->Exit = exit;
      a->Fail = fail;
    }
  }

  void NodeParameters(const Pending& p) {
    ai::ActionNode* a = brain_->GetAction(p.id);
    if (!a || !p.json.is_object()) return;
    // A super action has no behaviour object, so there are no class parameters to set and its keys
    // are not checked against a class.
    if (a->Attachment) Parameters(*a->Attachment, p.json, p.place);
    if (p.json.contains("timeLimit")) a->TimeLimit = Decode(p.json["timeLimit"], p.place + ".timeLimit");
    const Json extensions = p.json.value("extensions", Json::array());
    for (size_t i = 0; i < extensions.size(); ++i) {
      const std::string place = p.place + ".extensions[" + std::to_string(i) + "]";
      std::unique_ptr<ai::NodeBehaviour> made = Make(extensions[i], place, ai::NodeKind::Extension);
      if (!made) continue;
      // Filled in while the unique_ptr still owns the object. After that, ownership passes to the
      // brain through a shared_ptr.
      Parameters(*made, extensions[i], place);
      auto* x = static_cast<ai::BaseExtension*>(made.release());
      // The extension goes into the same layer and under the same parent as its node. Owner and
      // AddExtension then link the two in both directions.
      const std::int32_t id = brain_->AddExtension(p.layer, a->Parent, std::shared_ptr<ai::BaseExtension>(x));
      ai::ExtensionNode& node = brain_->Extensions.at(id);
      node.Owner = p.id;
      a = brain_->GetAction(p.id);
      a->AddExtension(id);
    }
  }

  std::shared_ptr<Brain> Finish(const Json& settings) {
    for (const Pending& v : pendingVariables_) {
      ai::Variable* var = brain_->GetVariable(v.id);
      // A variable without a value, or with null, keeps the one it was made with. Only for an
      // Object is null itself a value of the right kind.
      if (v.json.is_null() && var->Value.Type != ValueType::Object) continue;
      Value value = Decode(v.json, v.place);
      // A literal must have the variable's kind, while a reference (ID other than 0) may stand for
      // a kind not known yet. As a plain number is a Float, true is refused for a Float variable
      // and a bare 1 for a Boolean one.
      if (value.Type != var->Value.Type && value.ID == 0 && !(v.json.is_null()))
        Error(v.place, std::string("expects a value of kind ") + ai::ValueTypeName(var->Value.Type));
      else if (!v.json.is_null()) var->Value = value;
    }
    if (!errors_.empty()) return nullptr;
    brain_->RebuildSaveDatabase();
    if (!settings.is_object()) {
      Error("settings", "expects an object of settings by name");
      return nullptr;
    }
    for (auto it = settings.begin(); it != settings.end(); ++it) {
      const std::string place = "settings." + it.key();
      const auto& all = ai::Brains::Settings();
      const auto s = std::find_if(all.begin(), all.end(), [&](const ai::Brains::Setting& s) { return it.key() == s.name; });
      if (s == all.end()) {
        Error(place, "no brain setting is named \"" + it.key() + "\"");
      } else if (s->flag) {
        if (it.value().is_boolean())
          brain_.get()->*s->flag = it.value().get<bool>();
        else
          Error(place, "expects true or false");
      } else {
        // Number returns 0 when it fails, so the error count shows whether to store the result.
        // This keeps a refused number from replacing the default with 0.
        const size_t before = errors_.size();
        const float f = Number(it.value(), place);
        if (errors_.size() == before) brain_.get()->*s->number = f;
      }
    }
    if (!errors_.empty()) return nullptr;
    // The loader's checks, as for a stored brain, then its result triggers fitted to the classes.
    for (const ai::Diagnostic& d : ai::CheckBrain(*brain_, file_))
      if (d.severity == ai::Diagnostic::Severity::Error) errors_.push_back(d.Text());
    // Only errors stop the import; warnings from CheckBrain are dropped here.
    if (!errors_.empty()) return nullptr;
    // If the fitting returns true the checks run once more, so errors that only show up in the
    // fitted brain also stop the import.
    if (brain_->ManageResultTriggers())
      for (const ai::Diagnostic& d : ai::CheckBrain(*brain_, file_))
        if (d.severity == ai::Diagnostic::Severity::Error) errors_.push_back(d.Text());
    if (!errors_.empty()) return nullptr;
    return brain_;
  }

  const std::string file_;
  std::vector<std::string>& errors_;
  std::shared_ptr<Brain> brain_;
  // Separate tables, so a variable, a custom trigger, an action and an expression may share a
  // name. variables_ also holds the trigger parameters under their paths.
  std::map<std::string, std::int32_t> variables_, triggers_, actions_, expressions_;
  std::vector<Pending> pendingNodes_, pendingExpressions_, pendingVariables_;
};

}  // namespace

// Indents by two spaces and ends with a line break, so the text can go to a file or the screen as
// it is.
std::string ExportCompact(const Brain& brain) { return Writer(brain).Document().dump(2) + "\n"; }

std::shared_ptr<Brain> ImportCompact(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  // Written by hand: a key given twice is refused rather than half read, and nesting is bounded.
  Json doc;
  std::string syntax;
  if (!detail::ParseJson(text, file, doc, syntax, detail::RepeatedKeys::Refused)) {
    errors.push_back(syntax);
    return nullptr;
  }
  try {
    // The Reader lives only for this call and adds to the caller's list, so problems found before
    // an exception are still there next to the one added below.
    return Reader(file, errors).Read(doc);
  } catch (const Json::exception& e) {
    // A value of the wrong JSON type where a name or a number was expected.
    errors.push_back(file + ": " + e.what());
    return nullptr;
  }
}

}  // namespace redoubt::app
