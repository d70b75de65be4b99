#pragma once
// The per-character interpreter of a brain.
//
// A `State` runs one `Brain` for one AI character. It keeps the character's target bookkeeping
// (target, last known position, visibility and its timers), what it knows of friends and close
// enemies, the run-time contents of variables and one `LayerState` per brain layer. Every frame
// (`Update`) it advances its perception timers, reacts to its target and then advances every
// layer, from the last to the first: the triggers of the current scope are evaluated, the current
// action node and its extensions are updated and the action's result becomes a move to another
// node. Events (hits, sounds, deaths, friends' messages, custom triggers) are queued per layer and
// consumed by event triggers.
//
// The character's AI controller owns the `State`: it calls `Setup` and `Update` and feeds events
// (`Feed`); actions call back to set targets, move layers and send events. Everything runs on the
// main thread; events that arrive while a layer updates go to its `FutureEvents` and are seen in
// its next update.
//
// Perception is staggered with random periods (friend scan 0.4-0.8 s, visibility 0.1-0.2 s,
// target search 0.4-0.6 s, unseen-death re-check 0.5 s), and scratch stores are reused, so a
// steady frame allocates nothing.

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "graph_ai/ai_actor.h"
#include "graph_ai/ai_event.h"
#include "graph_ai/ai_result.h"
#include "graph_ai/brain.h"
#include "graph_ai/inline_list.h"
#include "graph_ai/value.h"
#include "platform/engine/math.h"
#include "platform/engine/navigation/nav_mesh.h"
#include "platform/engine/object.h"

namespace redoubt {
class GameObject;
class Animator;
class Collider;
}  // namespace redoubt

namespace redoubt::kit {
class StaticWorld;
struct GeneratedAlert;
}  // namespace redoubt::kit

namespace redoubt::ai {

/// An entered node's state under its node id.
struct NodeEntry {
  std::int32_t id = 0;
  NodeState state;
};
struct ExtensionEntry {
  std::int32_t id = 0;
  ExtensionState state;
};

/// One layer's run-time state. Node and extension states live from a node's entry to its exit.
struct LayerState {
  std::int32_t CurrentNode = 0;
  /// Entered node (extension) states in the order they were entered; their ids are the active
  /// lists. Kept inside the layer for the usual one or two, so entering nodes allocates nothing.
  InlineList<NodeEntry, 1> ActionStates;
  InlineList<ExtensionEntry, 2> ExtensionStates;
  bool IsFreezingAboveLayers = false;
  bool HasFreezeValue = false;
  bool IsEntry = true;
  std::vector<EventDesc> CurrentEvents, FutureEvents;
  bool _isUpdating = false;

  /// The node state of `id`, or a zero record.
  NodeState GetActionState(std::int32_t id) const;
  /// Pointer to the stored node state, or null.
  NodeState* FindActionState(std::int32_t id);
  void SetState(std::int32_t id, const NodeState& value);
  void RemoveActionState(std::int32_t id);
  ExtensionState GetExtensionState(std::int32_t id) const;
  void SetState(std::int32_t id, const ExtensionState& value);
  void RemoveExtensionState(std::int32_t id);
  /// Back to the entry: `IsEntry` set, no current node.
  void ReInit() {
    IsEntry = true;
    CurrentNode = 0;
  }
  void BeginUpdate() { _isUpdating = true; }
  /// Drops the events nobody consumed and makes those raised meanwhile current.
  void EndUpdate();
  /// Queues an event: into `FutureEvents` while the layer updates, else into `CurrentEvents`.
  void Add(const EventDesc& desc);
};

class State {
 public:
  /// Events a layer keeps while the character is dead and stands still (the latest ones).
  static constexpr size_t kMaxEventsWhileDead = 64;

  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Perception limits; the AI controller overwrites both every frame.
  float FieldOfView = 200;  ///< degrees
  float ViewDistance = 40;  ///< metres

  Ref<GameObject> Target;
  Vector3 TargetPosition;  ///< last known position of the target
  bool IsTargetVisible = false;
  bool WasTargetLastSeenNearCover = false;
  float TargetVisibleTime = 0, TargetInvisibleTime = 0;  ///< seconds
  bool WasInvestigationTriggered = false, WasSearchTriggered = false, WasTargetTooClose = false;
  Ref<GameObject> TargetSenderThisFrame, TargetSenderLastFrame;
  float TargetSendTimer = 0;  ///< seconds since this character last told its friends
  /// Navigation path record actions use within one update (shared by every state: paths are
  /// never kept across updates; room for the longest path, so no query allocates).
  NavMeshPath& Path = SharedPath();

