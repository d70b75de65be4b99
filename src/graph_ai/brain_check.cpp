// The brain checker: references, kinds, counts, ranges and permissions, read from the class
// declarations.

#include "graph_ai/brain_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "graph_ai/brain.h"

namespace redoubt::ai {

namespace {

// The number in brackets is an id here, while the `size_t` form of `At` puts a list position
// there. "Actions[7].Triggers[2]" is therefore the third entry of the list held by the action
// whose id is 7.
std::string Place(const char* map, std::int32_t id) { return std::string(map) + "[" + std::to_string(id) + "]"; }
// With an empty place the key stands alone, so a path never starts with a dot.
std::string At(const std::string& place, const std::string& key) { return place.empty() ? key : place + "." + key; }
std::string At(const std::string& place, size_t i) { return place + "[" + std::to_string(i) + "]"; }

// Commas separate the kinds and " or " comes before the last, so three kinds read "A, B or C" and
// two read "A or B".
std::string KindList(const FieldOptions& o) {
  std::string text;
  for (size_t i = 0; i < o.types.size(); ++i) {
    if (i) text += i + 1 == o.types.size() ? " or " : ", ";
    text += ValueTypeName(o.types[i].type);
    if (o.types[i].acceptArrays) text += " (or arrays of it)";
  }
  return text;
}

// The kinds whose constants `Parameter` compares with a field's range through `Value::Float()`. A
// constant of another kind skips the range test even when the field declares one.
bool IsScalar(ValueType t) {
  return t == ValueType::Float || t == ValueType::Boolean || t == ValueType::RelativeDirection ||
         t == ValueType::Speed || t == ValueType::Facing || t == ValueType::Team || t == ValueType::Weapon;
}

// Gathers diagnostics over one brain, which it holds by reference and never changes, so the brain
// must outlive the checker. `Run` does the checks and must come before `Lint`, which counts on ids
// being unique and references leading somewhere. A finding does not throw or stop the walk, so one
// pass can report many mistakes; only an expression cycle cuts `Run` short.
struct Checker {
  const Brain& brain;
  std::string file;
  std::vector<Diagnostic> out;

  // `node` is the id of the stored record at fault, or 0 when the place belongs to none, as with
  // layers and `_id`.
  void Error(const std::string& place, std::int32_t node, std::string message) {
    out.push_back({Diagnostic::Severity::Error, file, place, node, std::move(message)});
  }
  void Warn(const std::string& place, std::int32_t node, std::string message) {
    out.push_back({Diagnostic::Severity::Warning, file, place, node, std::move(message)});
  }

  // References --------------------------------------------------------------------------------
  void TriggerList(const std::vector<std::int32_t>& ids, const std::string& place, std::int32_t node) {
    // An id of 0 gets no exemption in a list: it is looked up like the others. In a single slot,
    // which `TriggerId` checks, 0 means that no trigger is set.
    for (size_t i = 0; i < ids.size(); ++i)
      if (!brain.GetNodeTrigger(ids[i])) Error(At(place, i), node, "no node trigger has id " + std::to_string(ids[i]));
  }
  void TriggerId(std::int32_t id, const std::string& place, std::int32_t node) {
    if (id != 0 && !brain.GetNodeTrigger(id)) Error(place, node, "no node trigger has id " + std::to_string(id));
  }
  void Entry(const EntryNode& e, const std::string& place, std::int32_t node) {
    TriggerList(e.Triggers, At(place, "Triggers"), node);
    TriggerId(e.Init, At(place, "Init"), node);
  }
  // A template because the maps hold different record types; just the presence of the key matters.
  // `what` is the noun for the message, as in "no comment has id 9".
  template <class Map>
  void Listed(const std::vector<std::int32_t>& ids, const Map& map, const std::string& place, const char* what,
              std::int32_t node) {
    for (size_t i = 0; i < ids.size(); ++i)
      if (!map.count(ids[i]))
        Error(At(place, i), node, std::string("no ") + what + " has id " + std::to_string(ids[i]));
  }
  // Where a reference leads: an expression, a variable, or a built-in 1 to 21. False (with an
  // error) when nowhere.
  bool Reference(const Value& v, const std::string& place, std::int32_t node) {
    // The sign of `ID` picks the source: above 0 an expression or variable, below 0 a built-in
    // numbered `-ID`, and 0 a constant held in the value itself, which passes with no lookup.
    if (v.ID > 0 && !brain.GetExpression(v.ID) && !brain.GetVariable(v.ID)) {
      Error(At(place, "ID"), node, "no expression or variable has id " + std::to_string(v.ID));
      return false;
    }
    // `INT32_MIN` has no positive counterpart in 32 bits, so negating it would overflow; 0 is
    // asked about in its place. The message widens to 64 bits before negating for the same reason.
    if (v.ID < 0 && GetBuiltinValueType(v.ID == INT32_MIN ? 0 : -v.ID) == ValueType::Unknown) {
      Error(At(place, "ID"), node, "no built-in value has number " + std::to_string(-static_cast<std::int64_t>(v.ID)));
      return false;
    }
    return true;
  }

