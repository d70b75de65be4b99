#pragma once
// The brain: an authored graph asset describing how an AI character behaves. A stack of layers,
// each a graph of action nodes (what the character does), expression nodes (values computed on
// demand), extension nodes (extra behaviour on an action), comments and node triggers (the edges).
// One brain is shared read-only by every character that runs it; each character runs it through
// its own `State` (state.h).
//
// Ids: every node, node trigger, variable and custom trigger gets a positive id from one counter
// (`_id`): the first id of a new brain is 1 and ids are never reused. Trigger targets also use
// -1 entry, -2 any, -3 exit (leave the enclosing super action with success), -4 fail; 0 is none.
//
// The stored form (brain_asset.h) keeps every map as parallel `keys` / `values` lists and each
// node's behaviour object field by field, by name.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graph_ai/ai_event.h"
#include "graph_ai/node_class.h"
#include "graph_ai/value.h"
#include "platform/engine/math.h"

namespace redoubt::ai {

inline constexpr std::int32_t EntryID = -1;
inline constexpr std::int32_t AnyID = -2;
inline constexpr std::int32_t ExitID = -3;
inline constexpr std::int32_t FailID = -4;

/// Editor widths of every node and trigger.
struct Editable {
  float LabelWidth = 100, CurrentLabelWidth = 0, PropertyWidth = 200, CurrentPropertyWidth = 0;
  friend bool operator==(const Editable&, const Editable&) = default;
};

/// A node placed on a layer (or inside a super action).
struct LayerNode : Editable {
  std::int32_t Parent = 0;  ///< the enclosing super action, 0 on the top level
  Vector2 EditorPosition;
  float EditorWidth = 100, EditorHeight = 100;
  bool HasEditorTopConnection = false, HasEditorLeftConnection = false, HasEditorRightConnection = false,
       HasEditorBottomConnection = false;
  /// The behaviour object the node carries, or none.
  std::shared_ptr<NodeBehaviour> Attachment;
  /// The stored class name of a node whose class is not registered ("" otherwise): the checker
  /// names it, and the writer keeps it.
  std::string MissingClass;
  /// Every field, the behaviour object's parameters compared by value.
  friend bool operator==(const LayerNode& a, const LayerNode& b);
};

struct TriggeredNode : LayerNode {
  std::vector<std::int32_t> Triggers;  ///< node-trigger ids, in evaluation order
  /// Appends a trigger id and returns its index.
  int AddTrigger(std::int32_t id);
  void RemoveTriggerAt(int index);
  bool ContainsTrigger(std::int32_t id) const;
  friend bool operator==(const TriggeredNode&, const TriggeredNode&) = default;
};

struct EntryNode : TriggeredNode {
  std::int32_t Init = 0;  ///< the "Init" trigger, taken when none of `Triggers` fires
  friend bool operator==(const EntryNode&, const EntryNode&) = default;
};

struct ActionNode : TriggeredNode {
  std::string Name;  ///< the action class name, or "Super Action"
  bool HasLimitedTime = false;
  Value TimeLimit{1.0f};  ///< seconds
  std::int32_t TimeOutTrigger = 0, SuccessTrigger = 0, FailureTrigger = 0;
  std::vector<std::int32_t> Extensions;  ///< extension-node ids, in update order
  EntryNode Entry;                       ///< inner graph of a super action
  TriggeredNode Any, Exit, Fail;
  mutable float EditorDebugValue = 0;

  BaseAction* Action() const { return static_cast<BaseAction*>(Attachment.get()); }
  bool IsSuperAction() const { return !Attachment; }
  bool IsImmediate() const;