  /// One per brain layer, same index (in this state's storage block).
  std::span<LayerState> Layers;
  std::map<std::int32_t, ValueArray> Arrays;  ///< scratch stores of array-producing expressions

  /// The target's actor, or null (also when the target is no actor).
  AIActor* TargetActor() const;

  // Set-up and the frame -------------------------------------------------------------------
  /// Binds the brain and the character (the actor may be null: a graph without a body).
  void Setup(const Brain* brain, AIActor* actor);
  void Update();

  // Events ------------------------------------------------------------------------------------
  /// Delivers an event; `isHeard` when it reached the character by sound rather than sight.
  void Feed(const EventDesc& desc, bool isHeard);
  void Feed(AIEvent type, bool isHeard);
  void Feed(AIEvent type, const Value& value0, bool isHeard);
  void Feed(AIEvent type, const Value& value0, const Value& value1, bool isHeard);
  void Feed(AIEvent type, const Value& value0, const Value& value1, const Value& value2, bool isHeard);
  void Feed(AIEvent type, const Value& value0, const Value& value1, const Value& value2, const Value& value3,
            bool isHeard);
  /// An alert of the kit's alert system.
  void Feed(const kit::GeneratedAlert& alert);

  // Target bookkeeping ------------------------------------------------------------------------
  void SetTarget(GameObject* object);
  void SetTargetAt(GameObject* object, Vector3 position);
  void SetTargetPosition(Vector3 position);
  void UnsetTarget();
  void UpdateTargetVisibility(bool previousValue);
  /// Tells the friends of the last scan about the target; whether any friend was reachable.
  bool SpreadTargetToFriends(float distance = 0);

  // Layers ------------------------------------------------------------------------------------
  /// Fires node trigger `id` in the scope of the layer's current node.
  bool Trigger(int layer, std::int32_t id);
  bool Trigger(int layer, const NodeTrigger* trigger);
  /// Makes node `id` current on the layer.
  void Go(int layer, std::int32_t id);
  /// 0 for an invalid layer.
  std::int32_t GetCurrentNode(int layer) const;
  LayerState* GetLayerState(int layer);

  // Values ------------------------------------------------------------------------------------
  // Reads hand out references, never copies. A reference to a variable's content stays valid until
  // that content is set or removed; one to a computed value (a built-in, an expression's result)
  // until the same value is computed again, so read what you need from it before reading the
  // same parameter again.
  /// The current value behind an id: a built-in, an expression's result (references followed),
  /// a variable's run-time content, else its default, else the zero value.
  const Value& Evaluate(std::int32_t id) {
    // The usual cases inline, through the brain's dense index: a variable's slot, an expression.
    if (const BrainIndex::Entry* e = _brain ? _brain->IndexEntry(id) : nullptr) {
      if (e->kind == RecordKind::Variable && _valuesGeneration == _brain->Index().generation) {
        const ValueSlot& s = _values[static_cast<size_t>(e->slot)];
        return s.isSet ? s.value : static_cast<const Variable*>(e->record)->Value;
      }
      if (e->kind == RecordKind::Expression)
        return evaluateExpression(*static_cast<const ExpressionNode*>(e->record), id);
    }
    return evaluateOther(id);
  }
  /// The value itself when constant, else `Evaluate(value.ID)`.
  const Value& Dereference(const Value& value) { return value.ID == 0 ? value : Evaluate(value.ID); }
  /// The run-time content under id, or the zero value.
  const Value& GetValue(std::int32_t id) const;
  /// The run-time content under id, or null.
  const Value* FindValue(std::int32_t id) const;
  /// Sets the run-time content under id (a variable's, or any other id's).
  void SetValue(std::int32_t id, const Value& value);
  /// Removes the run-time content under id: a variable reads its default again.
  void RemoveValue(std::int32_t id);
  /// Removes every run-time content.
  void ClearValues();
  /// The scratch store for id, at least `reserved` long.
  ValueArray& GetArray(std::int32_t id, int reserved);
  /// The result slot of expression `id`, for an expression to fill in and return.
  Value& ResultSlot(std::int32_t id) const;
  Vector3 GetPosition(const Value& value);
  Vector3 GetDirection(const Value& value);
  bool GetFacing(const Value& value, Vector3 forward, Vector3& direction);
  /// A built-in value computed now.
  Value GetBuiltin(std::int32_t id);
  static ValueType GetBuiltinValueType(std::int32_t id) { return ai::GetBuiltinValueType(id); }
  void EvaluateSave(std::int32_t id);
  void EvaluateGlobalSaves(int layer);

