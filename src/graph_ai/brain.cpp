// Brain look-ups, kinds and texts of references.

#include "graph_ai/brain.h"

#include <algorithm>

namespace redoubt::ai {

namespace {
// Linear search, fit for the short id lists of nodes and layers; an empty list gives false.
bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
// Removes all entries equal to `id` and keeps the order of the rest; an absent id changes nothing.
void Erase(std::vector<std::int32_t>& ids, std::int32_t id) { std::erase(ids, id); }
}  // namespace

// The defaulted comparisons of the derived node types call this for their base part. Layout fields
// come first, then the behaviour objects are compared parameter by parameter through the field
// table of their class, so two separate objects with equal parameters count as equal.
bool operator==(const LayerNode& a, const LayerNode& b) {
  // The casts pick the comparison of `Editable`; without them this operator would call itself
  // without end.
  if (!(static_cast<const Editable&>(a) == static_cast<const Editable&>(b)) || a.Parent != b.Parent ||
      !(a.EditorPosition == b.EditorPosition) || a.EditorWidth != b.EditorWidth || a.EditorHeight != b.EditorHeight ||
      a.HasEditorTopConnection != b.HasEditorTopConnection || a.HasEditorLeftConnection != b.HasEditorLeftConnection ||
      a.HasEditorRightConnection != b.HasEditorRightConnection ||
      a.HasEditorBottomConnection != b.HasEditorBottomConnection || a.MissingClass != b.MissingClass)
    return false;
  // Two nodes without a behaviour object are equal here; a node with one never equals a node
  // without.
  if (!a.Attachment || !b.Attachment) return !a.Attachment && !b.Attachment;
  const NodeClass* cls = a.Attachment->Class();
  // Past this check one field table describes both objects, which the typed reads in the loop
  // depend on.
  if (cls != b.Attachment->Class()) return false;
  // Without a descriptor there are no fields to walk, so only the very same object counts as
  // equal.
  if (!cls) return a.Attachment == b.Attachment;
  for (const NodeField& f : cls->fields) {
    const NodeBehaviour &x = *a.Attachment, &y = *b.Attachment;
    // There is no default case: a field kind without a case here would be passed over and its
    // differences missed.
    switch (f.kind) {
      case FieldKind::Value:
        if (!(*FieldAddress<Value>(x, f) == *FieldAddress<Value>(y, f))) return false;
        break;
      case FieldKind::VariableReference:
        // References are equal when they name the same id; whatever else they hold is not
        // compared.
        if (FieldAddress<VariableReference>(x, f)->ID != FieldAddress<VariableReference>(y, f)->ID) return false;
        break;
      case FieldKind::TriggerReference:
        if (FieldAddress<TriggerReference>(x, f)->ID != FieldAddress<TriggerReference>(y, f)->ID) return false;
        break;
      case FieldKind::Event:
        if (*FieldAddress<AIEvent>(x, f) != *FieldAddress<AIEvent>(y, f)) return false;
        break;
      case FieldKind::ValueList:
        if (!(*FieldAddress<std::vector<Value>>(x, f) == *FieldAddress<std::vector<Value>>(y, f))) return false;
        break;
    }
  }
  return true;
}

// Repeated ids are not filtered out. The returned index holds only until an earlier trigger is
// removed.
int TriggeredNode::AddTrigger(std::int32_t id) {
  Triggers.push_back(id);
  return static_cast<int>(Triggers.size()) - 1;
}
// Drops the id from the list only; the `NodeTrigger` record stays in the brain. Later triggers
// move up one place in evaluation order, and an index outside the list is ignored.
void TriggeredNode::RemoveTriggerAt(int index) {
  if (index >= 0 && index < static_cast<int>(Triggers.size())) Triggers.erase(Triggers.begin() + index);
}
bool TriggeredNode::ContainsTrigger(std::int32_t id) const { return Contains(Triggers, id); }

void Trigger::RemoveValueAt(int index) {
  if (index >= 0 && index < static_cast<int>(Values.size())) Values.erase(Values.begin() + index);
}

// The layer lists act as ordered sets: adding an id twice keeps its first place.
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
// Refusing duplicates keeps a save from being listed, and so evaluated, twice for one firing.
void NodeTrigger::AddSave(std::int32_t save) {
  if (!Contains(Saves, save)) Saves.push_back(save);
}

// A super action has no behaviour object, so it is never immediate.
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
  // Unset result triggers hold 0, so without the first test asking for id 0 would answer true on
  // most nodes.
  return id != 0 &&
         (TriggeredNode::ContainsTrigger(id) || SuccessTrigger == id || FailureTrigger == id || TimeOutTrigger == id);
}

// The pointer goes into the `Layers` vector: adding, removing or moving layers can leave it
// dangling or showing another layer.
const Layer* Brain::GetLayer(int index) const {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}
Layer* Brain::GetLayer(int index) {
  return index >= 0 && index < static_cast<int>(Layers.size()) ? &Layers[index] : nullptr;
}