  /// Keeps the success (failure) result trigger in step with the class descriptor; true when
  /// anything had to change.
  bool ManageSuccessTrigger(Brain& brain, std::int32_t selfId);
  bool ManageFailureTrigger(Brain& brain, std::int32_t selfId);
  void AddTimeOutTrigger(Brain& brain, std::int32_t selfId);
  void RemoveTimeOutTrigger(Brain& brain);
  void AddExtension(std::int32_t id);
  void RemoveExtensionAt(int index);
  bool ContainsExtension(std::int32_t id) const;
  /// Also looks at the result triggers.
  bool ContainsTrigger(std::int32_t id) const;
  /// Clears the saves of every trigger of the node.
  void ClearSaves(Brain& brain);
  friend bool operator==(const ActionNode&, const ActionNode&) = default;
};

struct ExpressionNode : LayerNode {
  BaseExpression* Expression() const { return static_cast<BaseExpression*>(Attachment.get()); }
  friend bool operator==(const ExpressionNode&, const ExpressionNode&) = default;
};

struct ExtensionNode : LayerNode {
  std::int32_t Owner = 0;  ///< the action node it is attached to
  BaseExtension* Extension() const { return static_cast<BaseExtension*>(Attachment.get()); }
  friend bool operator==(const ExtensionNode&, const ExtensionNode&) = default;
};

struct CommentNode : LayerNode {
  std::string Text;
  friend bool operator==(const CommentNode&, const CommentNode&) = default;
};

enum class NodeTriggerType : std::int32_t { Basic = 0, Expression = 1, Custom = 2, Event = 3 };

/// An edge: a condition that moves a layer to another action.
struct NodeTrigger : Editable {
  std::string Name;
  std::int32_t Target = 0;  ///< action id, ExitID or FailID; 0 leads nowhere
  std::int32_t Owner = 0;   ///< node that shows it (editor)
  EditorRect LocalEditorRect;
  mutable float EditorDebugValue = 0;
  NodeTriggerType Type = NodeTriggerType::Basic;
  std::int32_t ID = 0;  ///< custom trigger id, for `Custom`
  AIEvent Event = AIEvent::Trigger;
  Value Expression;  ///< a reference, for `Expression`
  bool ExpressionValue = true;
  std::vector<std::int32_t> Values;  ///< parameter variables, in payload order
  std::vector<std::int32_t> Saves;   ///< save expressions evaluated when it fires

  /// Creates a `Parameter` variable and appends its id.
  std::int32_t AddValue(Brain& brain, const std::string& name, ValueType type);
  void RemoveValueAt(Brain& brain, int index);
  void ClearValues(Brain& brain);
  bool ContainsValue(std::int32_t id) const;
  void AddSave(std::int32_t save);
  void ClearSaves() { Saves.clear(); }
  friend bool operator==(const NodeTrigger&, const NodeTrigger&) = default;
};

struct TriggerValue {
  std::string Name;
  ValueType Type = ValueType::Unknown;
  friend bool operator==(const TriggerValue&, const TriggerValue&) = default;
};

/// A custom trigger of the brain: set off by actions and delivered as an event.
struct Trigger {
  std::string Name;  ///< unique in the brain
  std::vector<TriggerValue> Values;
  void AddValue(std::string name, ValueType type) { Values.push_back({std::move(name), type}); }
  void RemoveValueAt(int index);
  friend bool operator==(const Trigger&, const Trigger&) = default;
};

struct Layer {
  std::string Name;
  bool IsFreezingLayersAbove = false;
  std::vector<std::int32_t> Actions;  ///< every action placed on the layer, nested ones included
  std::vector<std::int32_t> Expressions;
  std::vector<std::int32_t> GlobalSaves;  ///< save expressions evaluated every frame
  std::vector<std::int32_t> Comments;
  EntryNode Entry;
  TriggeredNode Any;