  // Kinds ---------------------------------------------------------------------------------------
  // The kind a value will have when read, as far as the graph tells: Unknown when it cannot.
  ValueType KindOf(const Value& v, ValueType& subType) const {
    // Callers run `Reference` first, so a positive id that is no variable is an expression by the
    // time it gets here. The kind of an expression follows its operands, which is why `Run` rules
    // out cycles before anything asks for it.
    subType = v.SubType;
    if (v.ID == 0) return v.Type;
    if (v.ID < 0) return GetBuiltinValueType(-v.ID);
    if (const Variable* var = brain.GetVariable(v.ID)) {
      // The variable's own stored value decides both kind and element kind; whatever the referring
      // value carries in `Type` and `SubType` is ignored.
      subType = var->Value.SubType;
      return var->Value.Type;
    }
    // The element kind of an expression's result is not known here, so `AcceptsKind` is given
    // Unknown for it.
    subType = ValueType::Unknown;
    return brain.GetValueType(v);
  }

  // Tests run from the most basic to the most specific: the reference exists, a constant is
  // allowed, the kind fits, the number is in range. Each failure returns, so one value yields at
  // most one diagnostic and a later test can rely on the earlier ones.
  void Parameter(const Value& v, const FieldOptions& o, const std::string& place, std::int32_t node) {
    if (!Reference(v, place, node)) return;
    // A value with no kind at all counts as not filled in yet and only draws a warning, which does
    // not make `HasErrors` true. A constant that does have a kind is an error.
    if (v.ID == 0 && o.noConstant) {
      if (v.Type == ValueType::Unknown)
        Warn(place, node, "is left unset; it takes a variable, an expression or a built-in value");
      else
        Error(place, node, "takes a variable, an expression or a built-in value, not a constant");
      return;
    }
    ValueType subType = ValueType::Unknown;
    const ValueType kind = KindOf(v, subType);
    // A reference whose kind the graph does not tell (a built-in through an expression of
    // unknown kind, a variable without one) is left to run time.
    if (kind == ValueType::Unknown && v.ID != 0) return;
    if (!o.AcceptsKind(kind, subType)) {
      // Names the source for the message. The last case needs no lookup: `Reference` has shown
      // that the id leads somewhere, so what is not a variable is an expression.
      const std::string what = v.ID == 0                 ? "a constant"
                               : v.ID < 0                ? "the built-in " + std::string(BuiltinValueName(-v.ID))
                               : brain.GetVariable(v.ID) ? "the variable \"" + brain.GetVariable(v.ID)->Name + "\""
                                                         : "an expression";
      Error(place, node, "accepts " + KindList(o) + ", got " + what + " of kind " + ValueTypeName(kind));
      return;
    }
    // Only constants can be judged, since a referenced value is known at run time. Both bounds are
    // allowed: with a range of 0 to 1, 1 passes and 1.5 is an error. Writing the test as a negated
    // "inside" also catches NaN, for which both comparisons are false.
    if (v.ID == 0 && o.hasRange && IsScalar(kind) && !(v.Float() >= o.rangeMin && v.Float() <= o.rangeMax))
      Error(place, node,
            "must lie within " + Value(o.rangeMin).GetText(nullptr) + " and " + Value(o.rangeMax).GetText(nullptr) +
                ", got " + Value(v.Float()).GetText(nullptr));
  }

