// Building and editing a brain: unique names, adding and removing nodes, result triggers kept in
// step with their classes, reference clean-up and the save database.

#include <algorithm>
#include <functional>

#include "graph_ai/brain.h"

namespace redoubt::ai {

namespace {
// "Combat", then "Combat (1)", "Combat (2)"...: the scan restarts from the first name each time.
template <class Taken>
std::string UniqueName(const std::string& name, Taken&& taken) {
  std::string candidate = name;
  // The suffix goes on the name as asked for, not on the last candidate. With "Combat" and "Combat
  // (1)" taken the result is "Combat (2)", but asking for a taken "Combat (1)" gives "Combat (1)
  // (1)".
  int counter = 0;
  while (taken(candidate)) candidate = name + " (" + std::to_string(++counter) + ")";
  return candidate;
}

// Removes every occurrence, so a list that holds an id twice is left without it; an absent id
// changes nothing.
void Erase(std::vector<std::int32_t>& ids, std::int32_t id) { std::erase(ids, id); }

// Calls fn on every Value, variable reference and trigger reference field of a behaviour object.
void ForEachParameter(NodeBehaviour* object, const std::function<void(Value&)>& onValue,
                      const std::function<void(std::int32_t&)>& onReference) {
  // A node with no attachment, or whose attachment has no class declaration, has no parameters to
  // visit.
  if (!object || !object->Class()) return;
  for (const NodeField& f : object->Class()->fields) {
    // Each field is tried as each of the four kinds in turn, and a null address means it is not of
    // that kind. The callbacks get references into the live object, so they can rewrite a
    // parameter in place.
    if (Value* v = FieldAddress<Value>(*object, f)) onValue(*v);
    if (auto* list = FieldAddress<std::vector<Value>>(*object, f))
      for (Value& v : *list) onValue(v);
    // Both reference kinds reach the callback as a bare id. It need not know which it got, because
    // the Add methods here draw their ids from the one NextId().
    if (auto* r = FieldAddress<VariableReference>(*object, f)) onReference(r->ID);
    if (auto* r = FieldAddress<TriggerReference>(*object, f)) onReference(r->ID);
  }
}

bool IsSave(const ExpressionNode& node) {
  return node.Attachment && node.Attachment->Class() && node.Attachment->Class()->isSave;
}
}  // namespace

EntryNode Brain::makeEntry(Vector2 position) {
  EntryNode entry;
  entry.EditorPosition = position;
  // The entry holds only the id; the Init trigger itself lives in NodeTriggers and has to be
  // removed there.
  entry.Init = AddNodeTrigger("Init");
  return entry;
}

// The returned index is a position, not an id: removing or moving layers can make it name a
// different layer.
int Brain::AddLayer(const std::string& layerName) {
  Layer layer;
  layer.Name = UniqueName(layerName, [&](const std::string& n) {
    return std::any_of(Layers.begin(), Layers.end(), [&](const Layer& l) { return l.Name == n; });
  });
  layer.Entry = makeEntry({0, -100});
  layer.Any.EditorPosition = {0, -200};
  Layers.push_back(std::move(layer));
  return static_cast<int>(Layers.size()) - 1;
}

void Brain::RemoveLayer(int index) {
  Invalidate();
  Layer* layer = GetLayer(index);
  if (!layer) return;
  // Works on a copy because RemoveAction takes the id out of every layer's list, including the one
  // being walked.
  const std::vector<std::int32_t> actions = layer->Actions;
  for (std::int32_t id : actions) RemoveAction(id);
  // Expressions that did not belong to a removed action, and the triggers of the layer's entry and
  // any node, stay in their maps. No layer places them any longer, so CollectGarbage picks them
  // up.
  Layers.erase(Layers.begin() + index);
}

void Brain::MoveLayerUp(int index) {
  if (index > 0 && index < static_cast<int>(Layers.size())) std::swap(Layers[index], Layers[index - 1]);
}
void Brain::MoveLayerDown(int index) {
  // The last layer has nothing below it: with three layers, index 2 fails 3 < 3 and stays put.
  if (index >= 0 && index + 1 < static_cast<int>(Layers.size())) std::swap(Layers[index], Layers[index + 1]);
}

std::int32_t Brain::AddAction(int layerIndex, std::int32_t parent, std::shared_ptr<BaseAction> action,
                              Vector2 editorPosition) {
  ActionNode node;
  // The name must be read before the move on the next line. Afterwards the pointer is null and
  // every action would be called "Super Action".
  node.Name = action ? action->ClassName() : "Super Action";
  node.Attachment = std::move(action);
  node.Parent = parent;
  node.EditorPosition = editorPosition;
  const std::int32_t id = NextId();
  // With an index that names no layer the action is still created but placed nowhere, so the next
  // CollectGarbage removes it.
  if (Layer* layer = GetLayer(layerIndex)) layer->AddAction(id);
  ActionNode& placed = Actions.emplace(id, std::move(node)).first->second;
  // Result triggers are made only once the node is in the map, since their ids are written into
  // that stored node. Creating them grows NodeTriggers and Variables, not Actions, so the
  // reference stays good.
  placed.ManageSuccessTrigger(*this, id);
  placed.ManageFailureTrigger(*this, id);
  return id;
}

std::int32_t Brain::AddSuperAction(int layerIndex, std::int32_t parent, Vector2 editorPosition) {
  ActionNode node;
  node.Name = "Super Action";
  node.Parent = parent;
  node.EditorPosition = editorPosition;
  // Unlike AddAction, this builds the inner entry with its own Init trigger; RemoveAction collects
  // that trigger again through Entry.Init.
  node.Entry = makeEntry({0, 200});
  node.Any.EditorPosition = {0, 100};
  node.Exit.EditorPosition = {0, 0};
  node.Fail.EditorPosition = {0, -100};
  const std::int32_t id = NextId();
  if (Layer* layer = GetLayer(layerIndex)) layer->AddAction(id);
  ActionNode& placed = Actions.emplace(id, std::move(node)).first->second;
  placed.ManageSuccessTrigger(*this, id);
  placed.ManageFailureTrigger(*this, id);
  return id;
}

void Brain::RemoveAction(std::int32_t id) {
  Invalidate();
  // Ids are gathered first because RemoveExpression erases from the map this loop walks.
  std::vector<std::int32_t> doomed;
  for (auto& [eid, e] : Expressions)
    if (e.Parent == id) doomed.push_back(eid);
  for (std::int32_t e : doomed) RemoveExpression(e);
  // Children first, recursively; each removal changes the map, so look again after each one.
  for (;;) {
    auto child = std::find_if(Actions.begin(), Actions.end(), [&](const auto& a) { return a.second.Parent == id; });
    // An action recorded as its own parent ends the loop here instead of recursing without end.
    if (child == Actions.end() || child->first == id) break;
    RemoveAction(child->first);
  }
  ActionNode* node = GetAction(id);
  if (!node) return;
  // Everything needed later is copied out before the node is erased. The copies also keep the
  // removal loops steady, as RemoveNodeTrigger and RemoveExtension edit the id lists of the nodes
  // still in the brain.
  std::vector<std::int32_t> triggers = node->Triggers;
  for (std::int32_t t : {node->SuccessTrigger, node->FailureTrigger, node->TimeOutTrigger, node->Entry.Init})
    if (t) triggers.push_back(t);
  for (const TriggeredNode* inner :
       std::initializer_list<const TriggeredNode*>{&node->Entry, &node->Any, &node->Exit, &node->Fail})
    triggers.insert(triggers.end(), inner->Triggers.begin(), inner->Triggers.end());
  const std::vector<std::int32_t> extensions = node->Extensions;
  Actions.erase(id);
  // Takes the trigger's parameter variables with it, through ClearValues.
  for (std::int32_t t : triggers) RemoveNodeTrigger(t);
  for (std::int32_t e : extensions) RemoveExtension(e);
  for (Layer& l : Layers) l.RemoveAction(id);
  // Zeroes the Target of every node trigger that led to this action, so those links lead nowhere
  // rather than to a missing id.
  ClearValue(id);
}

std::int32_t Brain::AddExpression(int layerIndex, std::int32_t parent, std::shared_ptr<BaseExpression> expression,
                                  Vector2 editorPosition) {
  ExpressionNode node;
  node.Attachment = std::move(expression);
  node.Parent = parent;
  node.EditorPosition = editorPosition;
  const std::int32_t id = NextId();
  if (Layer* layer = GetLayer(layerIndex)) layer->AddExpression(id);
  Expressions.emplace(id, std::move(node));
  return id;
}

void Brain::RemoveExpression(std::int32_t id) {
  Invalidate();
  if (!Expressions.erase(id)) return;
  // ClearValue does not reach a layer's expression list or its GlobalSaves, so both are cleaned
  // here.
  for (Layer& l : Layers) {
    l.RemoveExpression(id);
    Erase(l.GlobalSaves, id);
  }
  for (auto& [tid, t] : NodeTriggers) Erase(t.Saves, id);
  ClearValue(id);
}

std::int32_t Brain::AddComment(int layerIndex, std::int32_t parent, Vector2 editorPosition) {
  CommentNode node;
  node.Parent = parent;
  node.EditorPosition = editorPosition;
  const std::int32_t id = NextId();
  if (Layer* layer = GetLayer(layerIndex)) layer->AddComment(id);
  Comments.emplace(id, std::move(node));
  return id;
}

void Brain::RemoveComment(std::int32_t id) {
  Invalidate();
  if (!Comments.erase(id)) return;
  for (Layer& l : Layers) l.RemoveComment(id);
  ClearValue(id);
}

// Only stores the node and its parent. The caller has to put the id into the action's Extensions
// list, because placement is judged by that list and CollectGarbage drops an extension no action
// holds.
std::int32_t Brain::AddExtension(int /*layerIndex*/, std::int32_t parent, std::shared_ptr<BaseExtension> extension) {
  ExtensionNode node;
  node.Attachment = std::move(extension);
  node.Parent = parent;
  const std::int32_t id = NextId();
  Extensions.emplace(id, std::move(node));
  return id;
}

void Brain::RemoveExtension(std::int32_t id) {
  Invalidate();
  if (!Extensions.erase(id)) return;
  // This is what takes the id out of the Extensions lists of the actions.
  ClearValue(id);
}

std::int32_t Brain::addNodeTrigger(const std::string& triggerName, NodeTriggerType type, std::int32_t id,
                                   const Value& value, AIEvent eventType) {
  NodeTrigger trigger;
  trigger.Name = triggerName;
  trigger.Type = type;
  trigger.ID = id;
  trigger.Expression = value;
  trigger.Event = eventType;
  // An event trigger gets one parameter variable for each payload slot GetInfo reports, at most
  // four. The variables are created while the trigger is still local, and their ids travel into
  // the map with it.
  if (type == NodeTriggerType::Event) {
    std::string payloadName;
    ValueType payloadType;
    for (int i = 0; i < 4; ++i)
      if (GetInfo(eventType, i, payloadName, payloadType)) trigger.AddValue(*this, payloadName, payloadType);
  }
  const std::int32_t triggerId = NextId();
  NodeTriggers.emplace(triggerId, std::move(trigger));
  return triggerId;
}

std::int32_t Brain::AddNodeTrigger(const std::string& n) { return AddNodeTrigger(n, NodeTriggerType::Basic); }
std::int32_t Brain::AddNodeTrigger(const std::string& n, NodeTriggerType type) {
  return addNodeTrigger(n, type, 0, {}, AIEvent::Trigger);
}
std::int32_t Brain::AddNodeCustomTrigger(const std::string& n, std::int32_t triggerId) {
  // The id of a brain trigger is kept in ID, which ClearValue and IsUsingTrigger compare only for
  // the Custom type.
  return addNodeTrigger(n, NodeTriggerType::Custom, triggerId, {}, AIEvent::Trigger);
}
std::int32_t Brain::AddNodeTrigger(const std::string& n, AIEvent eventType) {
  return addNodeTrigger(n, NodeTriggerType::Event, 0, {}, eventType);
}
std::int32_t Brain::AddNodeExpressionTrigger(const std::string& n, const Value& value) {
  return addNodeTrigger(n, NodeTriggerType::Expression, 0, value, AIEvent::Trigger);
}

void Brain::RemoveNodeTrigger(std::int32_t id) {
  Invalidate();
  NodeTrigger* t = GetNodeTrigger(id);
  if (!t) return;
  // The parameter variables go first, while the trigger that lists them still exists; after the
  // erase below, t points at nothing.
  t->ClearValues(*this);
  NodeTriggers.erase(id);
  ClearValue(id);
}

std::int32_t Brain::AddVariable(ValueType type, const std::string& variableName, VariableClass cls) {
  Variable v;
  // Parameter names are kept as given, so several triggers can each have a parameter of the same
  // name. Other variables are made unique among themselves only: a parameter "Speed" does not turn
  // a new variable "Speed" into "Speed (1)".
  v.Name = cls == VariableClass::Parameter ? variableName : UniqueName(variableName, [&](const std::string& n) {
    return std::any_of(Variables.begin(), Variables.end(),
                       [&](const auto& e) { return e.second.Class != VariableClass::Parameter && e.second.Name == n; });
  });
  v.Value.Type = type;
  v.Class = cls;
  const std::int32_t id = NextId();
  Variables.emplace(id, std::move(v));
  return id;
}

void Brain::RemoveVariable(std::int32_t id) {
  Invalidate();
  if (!Variables.erase(id)) return;
  ClearValue(id);
}

std::int32_t Brain::AddTrigger(const std::string& triggerName) {
  ai::Trigger t;
  t.Name = UniqueName(triggerName, [&](const std::string& n) {
    return std::any_of(Triggers.begin(), Triggers.end(), [&](const auto& e) { return e.second.Name == n; });
  });
  const std::int32_t id = NextId();
  Triggers.emplace(id, std::move(t));
  return id;
}

void Brain::RemoveTrigger(std::int32_t id) {
  Invalidate();
  if (!Triggers.erase(id)) return;
  // Zeroes both the trigger reference fields of behaviours and the ID of Custom node triggers that
  // named it.
  ClearValue(id);
}

void Brain::ClearValue(std::int32_t id) {
  // Zero means "refers to nothing", so there is nothing to clear.
  if (id == 0) return;
  auto clearNode = [&](TriggeredNode& node) { Erase(node.Triggers, id); };
  // One sweep serves nodes, triggers and variables alike: single fields that hold the id become 0,
  // and lists lose it. The layers' own lists of actions, expressions and comments are left to the
  // Remove methods.
  for (auto& [aid, a] : Actions) {
    for (std::int32_t* t : {&a.SuccessTrigger, &a.FailureTrigger, &a.TimeOutTrigger})
      if (*t == id) *t = 0;
    if (a.Entry.Init == id) a.Entry.Init = 0;
    Erase(a.Extensions, id);
    clearNode(a);
    clearNode(a.Entry);
    clearNode(a.Any);
    clearNode(a.Exit);
    clearNode(a.Fail);
  }
  for (Layer& l : Layers) {
    clearNode(l.Entry);
    clearNode(l.Any);
    if (l.Entry.Init == id) l.Entry.Init = 0;
  }
  for (auto& [tid, t] : NodeTriggers) {
    if (t.Target == id) t.Target = 0;
    if (t.Expression.ID == id) t.Expression.ID = 0;
    if (t.Type == NodeTriggerType::Custom && t.ID == id) t.ID = 0;
    Erase(t.Values, id);
    Erase(t.Saves, id);
  }
  auto onValue = [id](Value& v) {
    // Only the reference is dropped; the value's type and its other contents stay as they were.
    if (v.ID == id) v.ID = 0;
  };
  auto onReference = [id](std::int32_t& r) {
    if (r == id) r = 0;
  };
  for (auto& [k, n] : Actions) ForEachParameter(n.Attachment.get(), onValue, onReference);
  for (auto& [k, n] : Expressions) ForEachParameter(n.Attachment.get(), onValue, onReference);
  for (auto& [k, n] : Extensions) ForEachParameter(n.Attachment.get(), onValue, onReference);
}

bool Brain::IsActionPlaced(std::int32_t id) const {
  return std::any_of(Layers.begin(), Layers.end(), [&](const Layer& l) { return l.ContainsAction(id); });
}
bool Brain::IsExpressionPlaced(std::int32_t id) const {
  return std::any_of(Layers.begin(), Layers.end(), [&](const Layer& l) { return l.ContainsExpression(id); });
}
// With checkActionsUsed, being held by an action is not enough: a layer must also list that
// action.
bool Brain::IsExtensionPlaced(std::int32_t id, bool checkActionsUsed) const {
  for (const auto& [aid, a] : Actions)
    if (a.ContainsExtension(id) && (!checkActionsUsed || IsActionPlaced(aid))) return true;
  return false;
}
bool Brain::IsNodeTriggerPlaced(std::int32_t id, bool checkActionsUsed) const {
  // Init is compared on its own because it is a separate field beside the entry's trigger list.
  for (const Layer& l : Layers)
    if (l.Entry.ContainsTrigger(id) || l.Entry.Init == id || l.Any.ContainsTrigger(id)) return true;
  for (const auto& [aid, a] : Actions) {
    const bool owns = a.ContainsTrigger(id) || a.Entry.Init == id || a.Entry.ContainsTrigger(id) ||
                      a.Any.ContainsTrigger(id) || a.Exit.ContainsTrigger(id) || a.Fail.ContainsTrigger(id);
    if (owns && (!checkActionsUsed || IsActionPlaced(aid))) return true;
  }
  return false;
}

bool Brain::IsUsingVariable(std::int32_t id) const {
  bool used = false;
  // ForEachParameter cannot stop early, so the result is accumulated and must never fall back to
  // false.
  auto onValue = [&](Value& v) { used = used || v.ID == id; };
  auto onReference = [&](std::int32_t& r) { used = used || r == id; };
  auto visit = [&](const LayerNode& n) { ForEachParameter(n.Attachment.get(), onValue, onReference); };
  for (const auto& [k, n] : Actions) visit(n);
  for (const auto& [k, n] : Expressions) visit(n);
  for (const auto& [k, n] : Extensions) visit(n);
  // A trigger that declares the variable as its parameter counts as a use, so a parameter is in
  // use for as long as its trigger lists it.
  for (const auto& [k, t] : NodeTriggers) used = used || t.Expression.ID == id || t.ContainsValue(id);
  return used;
}

bool Brain::IsUsingTrigger(std::int32_t id) const {
  bool used = false;
  auto onValue = [](Value&) {};
  auto onReference = [&](std::int32_t& r) { used = used || r == id; };
  for (const auto& [k, n] : Actions) ForEachParameter(n.Attachment.get(), onValue, onReference);
  // ID is compared only for Custom node triggers, the one type for which it names a brain trigger.
  for (const auto& [k, t] : NodeTriggers) used = used || (t.Type == NodeTriggerType::Custom && t.ID == id);
  return used;
}

void Brain::CollectGarbage() {
  Invalidate();
  std::vector<std::int32_t> doomed;
  for (const auto& [id, a] : Actions)
    if (!IsActionPlaced(id)) doomed.push_back(id);
  // An id may be gone before its turn, removed as the child of an earlier one; RemoveAction then
  // finds no node and returns. Children go with an unplaced parent even if a layer lists them.
  for (std::int32_t id : doomed) RemoveAction(id);
  doomed.clear();
  for (const auto& [id, e] : Expressions)
    if (!IsExpressionPlaced(id)) doomed.push_back(id);
  for (std::int32_t id : doomed) RemoveExpression(id);
  doomed.clear();
  for (const auto& [id, e] : Extensions)
    if (!IsExtensionPlaced(id, true)) doomed.push_back(id);
  for (std::int32_t id : doomed) RemoveExtension(id);
  doomed.clear();
  // Node triggers come last, after the actions that held them are gone. Comments, brain triggers
  // and variables other than parameters are not collected.
  for (const auto& [id, t] : NodeTriggers)
    if (!IsNodeTriggerPlaced(id, true)) doomed.push_back(id);
  for (std::int32_t id : doomed) RemoveNodeTrigger(id);
}

// Files each save expression under the triggers whose parameters it depends on, directly or
// through other expressions. If save 40 reads expression 41, and 41 reads parameter 7 of trigger
// 12, then 40 goes into the Saves of trigger 12. A save that depends on no such parameter goes
// into the layer's GlobalSaves.
void Brain::RebuildSaveDatabase() {
  auto triggersOf = [&](Layer& layer, std::vector<NodeTrigger*>& out) {
    auto add = [&](std::int32_t id) {
      // Unset result triggers are 0 and resolve to no trigger, so the callers need not test for
      // them.
      if (NodeTrigger* t = GetNodeTrigger(id)) out.push_back(t);
    };
    auto addNode = [&](const TriggeredNode& n) {
      for (std::int32_t id : n.Triggers) add(id);
    };
    addNode(layer.Entry);
    add(layer.Entry.Init);
    addNode(layer.Any);
    for (std::int32_t aid : layer.Actions)
      if (const ActionNode* a = GetAction(aid)) {
        addNode(*a);
        addNode(a->Entry);
        addNode(a->Any);
        add(a->SuccessTrigger);
        add(a->FailureTrigger);
        add(a->TimeOutTrigger);
      }
  };
  // All layers are emptied before any is filled. In a single pass, an action listed by two layers
  // would lose the saves the first had just added.
  for (Layer& layer : Layers) {
    layer.GlobalSaves.clear();
    std::vector<NodeTrigger*> triggers;
    triggersOf(layer, triggers);
    for (NodeTrigger* t : triggers) t->Saves.clear();
  }
  for (Layer& layer : Layers) {
    // Only triggers of this layer are candidates, so a parameter belonging to another layer's
    // trigger does not count as reached.
    std::vector<NodeTrigger*> triggers;
    triggersOf(layer, triggers);
    for (std::int32_t saveId : layer.Expressions) {
      const ExpressionNode* save = GetExpression(saveId);
      if (!save || !IsSave(*save)) continue;
      bool reached = false;
      // Keeps expressions that refer to each other from looping. For 40 reading 41 and 41 reading
      // 40, the walk notes 41, then 40, and stops on meeting 41 again.
      std::vector<std::int32_t> seen;
      std::function<void(const LayerNode&)> walk = [&](const LayerNode& node) {
        auto onValue = [&](Value& v) {
          if (v.ID <= 0 || std::find(seen.begin(), seen.end(), v.ID) != seen.end()) return;
          seen.push_back(v.ID);
          // Only parameters tie a save to a trigger. Any other variable ends the walk on its
          // branch, while an expression is followed further.
          if (const Variable* var = GetVariable(v.ID); var && var->Class == VariableClass::Parameter) {
            for (NodeTrigger* t : triggers)
              if (t->ContainsValue(v.ID)) {
                t->AddSave(saveId);
                reached = true;
              }
          } else if (const ExpressionNode* e = GetExpression(v.ID)) {
            walk(*e);
          }
        };
        ForEachParameter(node.Attachment.get(), onValue, [](std::int32_t&) {});
      };
      walk(*save);
      if (!reached) layer.GlobalSaves.push_back(saveId);
    }
  }
}

// Result triggers ---------------------------------------------------------------------------------

namespace {
// Fits result trigger `slot` to the class's result; true when anything had to change.
bool ManageResult(Brain& brain, std::int32_t& slot, bool isSuper, const std::string& name,
                  const std::vector<ResultParameter>* parameters, const std::string& superName, std::int32_t owner) {
  if (!isSuper && name.empty()) {
    // Read before the removal, because slot refers to the node's own field and ClearValue may
    // already zero it on the way.
    const bool had = slot != 0;
    if (slot) brain.RemoveNodeTrigger(slot);
    slot = 0;
    return had;
  }
  bool changed = false;
  NodeTrigger* trigger = brain.GetNodeTrigger(slot);
  // A slot whose id no longer resolves is treated like an empty one and gets a new trigger.
  if (!trigger) {
    slot = brain.AddNodeTrigger(isSuper ? superName : name);
    trigger = brain.GetNodeTrigger(slot);
    trigger->Owner = owner;
    changed = true;
  }
  const std::string& wanted = isSuper ? superName : name;
  if (trigger->Name != wanted) {
    // Renaming in place keeps the trigger's id and its Target, so the link drawn from it survives
    // a change of the class.
    trigger->Name = wanted;
    changed = true;
  }
  if (isSuper || !parameters || parameters->empty()) {
    if (!trigger->Values.empty()) changed = true;
    trigger->ClearValues(brain);
    return changed;
  }
  const auto& p = *parameters;
  // Rename the existing parameters in order, add the missing ones, drop the extra ones; never
  // read past the class's list.
  const size_t kept = std::min(p.size(), trigger->Values.size());
  // Existing variables are rewritten rather than replaced, so parameters elsewhere that refer to
  // their ids still find them. With five values and three declared, three are rewritten, none are
  // added and the last two are dropped.
  for (size_t i = 0; i < kept; ++i)
    if (Variable* v = brain.GetVariable(trigger->Values[i])) {
      const ValueType type = p[i].IsArray ? ValueType::Array : p[i].Type;
      // The comparison has to come before the assignments below, which would make every difference
      // vanish. For an array the declared type is that of the elements and goes into SubType,
      // while Type becomes Array.
      changed = changed || v->Name != p[i].Name || v->Value.Type != type || (p[i].IsArray && v->Value.SubType != p[i].Type);
      v->Name = p[i].Name;
      v->Value.Type = type;
      if (p[i].IsArray) v->Value.SubType = p[i].Type;
    }
  for (size_t i = kept; i < p.size(); ++i) {
    const std::int32_t vid = trigger->AddValue(brain, p[i].Name, p[i].IsArray ? ValueType::Array : p[i].Type);
    trigger = brain.GetNodeTrigger(slot);  // the map of variables grew, not that of triggers
    // AddValue sets only the type, so an array's element type is filled in here.
    if (Variable* v = brain.GetVariable(vid); v && p[i].IsArray) v->Value.SubType = p[i].Type;
    changed = true;
  }
  // Dropping from the back keeps the remaining values lined up with the class's parameters.
  while (trigger->Values.size() > p.size()) {
    trigger->RemoveValueAt(brain, static_cast<int>(trigger->Values.size()) - 1);
    changed = true;
  }
  return changed;
}
}  // namespace

// Must be called on the node stored in the brain, as the trigger id is written into this object.
// An action that is not a super action and has no class yields an empty name, which removes the
// trigger.
bool ActionNode::ManageSuccessTrigger(Brain& brain, std::int32_t selfId) {
  const NodeClass* c = Attachment ? Attachment->Class() : nullptr;
  return ManageResult(brain, SuccessTrigger, IsSuperAction(), c ? c->successName : std::string(),
                      c ? &c->successParameters : nullptr, "Done", selfId);
}
bool ActionNode::ManageFailureTrigger(Brain& brain, std::int32_t selfId) {
  const NodeClass* c = Attachment ? Attachment->Class() : nullptr;
  return ManageResult(brain, FailureTrigger, IsSuperAction(), c ? c->failureName : std::string(),
                      c ? &c->failureParameters : nullptr, "Failure", selfId);
}

void ActionNode::AddTimeOutTrigger(Brain& brain, std::int32_t selfId) {
  // Calling this twice keeps the first trigger; an id that no longer resolves is replaced.
  if (brain.GetNodeTrigger(TimeOutTrigger)) return;
  TimeOutTrigger = brain.AddNodeTrigger("Time Out");
  brain.GetNodeTrigger(TimeOutTrigger)->Owner = selfId;
}
void ActionNode::RemoveTimeOutTrigger(Brain& brain) {
  if (TimeOutTrigger) brain.RemoveNodeTrigger(TimeOutTrigger);
  TimeOutTrigger = 0;
}

void ActionNode::ClearSaves(Brain& brain) {
  // Covers the node's own triggers and the three result triggers, not those of the inner entry,
  // any, exit and fail nodes.
  for (std::int32_t id : Triggers)
    if (NodeTrigger* t = brain.GetNodeTrigger(id)) t->ClearSaves();
  for (std::int32_t id : {SuccessTrigger, FailureTrigger, TimeOutTrigger})
    if (NodeTrigger* t = brain.GetNodeTrigger(id)) t->ClearSaves();
}

std::int32_t NodeTrigger::AddValue(Brain& brain, const std::string& valueName, ValueType type) {
  // Created as a Parameter, so the name is kept even if another trigger uses it. The order of
  // calls fixes the position in Values, which ManageResult matches against the class's list.
  const std::int32_t id = brain.AddVariable(type, valueName, VariableClass::Parameter);
  Values.push_back(id);
  return id;
}
void NodeTrigger::RemoveValueAt(Brain& brain, int index) {
  brain.Invalidate();
  if (index < 0 || index >= static_cast<int>(Values.size())) return;
  const std::int32_t id = Values[index];
  Values.erase(Values.begin() + index);
  brain.Variables.erase(id);
}
void NodeTrigger::ClearValues(Brain& brain) {
  brain.Invalidate();
  for (std::int32_t id : Values) brain.Variables.erase(id);
  Values.clear();
}

}  // namespace redoubt::ai
