// Brain look-ups, kinds and texts of references.

#include "graph_ai/brain.h"

#include <algorithm>

namespace redoubt::ai {

namespace {
bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void Erase(std::vector<std::int32_t>& ids, std::int32_t id) { std::erase(ids, id); }
}  // namespace

int TriggeredNode::AddTrigger(std::int32_t id) {
  Triggers.push_back(id);
  return static_cast<int>(Triggers.size()) - 1;
}
void TriggeredNode::RemoveTriggerAt(int index) {
  if (index >= 0 && index < static_cast<int>(Triggers.size())) Triggers.erase(Triggers.begin() + index);
}
bool TriggeredNode::ContainsTrigger(std::int32_t id) const { return Contains(Triggers, id); }

void Trigger::RemoveValueAt(int index) {
  if (index >= 0 && index < static_cast<int>(Values.size())) Values.erase(Values.begin() + index);
}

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

bool ActionNode::IsImmediate() const {
  const NodeClass* c = Attachment ? Attachment->Class() : nullptr;
  return c && c->immediate;
}
void ActionNode::AddExtension(std::int32_t id) { Extensions.push_back(id); }
void ActionNode::RemoveExtensionAt(int index) {
  if (index >= 0 && index < static_cast<int>(Extensions.size())) Extensions.erase(Extensions.begin() + index);
}
bool ActionNode::ContainsExtension(std::int32_t id) const { return Contains(Extensions, id); }
bool ActionNode::ContainsTrigger(std::int32_t id) const {
  return id != 0 &&
         (TriggeredNode::ContainsTrigger(id) || SuccessTrigger == id || FailureTrigger == id || TimeOutTrigger == id);
}

template <class T>
const T* Brain::find(const std::map<std::int32_t, T>& map, std::int32_t id, RecordKind kind) const {
  if (const BrainIndex::Entry* e = IndexEntry(id)) return e->kind == kind ? static_cast<const T*>(e->record) : nullptr;
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

const ActionNode* Brain::GetAction(std::int32_t id) const { return find(Actions, id, RecordKind::Action); }
ActionNode* Brain::GetAction(std::int32_t id) { return const_cast<ActionNode*>(find(Actions, id, RecordKind::Action)); }
const Variable* Brain::GetVariable(std::int32_t id) const { return find(Variables, id, RecordKind::Variable); }
Variable* Brain::GetVariable(std::int32_t id) {
  return const_cast<Variable*>(find(Variables, id, RecordKind::Variable));
}
const ExpressionNode* Brain::GetExpression(std::int32_t id) const {
  return find(Expressions, id, RecordKind::Expression);
}
const CommentNode* Brain::GetComment(std::int32_t id) const { return find(Comments, id, RecordKind::Comment); }
const ExtensionNode* Brain::GetExtension(std::int32_t id) const { return find(Extensions, id, RecordKind::Extension); }
const ai::Trigger* Brain::GetTrigger(std::int32_t id) const { return find(Triggers, id, RecordKind::Trigger); }
ai::Trigger* Brain::GetTrigger(std::int32_t id) {
  return const_cast<ai::Trigger*>(find(Triggers, id, RecordKind::Trigger));
}
const NodeTrigger* Brain::GetNodeTrigger(std::int32_t id) const {
  return find(NodeTriggers, id, RecordKind::NodeTrigger);
}
NodeTrigger* Brain::GetNodeTrigger(std::int32_t id) {
  return const_cast<NodeTrigger*>(find(NodeTriggers, id, RecordKind::NodeTrigger));
}
const Layer* Brain::GetLayer(int index) const {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}
Layer* Brain::GetLayer(int index) {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}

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
const TriggeredNode* Brain::GetExit(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Exit : nullptr;
}
const TriggeredNode* Brain::GetFail(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Fail : nullptr;
}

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

ValueType Brain::GetValueType(const Value& value) const {
  if (value.ID == 0) return value.Type;
  if (value.ID < 0) return ValueType::Unknown;
  if (const ExpressionNode* e = GetExpression(value.ID))
    return e->Expression() ? e->Expression()->GetReturnType(*this) : ValueType::Unknown;
  if (const Variable* v = GetVariable(value.ID)) return v->Value.Type;
  return ValueType::Unknown;
}

std::string Brain::GetText(std::int32_t id) const {
  if (id < 0) {
    const char* name = BuiltinValueName(-id);
    return name ? name : "None";
  }
  if (const Variable* v = GetVariable(id)) return v->Name;
  if (const ExpressionNode* e = GetExpression(id)) {
    // Texts of expressions nest; a cycle in a brain built in code (assets refuse them) stops here.
    static int depth = 0;
    if (!e->Expression() || depth >= 32) return "None";
    ++depth;
    std::string text = e->Expression()->GetText(*this);
    --depth;
    return text;
  }
  return "None";
}

void Brain::ManageResultTriggers() {
  for (auto& [id, action] : Actions) {
    action.ManageSuccessTrigger(*this, id);
    action.ManageFailureTrigger(*this, id);
  }
}

// The run-time index ------------------------------------------------------------------------------

void Brain::Prepare() const {
  const std::array<size_t, 8> signature = {static_cast<size_t>(_id), Actions.size(),     Variables.size(),
                                           Expressions.size(),       Extensions.size(),  Comments.size(),
                                           Triggers.size(),          NodeTriggers.size()};
  if (_index.built && _index.signature == signature) return;
  BrainIndex& ix = _index;
  ix.Reset();
  ix.signature = signature;
  ++ix.generation;
  std::int32_t maxId = 0;
  auto highest = [&](const auto& map) {
    if (!map.empty()) maxId = std::max(maxId, map.rbegin()->first);
  };
  highest(Actions), highest(Variables), highest(Expressions), highest(Extensions), highest(Comments), highest(Triggers),
      highest(NodeTriggers);
  const size_t records = Actions.size() + Variables.size() + Expressions.size() + Extensions.size() + Comments.size() +
                         Triggers.size() + NodeTriggers.size();
  // Ids come from one counter, so they are dense in any brain an editor made. A document with a
  // few far-flung ids keeps the table to a sane size: ids past it are looked up in the maps.
  const size_t limit = 16 * records + 1024;
  ix.entries.resize(std::min<size_t>(static_cast<size_t>(maxId) + 1, limit));
  auto place = [&](const auto& map, RecordKind kind) {
    std::int32_t slot = 0;
    for (const auto& [id, record] : map) {
      const std::int32_t s = slot++;
      if (id > 0 && static_cast<size_t>(id) < ix.entries.size()) ix.entries[id] = {&record, kind, s};
    }
  };
  place(Actions, RecordKind::Action);
  place(Variables, RecordKind::Variable);
  place(Expressions, RecordKind::Expression);
  place(Extensions, RecordKind::Extension);
  place(Comments, RecordKind::Comment);
  place(Triggers, RecordKind::Trigger);
  place(NodeTriggers, RecordKind::NodeTrigger);
  ix.variableIds.reserve(Variables.size());
  for (const auto& [id, v] : Variables) ix.variableIds.push_back(id);
  ix.results.resize(Expressions.size() + 1);  // the last one is the spare
  ix.built = true;
}

Value& Brain::ResultSlot(std::int32_t id) const {
  static Value spare;
  const BrainIndex::Entry* e = IndexEntry(id);
  if (e && e->kind == RecordKind::Expression) return _index.results[static_cast<size_t>(e->slot)];
  return _index.results.empty() ? spare : _index.results.back();
}

}  // namespace redoubt::ai