  // Checks the behaviour object of an action, expression or extension against the fields its class
  // declares. `kind` only serves the wording of the unknown class error.
  void Attachment(const LayerNode& n, NodeKind kind, const std::string& place, std::int32_t node) {
    if (!n.Attachment) {
      // With no behaviour object there are no fields to check. That is an error only when a class
      // name was kept in `MissingClass`; otherwise the node passes, as a super action does.
      if (!n.MissingClass.empty())
        Error(At(place, "_type"), node,
              "unknown " + std::string(NodeKindName(kind)) + " class \"" + n.MissingClass + "\"");
      return;
    }
    const NodeClass* cls = n.Attachment->Class();
    if (!cls) return;
    // Each field is tried as each of the four member types in turn, and a null address means it is
    // not of that type. A new kind of reference field needs its own test here, and in
    // `ForEachValue` if lint should see it.
    for (const NodeField& f : cls->fields) {
      const std::string at = At(place, f.name);
      if (const Value* v = FieldAddress<Value>(*n.Attachment, f)) Parameter(*v, f.options, at, node);
      if (const auto* list = FieldAddress<std::vector<Value>>(*n.Attachment, f)) {
        // Too few operands is reported on the list as a whole, and the operands present are still
        // checked one by one below. The cast keeps the comparison signed, as `minimumCount` is
        // compared as an int.
        if (static_cast<int>(list->size()) < f.options.minimumCount)
          Error(at, node,
                "takes at least " + std::to_string(f.options.minimumCount) + " operands, got " +
                    std::to_string(list->size()));
        for (size_t i = 0; i < list->size(); ++i) Parameter((*list)[i], f.options, At(at, i), node);
      }
      // An `ID` of 0 is a reference left unset and is accepted here, as it is for the custom
      // trigger below.
      if (const auto* var = FieldAddress<VariableReference>(*n.Attachment, f); var && var->ID != 0)
        if (!brain.GetVariable(var->ID)) Error(at, node, "no variable has id " + std::to_string(var->ID));
      if (const auto* trig = FieldAddress<TriggerReference>(*n.Attachment, f); trig && trig->ID != 0)
        if (!brain.GetTrigger(trig->ID)) Error(at, node, "no custom trigger has id " + std::to_string(trig->ID));
    }
  }