  // Read-only properties ---------------------------------------------------------------------
  const Brain* brain() const { return _brain; }
  AIActor* actor() const { return _actor; }
  Animator* animator() const { return _animator; }
  /// The character's scene object, or null.
  GameObject* Object() const;
  float TimeAlive() const { return _timeAlive; }
  bool IsDead() const { return _isDead; }
  int FriendCount() const { return _friendCount; }
  int CloseEnemyCount() const { return _closeEnemyCount; }

  /// The static world sight tests ask (the physics world unless a test gives its own).
  void SetStaticWorld(const kit::StaticWorld* world) { _world = world; }
  const kit::StaticWorld& StaticWorld() const;

 private:
  // Layer execution (state.cpp).
  void resetLayersAfterResurrection();
  void updateLayer(int index, bool& freezes);
  bool updateSpecificLayer(int layer, std::int32_t parentId);
  bool scopeStep(int layer, std::int32_t parentId, bool anyEnabled, bool& hadAny);
  bool evaluateTriggers(int layer, const ActionNode* parent, const std::vector<std::int32_t>& triggers);
  /// Index of the first event in CurrentEvents the trigger takes, or -1.
  int searchForEvent(const LayerState& layer, AIEvent kind, std::int32_t id) const;
  bool resultTrigger(int layer, const ActionNode* source, std::int32_t id, const AIResult& result);
  bool fire(int layer, const ActionNode* parent, const NodeTrigger* trigger);
  AIResult updateAction(const ActionNode& node, std::int32_t id, int layer, NodeState& nodeState);
  void enter(const ActionNode& node, std::int32_t id, int layer);
  void escape(const ActionNode& node, std::int32_t id, int layer);
  void escapeCurrent(int layer);

  // Perception (state_perception.cpp).
  bool isVisible(GameObject* object, float height);
  bool inSight(Vector3 point, float maxDistance);
  void friendScan();
  void closeEnemyCheck();
  void findVisibleTarget();
  void deathCheck();
  void updateTarget(float dt);
  bool nearCoverUnseen();

  // Events (state_events.cpp).
  void react(const EventDesc& desc);
  void setTarget(GameObject* object, const Vector3* position, float threshold);

  const Brain* _brain = nullptr;
  AIActor* _actor = nullptr;
  Animator* _animator = nullptr;
  const kit::StaticWorld* _world = nullptr;
  bool _isAlreadyMovingToANode = false;
  float _timeAlive = 0;
  float _frameDelta = 0;  ///< this frame's time, read once by Update
  bool _isDead = true;
  // Run-time contents of variables: one slot per variable of the brain (by the brain index's
  // dense numbers), and a map for any other id.
  struct ValueSlot {
    Value value;
    std::int32_t id = 0;  ///< the variable's id
    bool isSet = false;
  };
  // Layer states and value slots share one block, made when the brain is set up (so a character
  // costs its State and this block).
  void* _storage = nullptr;
  std::span<ValueSlot> _values;
  std::uint64_t _valuesGeneration = 0;  ///< the brain index the slots follow
  void makeStorage(size_t layerCount, bool keepLayers);
  void freeStorage(void* block, std::span<LayerState> layers, std::span<ValueSlot> values);
  std::map<std::int32_t, Value> _otherValues;
  // The "ai" trace: what moved the layer, told to Go by fire() and resultTrigger().
  const NodeTrigger* _movingTrigger = nullptr;
  AIResultType _movingResult = AIResultType::Nothing;
  bool _movingByResult = false;
  void traceMove(int layer, std::int32_t from, std::int32_t to);
  const Value& evaluateExpression(const ExpressionNode& expression, std::int32_t id);
  const Value& evaluateOther(std::int32_t id);
  ValueSlot* slotOf(std::int32_t id);
  const ValueSlot* slotOf(std::int32_t id) const;

  std::vector<Ref<GameObject>> _deathCheck, _spawnCheck, _checkRemove;
  float _deathCheckWait = 0;
  std::vector<Ref<GameObject>> _friends;       ///< objects whose AI controller the last scan found
  std::vector<Ref<GameObject>> _closeEnemies;  ///< objects of the close enemy actors
  int _friendCount = 0, _closeEnemyCount = 0;
  float _closeUpdateDelay = 0, _targetSearchDelay = 0, _visibilityDelay = 0;
  int _evaluationDepth = 0;
  // The target's actor, looked up once per frame and target.
  mutable AIActor* _targetActorCache = nullptr;
  mutable ObjectId _targetActorOf;
  mutable std::int64_t _targetActorFrame = -1;
  static NavMeshPath& SharedPath();
  static std::vector<Collider*>& CoverScratch();  ///< scratch of cover queries, shared
};

/// Speed numbers to the magnitudes given to the actor: Walk 0.5, Run 1, Sprint 2.
float MagnitudeOf(int speed);

}  // namespace redoubt::ai