const EntryNode* Brain::GetEntry(int layer, std::int32_t superNode) const {
  // `GetAction` gives null for 0 and for unknown ids, so both fall through to the layer's own
  // node.
  if (const ActionNode* a = GetAction(superNode)) return &a->Entry;
  const Layer* l = GetLayer(layer);
  return l ? &l->Entry : nullptr;
}
const TriggeredNode* Brain::GetAny(int layer, std::int32_t superNode) const {
  if (const ActionNode* a = GetAction(superNode)) return &a->Any;
  const Layer* l = GetLayer(layer);
  return l ? &l->Any : nullptr;
}
// Unlike entry and any, a layer has no exit or fail node, so there is nothing to fall back on.
const TriggeredNode* Brain::GetExit(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Exit : nullptr;
}
const TriggeredNode* Brain::GetFail(std::int32_t superNode) const {
  const ActionNode* a = GetAction(superNode);
  return a ? &a->Fail : nullptr;
}

// With action 7 inside 5 and 5 on the top level, 7 gives 5 and 5 gives itself. An id missing from
// the map is returned as it is.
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

// With 7 inside 5, 5 inside 3 and 3 on the top level, `till` 3 gives 5 and `till` 0 gives 3. A
// cycle that never meets `till` ends at the step limit with 0.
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
  if (const ExpressionNode* e = GetExpression(value.ID)) {
    // Return types follow operands; a cycle of expressions built in code stops here.
    static int depth = 0;
    // The count is static because the recursion passes through `GetReturnType`, which has no
    // parameter to carry it.
    if (!e->Expression() || depth >= 32) return ValueType::Unknown;
    ++depth;
    const ValueType type = e->Expression()->GetReturnType(*this);
    --depth;
    return type;
  }
  if (const Variable* v = GetVariable(value.ID)) return v->Value.Type;
  return ValueType::Unknown;
}

std::string Brain::GetText(std::int32_t id) const {
  // Built-ins are referred to by negative ids, while their names are looked up by the positive
  // number.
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

bool Brain::ManageResultTriggers() {
  bool changed = false;
  for (auto& [id, action] : Actions) {
    // The call stands before `|| changed` so that short-circuiting cannot skip it once something
    // has changed.
    changed = action.ManageSuccessTrigger(*this, id) || changed;
    changed = action.ManageFailureTrigger(*this, id) || changed;
  }
  return changed;
}

// The run-time index ------------------------------------------------------------------------------

void Brain::rebuildIndex() const {
  // The order must match the comparisons in `Prepare`; otherwise the index could be rebuilt on
  // each call.
  const std::array<size_t, 8> signature = {static_cast<size_t>(_id), Actions.size(),     Variables.size(),
                                           Expressions.size(),       Extensions.size(),  Comments.size(),
                                           Triggers.size(),          NodeTriggers.size()};
  BrainIndex& ix = _index;
  ix.Reset();
  ix.signature = signature;
  // Numbered across all brains, so that a state set up with another brain sees the change.
  static std::uint64_t generations = 0;
  ix.generation = ++generations;
  std::int32_t maxId = 0;
  auto highest = [&](const auto& map) {
    // The map is sorted by id, so its last key is the highest.
    if (!map.empty()) maxId = std::max(maxId, map.rbegin()->first);
  };
  highest(Actions), highest(Variables), highest(Expressions), highest(Extensions), highest(Comments), highest(Triggers),
      highest(NodeTriggers);
  const size_t records = Actions.size() + Variables.size() + Expressions.size() + Extensions.size() + Comments.size() +
                         Triggers.size() + NodeTriggers.size();
  // Ids come from one counter, so they are dense in any brain an editor made. A document with a
  // few far-flung ids keeps the table to a sane size: ids past it are looked up in the maps.
  const size_t limit = 16 * records + 1024;
  // Ids index the table directly, hence the extra place for the unused 0. With 10 records the
  // limit is 1184, so a highest id of 5000 gives 1184 entries and id 5000 is found through its
  // map.
  ix.entries.resize(std::min<size_t>(static_cast<size_t>(maxId) + 1, limit));
  auto place = [&](const auto& map, RecordKind kind) {
    std::int32_t slot = 0;
    for (const auto& [id, record] : map) {
      const std::int32_t s = slot++;
      // The slot advances even for an id left out of the table, which keeps slots equal to
      // positions in the map. The stored address stays valid while records are added, since map
      // nodes do not move; erasing one requires `Invalidate`.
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
  // Same map order as in `place`, so position i holds the id of variable slot i.
  for (const auto& [id, v] : Variables) ix.variableIds.push_back(id);
  ix.results.resize(Expressions.size() + 1);  // the last one is the spare
  // Set last: until then `IndexEntry` answers null and look-ups go to the maps.
  ix.built = true;
}

// The reference is good until the next rebuild. Ids without a slot share one spare, so a value
// written there lasts only until the next such write. The static spare serves while no index has
// been built.
Value& Brain::ResultSlot(std::int32_t id) const {
  static Value spare;
  const BrainIndex::Entry* e = IndexEntry(id);
  if (e && e->kind == RecordKind::Expression) return _index.results[static_cast<size_t>(e->slot)];
  return _index.results.empty() ? spare : _index.results.back();
}

}  // namespace redoubt::ai