  // The whole brain -------------------------------------------------------------------------
  void Run() {
    // Starting at 0 lets a brain without records pass with `_id` 0. With `_id` 12 and a highest
    // key of 15 the error names 15, the largest id over all seven maps.
    std::int32_t maxId = 0;
    auto keys = [&](const auto& map) {
      for (const auto& [id, v] : map) maxId = std::max(maxId, id);
    };
    keys(brain.Actions), keys(brain.Variables), keys(brain.Expressions), keys(brain.Extensions), keys(brain.Comments),
        keys(brain.Triggers), keys(brain.NodeTriggers);
    if (maxId > brain._id)
      Error("_id", 0, "is " + std::to_string(brain._id) + " but id " + std::to_string(maxId) + " is in use");
    // One id names one thing: the interpreter looks ids up in several maps.
    std::set<std::int32_t> seen;
    // `seen` is shared by all the calls below, so their order decides which record is blamed: an
    // id 5 in both Actions and Variables is reported at "Variables.keys".
    auto unique = [&](const auto& map, const char* name) {
      for (const auto& [id, v] : map)
        if (!seen.insert(id).second)
          Error(std::string(name) + ".keys", id, "id " + std::to_string(id) + " is used twice in the brain");
    };
    unique(brain.Actions, "Actions"), unique(brain.Variables, "Variables"), unique(brain.Expressions, "Expressions"),
        unique(brain.Extensions, "Extensions"), unique(brain.Comments, "Comments"), unique(brain.Triggers, "Triggers"),
        unique(brain.NodeTriggers, "NodeTriggers");

    // Layers have no ids, so they are placed by position and their diagnostics carry node 0.
    for (size_t i = 0; i < brain.Layers.size(); ++i) {
      const Layer& l = brain.Layers[i];
      const std::string place = At("Layers", i);
      Listed(l.Actions, brain.Actions, At(place, "Actions"), "action", 0);
      Listed(l.Expressions, brain.Expressions, At(place, "Expressions"), "expression", 0);
      Listed(l.GlobalSaves, brain.Expressions, At(place, "GlobalSaves"), "expression", 0);
      Listed(l.Comments, brain.Comments, At(place, "Comments"), "comment", 0);
      Entry(l.Entry, At(place, "Entry"), 0);
      TriggerList(l.Any.Triggers, At(place, "Any.Triggers"), 0);
    }
    // Kinds of expressions follow their operands: a cycle is reported first and stops the rest.
    if (ExpressionCycles()) return;
    // From here on kinds are looked up through expressions, which is only sure to end because the
    // cycle test above has passed.
    for (const auto& [id, a] : brain.Actions) Action(id, a);
    for (const auto& [id, e] : brain.Expressions) Attachment(e, NodeKind::Expression, Place("Expressions", id), id);
    for (const auto& [id, e] : brain.Extensions) {
      const std::string place = Place("Extensions", id);
      Attachment(e, NodeKind::Extension, place, id);
      // An owner of 0 means none and is accepted.
      if (e.Owner != 0 && !brain.GetAction(e.Owner))
        Error(At(place, "Owner"), id, "no action has id " + std::to_string(e.Owner));
    }
    for (const auto& [id, t] : brain.NodeTriggers) NodeTriggerChecks(id, t);
    OneOwnerEach();
  }

  // A node trigger sits in one place and a parameter variable belongs to one trigger: loading
  // fits every result trigger to its node's class, which renames, adds and removes its parameters,
  // so a trigger or a variable shared by two would be fitted twice, each time differently.
  void OneOwnerEach() {
    // Maps each trigger id to the first place that holds it, so a later use can name that place.
    std::map<std::int32_t, std::string> triggerAt;
    auto slot = [&](std::int32_t id, const std::string& place, std::int32_t node) {
      // Empty slots are no use of a trigger, and ids that lead nowhere were already reported by
      // `TriggerList` or `TriggerId`; skipping them avoids a second error for the same mistake.
      if (id == 0 || !brain.GetNodeTrigger(id)) return;
      // `emplace` leaves an existing entry alone, so a third use is also reported against the
      // first place, not the second.
      const auto [first, fresh] = triggerAt.emplace(id, place);
      if (!fresh)
        Error(place, node, "node trigger " + std::to_string(id) + " is also at " + first->second +
                               "; a trigger belongs to one place");
    };
    auto list = [&](const std::vector<std::int32_t>& ids, const std::string& place, std::int32_t node) {
      for (size_t i = 0; i < ids.size(); ++i) slot(ids[i], At(place, i), node);
    };
    // `Init` is taken before the list, so a trigger found in both is reported at its position in
    // "Triggers".
    auto entry = [&](const EntryNode& e, const std::string& place, std::int32_t node) {
      slot(e.Init, At(place, "Init"), node);
      list(e.Triggers, At(place, "Triggers"), node);
    };
    for (size_t i = 0; i < brain.Layers.size(); ++i) {
      const std::string place = At("Layers", i);
      entry(brain.Layers[i].Entry, At(place, "Entry"), 0);
      list(brain.Layers[i].Any.Triggers, At(place, "Any.Triggers"), 0);
    }
    // Every field of an action that can hold a node trigger has to be listed here as well as in
    // `Action`; one left out would let a shared trigger through.
    for (const auto& [id, a] : brain.Actions) {
      const std::string place = Place("Actions", id);
      slot(a.SuccessTrigger, At(place, "SuccessTrigger"), id);
      slot(a.FailureTrigger, At(place, "FailureTrigger"), id);
      slot(a.TimeOutTrigger, At(place, "TimeOutTrigger"), id);
      list(a.Triggers, At(place, "Triggers"), id);
      entry(a.Entry, At(place, "Entry"), id);
      list(a.Any.Triggers, At(place, "Any.Triggers"), id);
      list(a.Exit.Triggers, At(place, "Exit.Triggers"), id);
      list(a.Fail.Triggers, At(place, "Fail.Triggers"), id);
    }
    std::map<std::int32_t, std::int32_t> variableOf;
    for (const auto& [id, t] : brain.NodeTriggers)
      for (size_t i = 0; i < t.Values.size(); ++i) {
        // A variable listed twice in the same trigger is caught too, and the message then names
        // that trigger itself. The lookup below keeps missing variables out, as
        // `NodeTriggerChecks` reports those.
        const auto [first, fresh] = variableOf.emplace(t.Values[i], id);
        if (!fresh && brain.GetVariable(t.Values[i]))
          Error(At(At(Place("NodeTriggers", id), "Values"), i), id,
                "variable " + std::to_string(t.Values[i]) + " is also a parameter of node trigger " +
                    std::to_string(first->second) + "; a parameter belongs to one trigger");
      }
  }