  void AddAction(std::int32_t id);
  void RemoveAction(std::int32_t id);
  bool ContainsAction(std::int32_t id) const;
  void AddExpression(std::int32_t id);
  void RemoveExpression(std::int32_t id);
  bool ContainsExpression(std::int32_t id) const;
  void AddComment(std::int32_t id);
  void RemoveComment(std::int32_t id);
  bool ContainsComment(std::int32_t id) const;
  friend bool operator==(const Layer&, const Layer&) = default;
};

/// What an id names, for the dense run-time index of a brain.
enum class RecordKind : std::uint8_t { None, Action, Variable, Expression, Extension, Comment, Trigger, NodeTrigger };

/// The run-time index of a brain: every id in use to its record and, for variables and
/// expressions, a dense slot number (0, 1, ...) that per-character stores are indexed by. Built by
/// `Brain::Prepare`; a copy of a brain starts without one.
class BrainIndex {
 public:
  struct Entry {
    const void* record = nullptr;
    RecordKind kind = RecordKind::None;
    std::int32_t slot = -1;  ///< dense number among the records of its kind
  };
  BrainIndex() = default;
  BrainIndex(const BrainIndex&) {}
  BrainIndex& operator=(const BrainIndex&) {
    Reset();
    return *this;
  }
  void Reset() {
    entries.clear();
    results.clear();
    variableIds.clear();
    built = false;
  }

  bool built = false;
  std::vector<Entry> entries;             ///< by id; ids at or past the end are not indexed
  std::vector<std::int32_t> variableIds;  ///< variable id of each variable slot
  std::vector<Value> results;             ///< one result slot per expression, shared by all characters
  std::uint64_t generation = 0;           ///< grows at every rebuild
  std::array<size_t, 8> signature{};      ///< `_id` and the sizes of the maps when built
};

class Brain {
 public:
  // Behaviour settings (where each acts: state.h).
  bool TriggerInvestigation = true;
  float CoverInvestigationTimer = 8;      ///< seconds
  float UncoveredInvestigationTimer = 1;  ///< seconds
  float CoverCheckRange = 2;              ///< metres
  bool HandleReceivedHits = true;
  bool SetAttackerAsTarget = true;
  bool SearchIfUnknownEnemies = true;
  bool SetVisibleTargetIfNone = true;
  bool UnsetDeadTargets = true;
  bool SetVeryCloseTargets = true;
  float SetCloseTargetThreshold = 8;  ///< metres
  bool ReactToEnemySounds = true;
  bool HearSoundSetTargetIfCurrentInvisible = true;
  bool HearSoundSearchIfNoEnemies = true;
  bool TriggerTargetTooClose = true;
  float TargetTooCloseThreshold = 4;  ///< metres
  bool ReactToFriendTargets = true;
  bool SetFriendTargetIfNone = true;
  bool SetNewFriendTargetIfOwnInvisible = true;
  bool UpdateFriendTargetIfSameAndVisible = true;
  bool TellFriendsAboutTarget = true;
  float CommunicationDistance = 20;  ///< metres
  float CommunicateDelay = 1;        ///< seconds
  bool OnlyVisibleDeath = true;
  bool OnlyVisibleResurrection = true;
  bool OnlyVisibleSpawn = true;
  bool GenerateSpecificDeathEvents = true;
  bool GenerateSpecificResurrectionEvents = true;
  bool GenerateSpecificSpawnEvents = true;
  bool StopOnDeath = true;
  bool ContinueOnResurrection = true;
  bool SearchIfFindDeathWithNoTarget = true;

  std::vector<Layer> Layers;
  std::map<std::int32_t, ActionNode> Actions;
  std::map<std::int32_t, Variable> Variables;
  std::map<std::int32_t, ExpressionNode> Expressions;
  std::map<std::int32_t, ExtensionNode> Extensions;
  std::map<std::int32_t, CommentNode> Comments;
  std::map<std::int32_t, ai::Trigger> Triggers;
  std::map<std::int32_t, NodeTrigger> NodeTriggers;
  std::int32_t _id = 0;  ///< last id given out
  std::vector<std::int32_t> _temp;

  /// The asset's name (file name without extension), "" for brains built in code.
  std::string name;

