// Brain look-ups, kinds and texts of references.

#include "graph_ai/brain.h"

#include <algorithm>

namespace redoubt::ai {

namespace {
// The return type follows the map passed in, so the const look-ups get a pointer to const and the
// others a mutable one. `find` is used because `operator[]` would insert an empty record for an
// unknown id. The pointer survives additions to the map, since std::map nodes do not move, but not
// the removal of its own entry.
template <class M>
auto* Find(M& map, std::int32_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void Erase(std::vector<std::int32_t>& ids, std::int32_t id) { std::erase(ids, id); }
}  // namespace

// Accepts an id that is already listed; with two triggers stored it appends a third and returns
// index 2.
int TriggeredNode::AddTrigger(std::int32_t id) {
  Triggers.push_back(id);
  return static_cast<int>(Triggers.size()) - 1;
}
// Ignores an index out of range. Later triggers move down by one and keep their evaluation order,
// so an index held for one of them goes stale.
void TriggeredNode::RemoveTriggerAt(int index) {
  if (index >= 0 && index < static_cast<int>(Triggers.size())) Triggers.erase(Triggers.begin() + index);
}
bool TriggeredNode::ContainsTrigger(std::int32_t id) const { return Contains(Triggers, id); }

void Trigger::RemoveValueAt(int index) {
  if (index >= 0 && index < static_cast<int>(Values.size())) Values.erase(Values.begin() + index);
}

// A second add of the same id does nothing, so a list built through here holds an id once, in
// order of first addition. Expressions and comments below follow the same rule.
void Layer::AddAction(std::int32_t id) {
  if (!ContainsAction(id)) Actions.push_back(id);
}
void Layer::RemoveAction(std::int32_t id) { Erase(Actions, id); }
bool Layer::ContainsAction(std::int32_t id) const { return Contains(Actions, id); }
void Layer::AddExpression(std::int32_t id) {
  if (!ContainsExpression(id)) Expressions.push_back(id);
}
void Layer::RemoveExpression(std::int32_t id) { Erase(Expressions, id); }
bool Layer::ContainsExpression(std::int32_t id) const { return Contains(Expressions, id); }
void Layer::AddComment(std::int32_t id) {
  if (!ContainsComment(id)) Comments.push_back(id);
}
void Layer::RemoveComment(std::int32_t id) { Erase(Comments, id); }
bool Layer::ContainsComment(std::int32_t id) const { return Contains(Comments, id); }

bool NodeTrigger::ContainsValue(std::int32_t id) const { return Contains(Values, id); }
void NodeTrigger::AddSave(std::int32_t save) {
  if (!Contains(Saves, save)) Saves.push_back(save);
}

// False for a super action, which has no attachment, and for a behaviour without a class
// descriptor.
bool ActionNode::IsImmediate() const {
  const NodeClass* c = Attachment ? Attachment->Class() : nullptr;
  return c && c->immediate;
}
void ActionNode::AddExtension(std::int32_t id) { Extensions.push_back(id); }
void ActionNode::RemoveExtensionAt(int index) {
  if (index >= 0 && index < static_cast<int>(Extensions.size())) Extensions.erase(Extensions.begin() + index);
}
bool ActionNode::ContainsExtension(std::int32_t id) const { return Contains(Extensions, id); }
// Unset result triggers hold 0. Without the test for 0, asking for "none" would match an action
// that merely lacks, say, a time-out trigger.
bool ActionNode::ContainsTrigger(std::int32_t id) const {
  return id != 0 &&
         (TriggeredNode::ContainsTrigger(id) || SuccessTrigger == id || FailureTrigger == id || TimeOutTrigger == id);
}

const ActionNode* Brain::GetAction(std::int32_t id) const { return Find(Actions, id); }
ActionNode* Brain::GetAction(std::int32_t id) { return Find(Actions, id); }
const Variable* Brain::GetVariable(std::int32_t id) const { return Find(Variables, id); }
Variable* Brain::GetVariable(std::int32_t id) { return Find(Variables, id); }
const ExpressionNode* Brain::GetExpression(std::int32_t id) const { return Find(Expressions, id); }
const CommentNode* Brain::GetComment(std::int32_t id) const { return Find(Comments, id); }
const ExtensionNode* Brain::GetExtension(std::int32_t id) const { return Find(Extensions, id); }
const ai::Trigger* Brain::GetTrigger(std::int32_t id) const { return Find(Triggers, id); }
ai::Trigger* Brain::GetTrigger(std::int32_t id) { return Find(Triggers, id); }
const NodeTrigger* Brain::GetNodeTrigger(std::int32_t id) const { return Find(NodeTriggers, id); }
NodeTrigger* Brain::GetNodeTrigger(std::int32_t id) { return Find(NodeTriggers, id); }
// The pointer goes into a vector, so adding, removing or moving layers can leave it dangling or
// naming another layer.
const Layer* Brain::GetLayer(int index) const {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}
Layer* Brain::GetLayer(int index) {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}

// Ids in the map are positive when loaded, so `superNode` 0 finds no action and falls through to
// the layer. The layer index matters just in that case.
const EntryNode* Brain::GetEntry(int layer, std::int32_t superNode) const {
  if (const ActionNode* a = GetAction(superNode)) return &a->Entry;
  const Layer* l = GetLayer(layer);
  return l ? &l->Entry : nullptr;
}
const TriggeredNode* Brain::GetAny(int layer, std::int32_t superNode) const {
  if (const ActionNode* a = GetAction(superNode)) return &a->Any;
  const Layer* l = GetLayer(layer);
  return l ? &l->Any : nullptr;
}
// There is no layer to fall back on here: exit and fail nodes exist inside super actions alone.
const TriggeredNode* Brain::GetExit(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Exit : nullptr;
}
const TriggeredNode* Brain::GetFail(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Fail : nullptr;
}

// With action 5 inside 3 and 3 on the top level, 5 gives 3 and 3 gives 3. An id that is not an
// action is returned as it came.
std::int32_t Brain::GetRootActionId(std::int32_t id) const {
  // A parent chain longer than the action map is a cycle in a bad asset: stop there.
  size_t steps = 0;
  while (id != 0 && steps++ <= Actions.size()) {
    const ActionNode* a = GetAction(id);
    if (!a || a->Parent == 0) return id;
    id = a->Parent;
  }
  return id;
}

// With 7 inside 5 and 5 inside top-level 3, id 7 gives 5 for `till` 3, and 3 for `till` 0.
std::int32_t Brain::GetRootActionIdTill(std::int32_t id, std::int32_t till) const {
  if (id == till) return 0;
  size_t steps = 0;
  while (steps++ <= Actions.size()) {
    const ActionNode* a = GetAction(id);
    if (!a) return 0;
    if (a->Parent == till) return id;
    id = a->Parent;
  }
  return 0;
}

// The sign of the id picks the case: 0 is a constant, negative a built-in, positive a node or
// variable of this brain.
ValueType Brain::GetValueType(const Value& value) const {
  if (value.ID == 0) return value.Type;
  if (value.ID < 0) return ValueType::Unknown;
  if (const ExpressionNode* e = GetExpression(value.ID))
    return e->Expression() ? e->Expression()->GetReturnType(*this) : ValueType::Unknown;
  if (const Variable* v = GetVariable(value.ID)) return v->Value.Type;
  return ValueType::Unknown;
}

// Built-ins are referred to by the negated number, so -2 asks for the name of built-in 2.
std::string Brain::GetText(std::int32_t id) const {
  if (id < 0) {
    const char* name = BuiltinValueName(-id);
    return name ? name : "None";
  }
  if (const Variable* v = GetVariable(id)) return v->Name;
  if (const ExpressionNode* e = GetExpression(id)) {
    // Texts of expressions nest; a cycle in a brain built in code (assets refuse them) stops here.
    static int depth = 0;
    // The recursion passes through the expression objects, whose `GetText` takes no depth
    // argument, hence the static counter. At 32 nested texts the innermost operand reads "None".
    if (!e->Expression() || depth >= 32) return "None";
    ++depth;
    std::string text = e->Expression()->GetText(*this);
    --depth;
    return text;
  }
  return "None";
}

void Brain::ManageResultTriggers() {
  // The map key is handed over because an action node does not store its own id.
  for (auto& [id, action] : Actions) {
    action.ManageSuccessTrigger(*this, id);
    action.ManageFailureTrigger(*this, id);
  }
}

}  // namespace redoubt::ai