  // Checks one action: its place in the parent tree, its triggers and extensions, its time limit,
  // and then the fields of its class.
  void Action(std::int32_t id, const ActionNode& a) {
    const std::string place = Place("Actions", id);
    // A parent of 0 means the action sits in no super action. Existing is not enough: an ordinary
    // action cannot be a parent.
    if (a.Parent != 0) {
      const ActionNode* parent = brain.GetAction(a.Parent);
      if (!parent || !parent->IsSuperAction())
        Error(At(place, "Parent"), id, "no super action has id " + std::to_string(a.Parent));
    }
    // A parent chain that comes back to itself would keep the interpreter looking for the root.
    std::int32_t walk = a.Parent;
    // Meeting `id` again catches loops through this node, including a node that is its own parent.
    // The step limit catches loops further up: with three actions where 5 has parent 6, 6 has 7
    // and 7 has 6, the walk from 5 never sees 5 again and stops at step 4. A sound chain is always
    // shorter than the number of actions. A missing parent ends the walk.
    for (size_t steps = 0; walk != 0; ++steps) {
      if (walk == id || steps > brain.Actions.size()) {
        Error(At(place, "Parent"), id, "the chain of parents comes back to the node");
        break;
      }
      const ActionNode* p = brain.GetAction(walk);
      walk = p ? p->Parent : 0;
    }
    TriggerList(a.Triggers, At(place, "Triggers"), id);
    TriggerId(a.TimeOutTrigger, At(place, "TimeOutTrigger"), id);
    TriggerId(a.SuccessTrigger, At(place, "SuccessTrigger"), id);
    TriggerId(a.FailureTrigger, At(place, "FailureTrigger"), id);
    Listed(a.Extensions, brain.Extensions, At(place, "Extensions"), "extension", id);
    Entry(a.Entry, At(place, "Entry"), id);
    TriggerList(a.Any.Triggers, At(place, "Any.Triggers"), id);
    TriggerList(a.Exit.Triggers, At(place, "Exit.Triggers"), id);
    TriggerList(a.Fail.Triggers, At(place, "Fail.Triggers"), id);
    // `TimeLimit` belongs to the node and not to its class, so no class field declares options for
    // it. These stand in, built once, so that it passes through the same `Parameter` tests. It is
    // checked whether or not the limit is in use.
    static const FieldOptions seconds = FieldOptions().Accept(ValueType::Float);
    Parameter(a.TimeLimit, seconds, At(place, "TimeLimit"), id);
    Attachment(a, NodeKind::Action, place, id);
    // Extensions the action's class does not permit (a super action permits none).
    const NodeClass* cls = a.Attachment ? a.Attachment->Class() : nullptr;
    // Ids without an extension and extensions without a behaviour object are skipped, as `Listed`
    // and the extension pass in `Run` deal with them.
    for (size_t i = 0; i < a.Extensions.size(); ++i) {
      const ExtensionNode* e = brain.GetExtension(a.Extensions[i]);
      const BaseExtension* ext = e ? e->Extension() : nullptr;
      if (!ext) continue;
      if (!cls || !cls->Permits(ext->GetClass()))
        Error(At(At(place, "Extensions"), i), id,
              std::string(cls ? "\"" + cls->name + "\"" : "a super action") + " does not permit the " +
                  ExtensionClassName(ext->GetClass()) + " extension \"" + ext->ClassName() + "\"");
    }
  }