  // Look-ups: null for an unknown id. Through the dense index when it is built, else the maps.
  const ActionNode* GetAction(std::int32_t id) const { return find(Actions, id, RecordKind::Action); }
  ActionNode* GetAction(std::int32_t id) { return const_cast<ActionNode*>(find(Actions, id, RecordKind::Action)); }
  const Variable* GetVariable(std::int32_t id) const { return find(Variables, id, RecordKind::Variable); }
  Variable* GetVariable(std::int32_t id) { return const_cast<Variable*>(find(Variables, id, RecordKind::Variable)); }
  const ExpressionNode* GetExpression(std::int32_t id) const { return find(Expressions, id, RecordKind::Expression); }
  const CommentNode* GetComment(std::int32_t id) const { return find(Comments, id, RecordKind::Comment); }
  const ExtensionNode* GetExtension(std::int32_t id) const { return find(Extensions, id, RecordKind::Extension); }
  const ai::Trigger* GetTrigger(std::int32_t id) const { return find(Triggers, id, RecordKind::Trigger); }
  ai::Trigger* GetTrigger(std::int32_t id) { return const_cast<ai::Trigger*>(find(Triggers, id, RecordKind::Trigger)); }
  const NodeTrigger* GetNodeTrigger(std::int32_t id) const { return find(NodeTriggers, id, RecordKind::NodeTrigger); }
  NodeTrigger* GetNodeTrigger(std::int32_t id) {
    return const_cast<NodeTrigger*>(find(NodeTriggers, id, RecordKind::NodeTrigger));
  }
  const Layer* GetLayer(int index) const;
  Layer* GetLayer(int index);
  /// The super action's inner entry (any) node when `superNode` names an action, else the layer's.
  const EntryNode* GetEntry(int layer, std::int32_t superNode) const;
  const TriggeredNode* GetAny(int layer, std::int32_t superNode) const;
  /// The super action's exit (fail) node, or null.
  const TriggeredNode* GetExit(std::int32_t superNode) const;
  const TriggeredNode* GetFail(std::int32_t superNode) const;
  /// The top-level ancestor of action `id` (following `Parent`); 0 gives 0.
  std::int32_t GetRootActionId(std::int32_t id) const;
  /// 0 when id equals till; else the ancestor of id whose `Parent` is `till` (0 when the walk leaves
  /// the action map).
  std::int32_t GetRootActionIdTill(std::int32_t id, std::int32_t till) const;

  /// The kind a value will have: a constant's own kind, an expression's return type, a variable's
  /// kind; `Unknown` otherwise (built-ins included).
  ValueType GetValueType(const Value& value) const;
  /// The text of a reference: built-in name, variable name, expression text, or "None".
  std::string GetText(std::int32_t id) const;

