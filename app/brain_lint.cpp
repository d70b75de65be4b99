/*
 * Runs three checks over a parsed brain and returns what they find as error diagnostics. The first
 * walks the triggers from the layers' entries and reports the actions left over; the second looks
 * at the operands of comparison expressions. The third gathers variable reads and writes from the
 * entire brain before it compares them, so a writer counts wherever it stands. None of them
 * changes the brain or runs it.
 */
#include "app/brain_lint.h"

#include <map>
#include <set>
#include <string>

#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"

namespace redoubt::app {

namespace {

using ai::Brain;
using ai::Diagnostic;

// Every node trigger a triggered node may fire.
template <class Visit>
void ForEachTrigger(const ai::TriggeredNode& node, Visit&& visit) {
  for (std::int32_t t : node.Triggers) visit(t);
}

// A worklist walk over action ids. An id enters pending_ only when it is new to reached_, so loops
// of triggers end. A super action's inner scope is opened only once the super action itself is
// reached; the actions inside an unreachable one are therefore reported too, unless a trigger from
// elsewhere leads to them.
class Reachability {
 public:
  explicit Reachability(const Brain& brain) : brain_(brain) {}

  std::set<std::int32_t> Run() {
    for (const ai::Layer& layer : brain_.Layers) Scope(layer.Entry, layer.Any);
    while (!pending_.empty()) {
      const std::int32_t id = *pending_.begin();
      pending_.erase(pending_.begin());
      const ai::ActionNode* a = brain_.GetAction(id);
      // A target that is not an action stays in reached_ but leads no further.
      if (!a) continue;
      ForEachTrigger(*a, [&](std::int32_t t) { Follow(t); });
      for (std::int32_t t : {a->SuccessTrigger, a->FailureTrigger, a->TimeOutTrigger}) Follow(t);
      if (a->IsSuperAction()) {
        Scope(a->Entry, a->Any);
        // Its exit and fail nodes lead on in the enclosing scope.
        ForEachTrigger(a->Exit, [&](std::int32_t t) { Follow(t); });
        ForEachTrigger(a->Fail, [&](std::int32_t t) { Follow(t); });
      }
    }
    return reached_;
  }

 private:
  void Scope(const ai::EntryNode& entry, const ai::TriggeredNode& any) {
    Follow(entry.Init);
    ForEachTrigger(entry, [&](std::int32_t t) { Follow(t); });
    ForEachTrigger(any, [&](std::int32_t t) { Follow(t); });
  }
  void Follow(std::int32_t triggerId) {
    // Trigger id 0 means none, and a target of 0 or less leads nowhere; both are passed over.
    const ai::NodeTrigger* t = triggerId ? brain_.GetNodeTrigger(triggerId) : nullptr;
    if (!t || t->Target <= 0) return;
    if (reached_.insert(t->Target).second) pending_.insert(t->Target);
  }
  const Brain& brain_;
  std::set<std::int32_t> reached_, pending_;
};

// Variables read (through any value a node, a trigger or an operand holds) and set.
struct VariableUse {
  std::set<std::int32_t> read, set;
  std::map<std::int32_t, std::pair<std::string, std::int32_t>> readAt;  // the first reader's place and id