  // `Target` uses its sign as well: above 0 an action, below 0 one of the two special ends, and 0
  // no target, which is accepted.
  void NodeTriggerChecks(std::int32_t id, const NodeTrigger& t) {
    const std::string place = Place("NodeTriggers", id);
    if (t.Target > 0 && !brain.GetAction(t.Target))
      Error(At(place, "Target"), id, "no action has id " + std::to_string(t.Target));
    else if (t.Target < 0 && t.Target != ExitID && t.Target != FailID)
      Error(At(place, "Target"), id, "expects an action id, -3 (exit) or -4 (fail), got " + std::to_string(t.Target));
    // Only for the Custom type is `ID` taken as a custom trigger and looked up; 0 leaves it unset.
    if (t.Type == NodeTriggerType::Custom && t.ID != 0 && !brain.GetTrigger(t.ID))
      Error(At(place, "ID"), id, "no custom trigger has id " + std::to_string(t.ID));
    for (size_t i = 0; i < t.Values.size(); ++i)
      if (!brain.GetVariable(t.Values[i]))
        Error(At(At(place, "Values"), i), id, "no variable has id " + std::to_string(t.Values[i]));
    // `Saves` holds expression ids, unlike `Values` above, which holds variable ids.
    Listed(t.Saves, brain.Expressions, At(place, "Saves"), "expression", id);
    // Only the existence of what is referred to is checked; no kind is demanded of a trigger's
    // expression.
    Reference(t.Expression, At(place, "Expression"), id);
    // A test on a constant cannot change its outcome, yet it is legal, hence a warning. A trigger
    // that leads nowhere is left out.
    if (t.Type == NodeTriggerType::Expression && t.Expression.ID == 0 && t.Target != 0)
      Warn(At(place, "Expression"), id, "tests a constant, not a variable or expression");
  }

  // Lint -----------------------------------------------------------------------------------------
  // Every value reference of the brain, with what the visitor is given.
  void ForEachValue(const std::function<void(const Value&)>& onValue,
                    const std::function<void(std::int32_t)>& onWrite) const {
    // Value fields go to `onValue` as reads, and variable reference fields go to `onWrite`, as
    // they name the variable a node sets. The id passed to `onWrite` may be 0 for an unset field,
    // so visitors must cope with it.
    auto attachment = [&](const LayerNode& n) {
      const NodeClass* cls = n.Attachment ? n.Attachment->Class() : nullptr;
      if (!cls) return;
      for (const NodeField& f : cls->fields) {
        if (const Value* v = FieldAddress<Value>(*n.Attachment, f)) onValue(*v);
        if (const auto* list = FieldAddress<std::vector<Value>>(*n.Attachment, f))
          for (const Value& v : *list) onValue(v);
        if (const auto* var = FieldAddress<VariableReference>(*n.Attachment, f)) onWrite(var->ID);
      }
    };
    for (const auto& [id, a] : brain.Actions) {
      attachment(a);
      // `TimeLimit` is not among the class fields, so it is visited separately; otherwise a
      // variable used only as a time limit would not count as read.
      onValue(a.TimeLimit);
    }
    for (const auto& [id, e] : brain.Expressions) attachment(e);
    for (const auto& [id, e] : brain.Extensions) attachment(e);
    for (const auto& [id, t] : brain.NodeTriggers) onValue(t.Expression);
  }