  // Editing ---------------------------------------------------------------------------------
  /// The next id (`_id` + 1), advancing the counter.
  std::int32_t NextId() { return ++_id; }
  int AddLayer(const std::string& name);
  void RemoveLayer(int index);
  void MoveLayerUp(int index);
  void MoveLayerDown(int index);
  std::int32_t AddAction(int layerIndex, std::int32_t parent, std::shared_ptr<BaseAction> action,
                         Vector2 editorPosition = {});
  std::int32_t AddSuperAction(int layerIndex, std::int32_t parent, Vector2 editorPosition = {});
  void RemoveAction(std::int32_t id);
  std::int32_t AddExpression(int layerIndex, std::int32_t parent, std::shared_ptr<BaseExpression> expression,
                             Vector2 editorPosition = {});
  void RemoveExpression(std::int32_t id);
  std::int32_t AddComment(int layerIndex, std::int32_t parent, Vector2 editorPosition = {});
  void RemoveComment(std::int32_t id);
  std::int32_t AddExtension(int layerIndex, std::int32_t parent, std::shared_ptr<BaseExtension> extension);
  void RemoveExtension(std::int32_t id);
  std::int32_t AddNodeTrigger(const std::string& name);
  std::int32_t AddNodeTrigger(const std::string& name, NodeTriggerType type);
  std::int32_t AddNodeCustomTrigger(const std::string& name, std::int32_t triggerId);
  std::int32_t AddNodeTrigger(const std::string& name, AIEvent eventType);
  std::int32_t AddNodeExpressionTrigger(const std::string& name, const Value& value);
  void RemoveNodeTrigger(std::int32_t id);
  std::int32_t AddVariable(ValueType type, const std::string& name, VariableClass cls = VariableClass::Listed);
  void RemoveVariable(std::int32_t id);
  std::int32_t AddTrigger(const std::string& name);
  void RemoveTrigger(std::int32_t id);
  /// Erases every reference to `id`.
  void ClearValue(std::int32_t id);
  /// Removes action, expression and extension nodes and node triggers nothing uses.
  void CollectGarbage();
  /// Fills `Layer.GlobalSaves` and `NodeTrigger.Saves` from the save expressions.
  void RebuildSaveDatabase();
  bool IsActionPlaced(std::int32_t id) const;
  bool IsExpressionPlaced(std::int32_t id) const;
  bool IsExtensionPlaced(std::int32_t id, bool checkActionsUsed) const;
  bool IsNodeTriggerPlaced(std::int32_t id, bool checkActionsUsed) const;
  bool IsUsingVariable(std::int32_t id) const;
  bool IsUsingTrigger(std::int32_t id) const;

  /// Runs `ManageSuccessTrigger` and `ManageFailureTrigger` on every action node (after loading);
  /// true when any result trigger had to change (a class's results changed since storing).
  bool ManageResultTriggers();

  // The run-time index ---------------------------------------------------------------------
  /// Builds the dense index of ids when there is none or the maps changed size since. The loader
  /// and `State` call it; look-ups work without it (by the maps), only slower.
  void Prepare() const {
    const auto& sig = _index.signature;
    if (!_index.built || sig[0] != static_cast<size_t>(_id) || sig[1] != Actions.size() || sig[2] != Variables.size() ||
        sig[3] != Expressions.size() || sig[4] != Extensions.size() || sig[5] != Comments.size() ||
        sig[6] != Triggers.size() || sig[7] != NodeTriggers.size())
      rebuildIndex();
  }
  /// Drops the index; the editing operations call it whenever they erase a record. Code that
  /// erases from the maps directly calls it too.
  void Invalidate() const { _index.built = false; }
  /// The index entry of `id`, or null when the index is not built or does not cover id.
  const BrainIndex::Entry* IndexEntry(std::int32_t id) const {
    return _index.built && id > 0 && static_cast<size_t>(id) < _index.entries.size() ? &_index.entries[id] : nullptr;
  }
  /// The built index (valid after `Prepare`).
  const BrainIndex& Index() const { return _index; }
  /// Number of variable slots of the index.
  int VariableSlotCount() const { return static_cast<int>(_index.variableIds.size()); }
  /// The result slot of expression `id` (shared by every character; see BaseExpression::Evaluate),
  /// or a spare slot for an id the index does not know.
  Value& ResultSlot(std::int32_t id) const;

 private:
  template <class T>
  const T* find(const std::map<std::int32_t, T>& map, std::int32_t id, RecordKind kind) const {
    if (id <= 0) return nullptr;  // ids are positive; 0 is "none" and the negatives are targets
    if (const BrainIndex::Entry* e = IndexEntry(id))
      return e->kind == kind ? static_cast<const T*>(e->record) : nullptr;
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
  }

  void rebuildIndex() const;
  mutable BrainIndex _index;
  std::int32_t addNodeTrigger(const std::string& name, NodeTriggerType type, std::int32_t id, const Value& value,
                              AIEvent eventType);
  EntryNode makeEntry(Vector2 position);
};

}  // namespace redoubt::ai