  void Value(const Brain& brain, const ai::Value& v, const std::string& place, std::int32_t reader) {
    // Only ids that name a variable of this brain get into `read`, which lets LintBrain use the
    // looked-up variable without a null check. The insert succeeds once for each id, so readAt
    // keeps the first place.
    if (v.ID > 0 && brain.GetVariable(v.ID) && read.insert(v.ID).second) readAt[v.ID] = {place, reader};
    // Elements of an array count as reads at the place of the array itself.
    if (v.Array)
      for (const ai::Value& e : *v.Array) Value(brain, e, place, reader);
  }
  void Attachment(const Brain& brain, const ai::LayerNode& node, const std::string& place, std::int32_t reader) {
    if (!node.Attachment || !node.Attachment->Class()) return;
    // The fields come from the class description, so a node class needs no code here: single
    // values and value lists are reads, a variable reference is a write.
    for (const ai::NodeField& f : node.Attachment->Class()->fields) {
      const std::string at = place + "." + f.name;
      if (const auto* v = ai::FieldAddress<ai::Value>(*node.Attachment, f)) Value(brain, *v, at, reader);
      if (const auto* list = ai::FieldAddress<std::vector<ai::Value>>(*node.Attachment, f))
        for (const ai::Value& v : *list) Value(brain, v, at, reader);
      if (const auto* var = ai::FieldAddress<ai::VariableReference>(*node.Attachment, f)) set.insert(var->ID);
    }
  }
};

// Place("Actions", 12) gives "Actions[12]", to which callers add a field, as in
// "Actions[12].TimeLimit".
std::string Place(const char* map, std::int32_t id) { return std::string(map) + "[" + std::to_string(id) + "]"; }

}  // namespace

std::vector<Diagnostic> LintBrain(const Brain& brain, std::string_view file) {
  std::vector<Diagnostic> out;
  const std::set<std::int32_t> reached = Reachability(brain).Run();
  for (const auto& [id, a] : brain.Actions) {
    if (reached.count(id)) continue;
    const std::string what = a.IsSuperAction() ? "super action" : a.Name.empty() ? "action" : a.Name;
    out.push_back({Diagnostic::Severity::Error, std::string(file), Place("Actions", id), id,
                   what + " is unreachable: no trigger of its scope leads to it"});
  }

  // Comparisons accept arrays as operands (so that the editor offers them) but compare Float
  // operands only: an array there makes the comparison false whatever it holds.
  for (const auto& [id, e] : brain.Expressions) {
    const std::string cls = e.Attachment ? e.Attachment->ClassName() : "";
    // Expressions without an attachment have an empty class name and drop out here as well.
    if (cls != "Greater" && cls != "GreaterEqual" && cls != "Less" && cls != "LessEqual") continue;
    const ai::NodeField* list = e.Attachment->Class()->ValueListField();
    const auto* operands = list ? ai::FieldAddress<std::vector<ai::Value>>(*e.Attachment, *list) : nullptr;
    // Each array operand gets its own error, with its index from 0 in the place. A null `operands`
    // skips the loop.
    for (size_t i = 0; operands && i < operands->size(); ++i)
      if (brain.GetValueType((*operands)[i]) == ai::ValueType::Array)
        out.push_back({Diagnostic::Severity::Error, std::string(file),
                       Place("Expressions", id) + "." + list->name + "[" + std::to_string(i) + "]", id,
                       cls + " compares numbers only: an array operand makes it false"});
  }

  // The order of these loops decides which reader is named: a variable read by both an action and
  // an expression is reported at the action.
  VariableUse use;
  for (const auto& [id, a] : brain.Actions) {
    use.Attachment(brain, a, Place("Actions", id), id);
    use.Value(brain, a.TimeLimit, Place("Actions", id) + ".TimeLimit", id);
  }
  for (const auto& [id, e] : brain.Expressions) use.Attachment(brain, e, Place("Expressions", id), id);
  for (const auto& [id, e] : brain.Extensions) use.Attachment(brain, e, Place("Extensions", id), id);
  for (const auto& [id, t] : brain.NodeTriggers) {
    use.Value(brain, t.Expression, Place("NodeTriggers", id) + ".Expression", id);
    // A trigger's Values are ids of variables it fills, so they count as writes.
    for (std::int32_t v : t.Values) use.set.insert(v);
  }
  for (std::int32_t id : use.read) {
    const ai::Variable* v = brain.GetVariable(id);
    // Parameter variables are exempt even when nothing in the brain sets them.
    if (use.set.count(id) || v->Class == ai::VariableClass::Parameter) continue;
    const auto& [place, reader] = use.readAt[id];
    out.push_back({Diagnostic::Severity::Error, std::string(file), place, reader,
                   "reads variable \"" + v->Name + "\", which nothing sets"});
  }
  return out;
}

}  // namespace redoubt::app