  // Adds only warnings, so it can never turn an accepted brain into a refused one.
  void Lint() {
    // Action nodes no trigger leads to (a layer's first node is the target of its entry's Init).
    std::set<std::int32_t> targets;
    for (const auto& [id, t] : brain.NodeTriggers)
      if (t.Target > 0) targets.insert(t.Target);
    for (const auto& [id, a] : brain.Actions)
      if (!targets.count(id)) Warn(Place("Actions", id), id, "no trigger leads to this node");
    // Variables read that nothing sets: they only ever hold their defaults. Trigger parameters
    // are set by their triggers.
    std::set<std::int32_t> read, written;
    // `read` collects expression ids along with variable ids. That does no harm, because an id
    // names one thing in the whole brain and the loop below asks only about variables.
    ForEachValue(
        [&](const Value& v) {
          if (v.ID > 0) read.insert(v.ID);
        },
        [&](std::int32_t id) { written.insert(id); });
    for (const auto& [id, v] : brain.Variables)
      if (v.Class != VariableClass::Parameter && read.count(id) && !written.count(id))
        Warn(Place("Variables", id), id, "\"" + v.Name + "\" is read but nothing sets it; it keeps its default");
  }

  // Expressions that refer back to themselves, directly or through others, would be evaluated
  // without end: refuse them here.
  bool ExpressionCycles() {
    // A depth-first walk with three states: 0 not seen, 1 on the current path, 2 finished.
    // Reaching a node marked 1 closes a loop, while one marked 2 is merely shared, as when two
    // expressions use the same operand. If 3 reads 4 and 4 reads 3, `visit(3)` marks 3, `visit(4)`
    // finds it marked 1, and true travels back up.
    std::map<std::int32_t, int> mark;  // 1 on the walk, 2 done
    std::function<bool(std::int32_t)> visit = [&](std::int32_t id) -> bool {
      int& m = mark[id];
      if (m == 1) return true;
      if (m == 2) return false;
      m = 1;
      bool cycle = false;
      // An expression without a behaviour object or class has no operands to follow and simply
      // ends the path.
      if (const ExpressionNode* e = brain.GetExpression(id); e && e->Attachment && e->Attachment->Class())
        for (const NodeField& f : e->Attachment->Class()->fields) {
          auto check = [&](const Value& v) {
            // Only ids that name an expression are followed; constants, built-ins and variables
            // end the path. Once a loop is found the remaining operands are not visited.
            if (!cycle && v.ID > 0 && brain.GetExpression(v.ID)) cycle = visit(v.ID);
          };
          if (const Value* v = FieldAddress<Value>(*e->Attachment, f)) check(*v);
          if (const auto* list = FieldAddress<std::vector<Value>>(*e->Attachment, f))
            for (const Value& v : *list) check(v);
        }
      mark[id] = 2;
      return cycle;
    };
    for (const auto& [id, e] : brain.Expressions) {
      // Already finished as an operand of an earlier expression, so each one is walked only once.
      if (mark[id] == 2) continue;
      if (visit(id)) {
        // The place named is where the walk began, which may lie on the loop or only lead into it.
        // One error is enough, since `Run` stops on it.
        Error(Place("Expressions", id), id, "refers back to itself through its operands");
        return true;
      }
    }
    return false;
  }
};

}  // namespace

// Empty parts are dropped along with their colon, so a brain checked without a file name starts at
// the place. The severity and the node id do not appear in the text.
std::string Diagnostic::Text() const {
  std::string text = file.empty() ? "" : file + ": ";
  if (!place.empty()) text += place + ": ";
  return text + message;
}

// The file name is copied because each diagnostic keeps it as a string. Warnings from `Run` do not
// hold lint back; an error does, as lint's findings on a broken graph would mislead.
std::vector<Diagnostic> CheckBrain(const Brain& brain, std::string_view file, CheckDepth depth) {
  Checker c{brain, std::string(file), {}};
  c.Run();
  if (depth == CheckDepth::Lint && !HasErrors(c.out)) c.Lint();
  // A member of a local object is not moved on return by itself, so the move is written out to
  // avoid copying the list.
  return std::move(c.out);
}

// False for an empty list and for one that holds only warnings.
bool HasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::Error; });
}

}  // namespace redoubt::ai
