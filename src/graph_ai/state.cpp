// The interpreter's frame and layer execution: set-up, death and resurrection, scopes, triggers,
// node changes and action updates.

#include "graph_ai/state.h"

#include <algorithm>
#include <new>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

namespace redoubt::ai {

namespace {
// Chained transitions in one scope update: one step with the any-triggers, then up to 99 more.
constexpr int kMaxChainedSteps = 99;
// Passes repeat while an any-trigger fires and events wait. An expression any-trigger that stays
// true while an unconsumed event waits would repeat forever; this bounds it.
constexpr int kMaxPasses = 16;
// Nested super actions deeper than this are a broken asset, not a graph.
constexpr int kMaxDepth = 64;

// Linear search by id, hit or miss. The pointer leads into the list's own storage, so don't hold
// it across an add or erase on the same list.
template <class List>
auto* FindIn(List& list, std::int32_t id) {
  for (auto& e : list)
    if (e.id == id) return &e.state;
  // The cast gives the null the same type as `&e.state`, const included for a const list. The
  // deduced return type needs both returns to agree.
  return static_cast<decltype(&list.begin()->state)>(nullptr);
}
// Overwriting in place keeps each id at most once and leaves the entry order alone; only a new id
// goes to the end.
template <class List, class S>
void SetIn(List& list, std::int32_t id, const S& value) {
  if (S* existing = FindIn(list, id)) {
    *existing = value;
    return;
  }
  list.push_back({id, value});
}
template <class List>
void RemoveIn(List& list, std::int32_t id) {
  // Stopping at the first match is enough, because SetIn never adds an id twice. An id that is not
  // listed changes nothing.
  for (std::uint32_t i = 0; i < list.size(); ++i)
    if (list[i].id == id) {
      list.erase(i);
      return;
    }
}
}  // namespace

// Every number other than 0 and 2 gives 1.0, so 3 or -1 moves at the same magnitude as 1.
float MagnitudeOf(int speed) { return speed == 0 ? 0.5f : speed == 2 ? 2.0f : 1.0f; }

// LayerState -------------------------------------------------------------------------------------

NodeState LayerState::GetActionState(std::int32_t id) const {
  const NodeState* s = FindIn(ActionStates, id);
  return s ? *s : NodeState{};
}
NodeState* LayerState::FindActionState(std::int32_t id) { return FindIn(ActionStates, id); }
void LayerState::SetState(std::int32_t id, const NodeState& value) { SetIn(ActionStates, id, value); }
void LayerState::RemoveActionState(std::int32_t id) { RemoveIn(ActionStates, id); }
ExtensionState LayerState::GetExtensionState(std::int32_t id) const {
  const ExtensionState* s = FindIn(ExtensionStates, id);
  return s ? *s : ExtensionState{};
}
void LayerState::SetState(std::int32_t id, const ExtensionState& value) { SetIn(ExtensionStates, id, value); }
void LayerState::RemoveExtensionState(std::int32_t id) { RemoveIn(ExtensionStates, id); }

// An event gets one update to be consumed. One raised during update 5 waits in FutureEvents,
// becomes current here, can be taken in update 6 and is dropped at the end of update 6.
void LayerState::EndUpdate() {
  _isUpdating = false;
  CurrentEvents.clear();
  // Swapping keeps both lists' room, so a steady stream of events allocates nothing.
  std::swap(CurrentEvents, FutureEvents);
  // Room for a few events from the layer's first frame on, so that its first events (a quiet
  // character's first hit, minutes into a fight) allocate nothing.
  if (FutureEvents.capacity() == 0) FutureEvents.reserve(4);
  if (CurrentEvents.capacity() == 0) CurrentEvents.reserve(4);
}

void LayerState::Add(const EventDesc& desc) {
  // Between updates an event goes straight to the list the next update searches. During one it
  // must not, since the triggers are searching and erasing from that list.
  auto& events = _isUpdating ? FutureEvents : CurrentEvents;
  // Room for a frame's worst burst at the first growth, not one step of doubling per new record:
  // a character's lists then stop growing early in its first fight.
  if (events.size() == events.capacity()) events.reserve(std::max<std::size_t>(4, events.capacity() * 2));
  events.push_back(desc);
}

// Set-up ----------------------------------------------------------------------------------------

State::State() = default;

State::~State() {
  AIAgents::Unregister(this);
  // The spans own nothing: their elements were built by placement new, so they have to be
  // destroyed by hand before the block is released.
  freeStorage(_storage, Layers, _values);
}

// Nodes are left while `_brain` still holds the previous pointer, because escapeCurrent looks them
// up there. Only afterwards is the new brain stored and the storage rebuilt to match it. On the
// first set-up Layers is empty, so nothing is left and all layers start fresh.
void State::Setup(const Brain* brain, AIActor* actor) {
  _actor = actor;
  _animator = actor ? actor->GetAnimator() : nullptr;
  bool keepLayers = true;
  if (brain) {
    // Has to come before the reads of the layer count and of Index() below.
    brain->Prepare();
    if (!Layers.empty() && Layers.size() != brain->Layers.size()) {
      if (_brain)
        for (int i = 0; i < static_cast<int>(Layers.size()); ++i) escapeCurrent(i);
      keepLayers = false;
    } else if (_brain) {
      // With the same layer count, a layer whose node the new brain does not list starts over
      // too: its node is left as with a different count (its Exit and its extensions' End run),
      // so that nothing an action began (aiming, crouching, a reservation) is left behind.
      for (size_t i = 0; i < Layers.size(); ++i) {
        const std::int32_t current = Layers[i].CurrentNode;
        if (current != 0 && !brain->Layers[i].ContainsAction(current)) escapeCurrent(static_cast<int>(i));
      }
    }
  }
  _brain = brain;
  if (!brain) return;
  // A changed generation forces new storage even with the same layer count, since the value slots
  // are addressed by the index's dense numbers and would otherwise belong to other variables.
  if (!keepLayers || Layers.size() != brain->Layers.size() || _valuesGeneration != brain->Index().generation)
    makeStorage(brain->Layers.size(), keepLayers);
  for (size_t i = 0; i < Layers.size(); ++i) {
    const std::int32_t current = Layers[i].CurrentNode;
    // Layers that stand at the entry are replaced too, which also drops their queued events and
    // any freeze value set on them.
    if (current == 0 || !brain->Layers[i].ContainsAction(current)) Layers[i] = LayerState{};
  }
}

GameObject* State::Object() const { return _actor ? _actor->ActorGameObject() : nullptr; }

LayerState* State::GetLayerState(int layer) {
  return layer >= 0 && layer < static_cast<int>(Layers.size()) ? &Layers[layer] : nullptr;
}

std::int32_t State::GetCurrentNode(int layer) const {
  return layer >= 0 && layer < static_cast<int>(Layers.size()) ? Layers[layer].CurrentNode : 0;
}

// Leaves the current node without entering another. CurrentNode is not cleared here; the callers
// replace the layer's record afterwards.
void State::escapeCurrent(int layer) {
  if (!_brain) return;
  const std::int32_t current = Layers[layer].CurrentNode;
  if (const ActionNode* node = current > 0 ? _brain->GetAction(current) : nullptr) {
    // While this is set, a Go called from the action's Exit only writes CurrentNode, so leaving a
    // node cannot start a second leave or an enter inside itself.
    _isAlreadyMovingToANode = true;
    escape(*node, current, layer);
    _isAlreadyMovingToANode = false;
  }
}

// Builds a new block with the layers first and the value slots behind them, moves the old contents
// over and frees the old block last, because it is the source until then.
void State::makeStorage(size_t layerCount, bool keepLayers) {
  const BrainIndex& ix = _brain->Index();
  const size_t valueCount = ix.variableIds.size();
  constexpr size_t align = std::max(alignof(LayerState), alignof(ValueSlot));
  // Rounds the end of the layers up to the slots' alignment. With 100 bytes of layers and an
  // alignment of 8, (100 + 7) / 8 * 8 puts the first slot at byte 104.
  const size_t valueOffset =
      (layerCount * sizeof(LayerState) + alignof(ValueSlot) - 1) / alignof(ValueSlot) * alignof(ValueSlot);
  const size_t total = valueOffset + valueCount * sizeof(ValueSlot);
  void* block = total ? ::operator new(total, std::align_val_t(align)) : nullptr;
  auto* layers = static_cast<LayerState*>(block);
  for (size_t i = 0; i < layerCount; ++i) {
    // `Layers` still means the old span here. Layers beyond the old count, or all of them when
    // keepLayers is false, start at their entry.
    if (keepLayers && i < Layers.size())
      new (layers + i) LayerState(std::move(Layers[i]));
    else
      new (layers + i) LayerState();
  }
  auto* values = reinterpret_cast<ValueSlot*>(static_cast<unsigned char*>(block) + valueOffset);
  for (size_t i = 0; i < valueCount; ++i) {
    new (values + i) ValueSlot();
    values[i].id = ix.variableIds[i];
  }
  void* oldBlock = _storage;
  const std::span<LayerState> oldLayers = Layers;
  const std::span<ValueSlot> oldValues = _values;
  // The members must point to the new block before the loops below, so that SetValue and slotOf
  // work on the new slots and not on the ones being emptied.
  _storage = block;
  Layers = {layers, layerCount};
  _values = {values, valueCount};
  _valuesGeneration = ix.generation;
  // Contents move to their variables' slots; the contents of ids that are no variable any more
  // are kept by id.
  for (ValueSlot& old : oldValues)
    if (old.isSet) SetValue(old.id, old.value);
  // Contents set by id while the slots did not follow the brain go to their variables' slots too.
  for (auto it = _otherValues.begin(); it != _otherValues.end();) {
    if (ValueSlot* slot = slotOf(it->first)) {
      slot->value = std::move(it->second);
      slot->isSet = true;
      it = _otherValues.erase(it);
    } else {
      ++it;
    }
  }
  freeStorage(oldBlock, oldLayers, oldValues);
}

// The delete must name the same alignment the block was allocated with. A state that was never set
// up passes a null block and empty spans, and nothing happens.
void State::freeStorage(void* block, std::span<LayerState> layers, std::span<ValueSlot> values) {
  for (LayerState& l : layers) l.~LayerState();
  for (ValueSlot& v : values) v.~ValueSlot();
  if (block) ::operator delete(block, std::align_val_t(std::max(alignof(LayerState), alignof(ValueSlot))));
}

// Target knowledge is cleared before the nodes are left, so the actions' Exit already runs without
// a target. Queued events survive the reset and can trigger the fresh layers.
void State::resetLayersAfterResurrection() {
  Target.reset();
  TargetPosition = {};
  IsTargetVisible = WasTargetLastSeenNearCover = false;
  TargetVisibleTime = TargetInvisibleTime = 0;
  WasInvestigationTriggered = WasSearchTriggered = WasTargetTooClose = false;
  TargetSenderThisFrame.reset();
  TargetSenderLastFrame.reset();
  TargetSendTimer = 0;
  for (int i = 0; i < static_cast<int>(Layers.size()); ++i) {
    escapeCurrent(i);
    LayerState fresh;
    // Taken after escapeCurrent, so events raised by an Exit are carried over as well. Current
    // events go before future ones, which keeps their order of arrival.
    fresh.CurrentEvents = Layers[i].CurrentEvents;
    fresh.CurrentEvents.insert(fresh.CurrentEvents.end(), Layers[i].FutureEvents.begin(), Layers[i].FutureEvents.end());
    Layers[i] = std::move(fresh);
  }
}

// The frame -------------------------------------------------------------------------------------

void State::Update() {
  if (!_brain) return;
  // A brain edited in code since the last frame is indexed again, and one whose layer count
  // changed gets its layer states again.
  _brain->Prepare();
  // Same brain and actor: this only brings layers and slots back in step with the edited brain,
  // and nodes that are still listed stay current.
  if (Layers.size() != _brain->Layers.size() || _valuesGeneration != _brain->Index().generation) Setup(_brain, _actor);
  const float dt = Time::deltaTime();
  // Kept for the whole frame, so holds and node durations in all layers advance by the same step.
  _frameDelta = dt;

  if (_actor) {
    if (!_actor->IsAlive()) {
      _isDead = true;
      // Returning here leaves the layers' queues unconsumed and their timers standing. Without
      // StopOnDeath the graph goes on running for a dead character, and only `_timeAlive` stands
      // still.
      if (_brain->StopOnDeath) {
        _timeAlive = 0;
        return;
      }
    } else if (_isDead) {
      // `_isDead` starts as true, so the first update of a living character passes through here as
      // well. Unless the brain continues on resurrection, a target set before that update is
      // cleared, while events fed before it are kept.
      if (!_brain->ContinueOnResurrection) resetLayersAfterResurrection();
      _isDead = false;
    }
  }

  // Spawns first seen out of sight are looked at again too, not only while a death is pending:
  // otherwise a spawn with no death around would never be reported.
  if (_deathCheckWait >= 0) _deathCheckWait -= dt;
  // The wait stops falling once it is below zero, so an entry added after a quiet spell is checked
  // on the next update. While entries remain, checks are at least 0.5 s apart.
  if ((!_deathCheck.empty() || !_spawnCheck.empty()) && _deathCheckWait <= 0) {
    deathCheck();
    _deathCheckWait = 0.5f;
  }

  if (!_actor || _actor->IsAlive()) _timeAlive += dt;

  _closeUpdateDelay -= dt;
  // The delay starts at 0, so the first update that gets this far scans at once and the random
  // period applies from then on.
  if (_closeUpdateDelay <= 0) {
    friendScan();
    _closeUpdateDelay = Random::Range(0.4f, 0.8f);
  }
  if (_targetSearchDelay >= 0) _targetSearchDelay -= dt;
  if (_visibilityDelay >= 0) {
    _visibilityDelay -= dt;
    if (_visibilityDelay <= 0) {
      UpdateTargetVisibility(IsTargetVisible);
      _visibilityDelay = Random::Range(0.1f, 0.2f);
    }
  }
  if (_brain->SetVeryCloseTargets) closeEnemyCheck();
  // Comes after the scans and before the layers, so triggers and actions see this frame's target
  // state.
  updateTarget(dt);

  // A freezing layer stops those with a lower index for this frame. If layer 2 of three freezes,
  // layers 1 and 0 run no triggers or actions, their holds and durations stand still and their
  // events stay queued.
  for (int i = static_cast<int>(Layers.size()) - 1; i >= 0; --i) {
    bool freezes = false;
    updateLayer(i, freezes);
    if (freezes) break;
  }

  // Shifted after the layers have run, so during a frame they can see both the previous frame's
  // sender and this one's.
  TargetSenderLastFrame = TargetSenderThisFrame;
  TargetSenderThisFrame.reset();
}

void State::updateLayer(int index, bool& freezes) {
  const float dt = _frameDelta;
  LayerState& layer = Layers[index];
  // The brain no longer has this node, so there is no action left to call Exit on; the layer
  // simply goes back to its entry.
  if (layer.CurrentNode != 0 && !_brain->GetAction(layer.CurrentNode)) {
    layer.IsEntry = true;
    layer.CurrentNode = 0;
  }
  // Covers every entered node, not just the current one. With Hold at 0.05 and frames of 0.02 it
  // reads 0.03, 0.01, then -0.01, and the action is updated again in that third frame.
  for (NodeEntry& entry : layer.ActionStates)
    if (NodeState& node = entry.state; node.IsHolding) {
      node.Hold -= dt;
      if (node.Hold <= 0) node.IsHolding = false;
    }
  // Runs ahead of the triggers so that their expressions read values saved this frame.
  EvaluateGlobalSaves(index);
  layer.BeginUpdate();
  updateSpecificLayer(index, 0);

  bool innerTransition = false;
  // Walks from the outermost scope inwards. For a node N in super action B, itself in A, the call
  // above handles A, then scope A handles B and scope B handles N.
  std::int32_t b = _brain->GetRootActionId(layer.CurrentNode);
  for (int depth = 0; b != 0 && depth < kMaxDepth; ++depth) {
    const ActionNode* super = _brain->GetAction(b);
    if (!super || !super->IsSuperAction()) break;
    // A move inside a scope ends the walk, as the deeper scopes belonged to the node that was just
    // left. The new node's inner scopes wait for the next update.
    if (updateSpecificLayer(index, b)) {
      innerTransition = true;
      break;
    }
    b = _brain->GetRootActionIdTill(Layers[index].CurrentNode, b);
  }
  Layers[index].EndUpdate();

  // After an inner transition `freezes` stays false, so the lower layers run this frame even if
  // this one normally freezes them.
  if (!innerTransition) {
    const LayerState& l = Layers[index];
    // A freeze value set at run time wins over the brain's setting. The brain's setting counts
    // only while a real node is current, not at the entry.
    freezes = l.HasFreezeValue ? l.IsFreezingAboveLayers
                               : _brain->Layers[index].IsFreezingLayersAbove && _brain->GetAction(l.CurrentNode);
  }
}

// Each pass is one step with the any-triggers, then steps without them for as long as the layer
// keeps moving. With two hits queued and an any-trigger for hits, the first pass consumes one and
// the second pass the other, in the same update.
bool State::updateSpecificLayer(int layer, std::int32_t parentId) {
  bool transition = false;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool hadAny = false;
    if (scopeStep(layer, parentId, true, hadAny)) {
      transition = true;
      bool ignored = false;
      for (int step = 0; step < kMaxChainedSteps; ++step)
        if (!scopeStep(layer, parentId, false, ignored)) break;
    }
    if (!hadAny || Layers[layer].CurrentEvents.empty()) break;
  }
  return transition;
}

// Runs the scope's triggers and then updates the node that stands directly in this scope. True
// means a node's own trigger or its result ended the step. An any-trigger is reported through
// `hadAny` instead, and the node it led to is still updated in this step.
bool State::scopeStep(int layer, std::int32_t parentId, bool anyEnabled, bool& hadAny) {
  const ActionNode* parent = parentId != 0 ? _brain->GetAction(parentId) : nullptr;
  const Layer& brainLayer = _brain->Layers[layer];
  const EntryNode& entry = parent ? parent->Entry : brainLayer.Entry;
  const TriggeredNode& any = parent ? parent->Any : brainLayer.Any;
  {
    const LayerState& l = Layers[layer];
    const bool hasEntry = parent && (parent->Entry.Init != 0 || !parent->Entry.Triggers.empty());
    // Standing on the super action itself means none of its children has been chosen yet. The
    // layer's outermost scope uses IsEntry for the same purpose. Worked out before any trigger
    // fires, since firing moves the layer.
    const bool needsEntry = (hasEntry && l.CurrentNode == parentId) || (!parent && l.CurrentNode <= 0 && l.IsEntry);
    if (anyEnabled && evaluateTriggers(layer, parent, any.Triggers)) {
      hadAny = true;
    } else if (needsEntry && !evaluateTriggers(layer, parent, entry.Triggers)) {
      // Entry triggers get the first chance and Init is the fallback. It is fired without a
      // parent, so an Init that targets an exit or failure moves nothing.
      fire(layer, nullptr, _brain->GetNodeTrigger(entry.Init));
    }
  }

  // CurrentNode is read again because the triggers above may have moved the layer.
  const std::int32_t nodeId = _brain->GetRootActionIdTill(Layers[layer].CurrentNode, parentId);
  const ActionNode* node = nodeId > 0 ? _brain->GetAction(nodeId) : nullptr;
  if (!node) return false;
  // The node's triggers come before its update, so a node left this way is not updated once more.
  if (evaluateTriggers(layer, parent, node->Triggers)) return true;

  node->EditorDebugValue = 1;
  NodeState state;
  AIResult result;
  const NodeState* stored = Layers[layer].FindActionState(nodeId);
  const bool wasEntered = stored != nullptr;
  if (stored) {
    state = *stored;
    state.Duration += _frameDelta;
    // A finished action is not updated again but reports Finish in each step, so its success
    // trigger is tried again until it leads somewhere. These repeats carry no result values.
    if (state.HasFinished) result.Type = AIResultType::Finish;
  }
  // The action works on a copy: it may move the layer itself (RestartNode and the like), and a
  // node left during its update keeps no state.
  if (!state.HasFinished) {
    result = updateAction(*node, nodeId, layer, state);
    if (result.Type == AIResultType::Finish) state.HasFinished = true;
    if (result.Type == AIResultType::Hold) {
      state.IsHolding = true;
      state.Hold = result.Time;
    }
  }
  // Three cases: the state is still stored and takes the copy; it was stored but is gone, so the
  // action moved the layer and the copy is dropped; or the node never had one and gets it now.
  if (NodeState* now = Layers[layer].FindActionState(nodeId))
    *now = state;
  else if (wasEntered)
    return result.Type == AIResultType::Triggered;
  else
    Layers[layer].SetState(nodeId, state);

  switch (result.Type) {
    case AIResultType::Failure:
      if (resultTrigger(layer, node, node->FailureTrigger, result)) return true;
      break;
    case AIResultType::TimeOut:
      if (resultTrigger(layer, node, node->TimeOutTrigger, result)) return true;
      break;
    case AIResultType::Triggered:
      return true;
    case AIResultType::Success:
    // Both fire the success trigger, but only Finish has set HasFinished above. After a plain
    // Success that moved nowhere the action keeps being updated.
    case AIResultType::Finish:
      if (resultTrigger(layer, node, node->SuccessTrigger, result)) return true;
      if (result.CanHold) {
        state.IsHolding = true;
        // Cleared so that the action resumes when the hold runs out. The state was already written
        // back above, so it has to be stored a second time.
        state.HasFinished = false;
        state.Hold = result.Time;
        Layers[layer].SetState(nodeId, state);
      }
      break;
    default:
      break;
  }

  // Checked last, so a result that moves the layer in the same step wins over the time limit.
  if (node->HasLimitedTime && state.Duration >= Dereference(node->TimeLimit).Float())
    if (resultTrigger(layer, node, node->TimeOutTrigger, result)) return true;
  return false;
}

AIResult State::updateAction(const ActionNode& node, std::int32_t id, int layer, NodeState& nodeState) {
  AIResult result;
  if (BaseAction* action = node.Action(); action && !nodeState.IsHolding)
    result = action->Update(*this, layer, nodeState.Values);
  // Extensions run after the action, holding or not, while the node is still entered.
  if (node.Extensions.empty() || !Layers[layer].FindActionState(id)) return result;
  for (std::int32_t extId : node.Extensions) {
    const ExtensionNode* ext = _brain->GetExtension(extId);
    if (!ext || !ext->Extension()) continue;
    ExtensionState es = Layers[layer].GetExtensionState(extId);
    ext->Extension()->Update(*this, layer, es);
    // If the extension moved the layer, escape has already removed its state; storing the copy now
    // would bring back an entry for a node that was left.
    if (!Layers[layer].FindActionState(id)) break;
    Layers[layer].SetState(extId, es);
  }
  return result;
}

// List order is priority: the first trigger that matches fires and the rest are not looked at. The
// return value says that one matched, even when fire() then found nowhere to go.
bool State::evaluateTriggers(int layer, const ActionNode* parent, const std::vector<std::int32_t>& triggers) {
  for (std::int32_t id : triggers) {
    const NodeTrigger* t = _brain->GetNodeTrigger(id);
    // Skipped before the search, so a trigger without a target never uses up an event.
    if (!t || t->Target == 0) continue;
    switch (t->Type) {
      case NodeTriggerType::Event:
      case NodeTriggerType::Custom: {
        const bool custom = t->Type == NodeTriggerType::Custom;
        // Id 0 means "any id" to searchForEvent, so an unset custom trigger would otherwise take
        // whichever custom event came first.
        if (custom && t->ID == 0) break;
        const int found = searchForEvent(Layers[layer], custom ? AIEvent::Trigger : t->Event, custom ? t->ID : 0);
        if (found < 0) break;
        // The event is consumed: its payload goes to the trigger's parameters, then it leaves the list.
        auto& events = Layers[layer].CurrentEvents;
        const int n = std::min<int>(4, static_cast<int>(t->Values.size()));
        for (int j = 0; j < n; ++j) SetValue(t->Values[j], events[static_cast<size_t>(found)].Payload(j));
        events.erase(events.begin() + found);
        fire(layer, parent, t);
        return true;
      }
      case NodeTriggerType::Expression:
        // With ExpressionValue false the trigger fires while the expression is false.
        if (Dereference(t->Expression).Bool() == t->ExpressionValue) {
          fire(layer, parent, t);
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

int State::searchForEvent(const LayerState& layer, AIEvent kind, std::int32_t id) const {
  const ai::Trigger* custom = id != 0 ? _brain->GetTrigger(id) : nullptr;
  const auto& events = layer.CurrentEvents;
  for (size_t i = 0; i < events.size(); ++i) {
    const EventDesc& e = events[i];
    if (e.Type != kind) continue;
    // An event that carries an id must match it. One with id 0 is matched by name instead: asking
    // for id 7 also takes an event with id 0 whose name equals that of trigger 7.
    if (id != 0 && e.ID != id && !(e.ID == 0 && custom && e.Name == custom->Name)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

bool State::resultTrigger(int layer, const ActionNode* source, std::int32_t id, const AIResult& result) {
  const NodeTrigger* trigger = _brain->GetNodeTrigger(id);
  if (!trigger) return false;
  const int n = std::min<int>(result.ValueCount, static_cast<int>(trigger->Values.size()));
  // References are resolved now, before the move, while the values still belong to the node that
  // produced them.
  for (int i = 0; i < n; ++i) SetValue(trigger->Values[i], Dereference(result.ValueAt(i)));
  if (!source) return false;
  // These two only label the trace record written by Go and are valid just for the duration of
  // this fire().
  _movingResult = result.Type;
  _movingByResult = true;
  // The trigger belongs to the scope around the source, so an exit from here ends the source's
  // parent and not the source.
  const bool moved = fire(layer, _brain->GetAction(source->Parent), trigger);
  _movingByResult = false;
  return moved;
}

bool State::Trigger(int layer, std::int32_t id) { return _brain ? Trigger(layer, _brain->GetNodeTrigger(id)) : false; }

bool State::Trigger(int layer, const NodeTrigger* trigger) {
  if (!_brain || !GetLayerState(layer)) return false;
  const ActionNode* current = _brain->GetAction(Layers[layer].CurrentNode);
  return fire(layer, current ? _brain->GetAction(current->Parent) : nullptr, trigger);
}

// Follows a trigger to a real node, climbing one super action each time the target is an exit or a
// failure. If N's trigger exits B and B's success trigger exits A, A's success trigger decides
// where to go. Saves of each trigger on the way run, even if the climb ends without a move.
bool State::fire(int layer, const ActionNode* parent, const NodeTrigger* trigger) {
  for (int depth = 0; trigger && depth < kMaxDepth; ++depth) {
    trigger->EditorDebugValue = 1;
    for (std::int32_t save : trigger->Saves) EvaluateSave(save);
    if (trigger->Target > 0) {
      // Put back afterwards because Go runs Exit and Enter, and these may fire triggers of their
      // own.
      const NodeTrigger* outer = _movingTrigger;
      _movingTrigger = trigger;
      Go(layer, trigger->Target);
      _movingTrigger = outer;
      return true;
    }
    if (trigger->Target != ExitID && trigger->Target != FailID) return false;
    if (!parent) return false;
    const NodeTrigger* next =
        _brain->GetNodeTrigger(trigger->Target == ExitID ? parent->SuccessTrigger : parent->FailureTrigger);
    // A parent with nothing attached for this outcome ends the climb, and the layer stays where it
    // is.
    if (!next || next->Target == 0) return false;
    next->EditorDebugValue = 1;
    // Exits and failures propagate level by level: the parent's own trigger belongs to the scope
    // around the parent.
    trigger = next;
    parent = _brain->GetAction(parent->Parent);
  }
  return false;
}

void State::Go(int layer, std::int32_t id) {
  if (!_brain || !GetLayerState(layer)) return;
  // A node is being left further up the call stack. Only the destination changes here; the outer
  // Go reads it once the leaving is done.
  if (_isAlreadyMovingToANode) {
    Layers[layer].CurrentNode = id;
    return;
  }
  // Runs while the old node is still current, so the saves see the state before the move.
  EvaluateGlobalSaves(layer);
  const std::int32_t old = Layers[layer].CurrentNode;
  if (Trace::IsListening()) traceMove(layer, old, id);
  Layers[layer].CurrentNode = id;
  // Going to a real node clears the entry flag; going to 0 does not set it again.
  Layers[layer].IsEntry = Layers[layer].IsEntry && id == 0;
  const ActionNode* target = _brain->GetAction(id);
  // Moving into a child keeps its super action entered, with its state and extensions running. Any
  // other move leaves the old node, also when `id` is the old node, which restarts it with a fresh
  // state.
  if (old > 0 && !(target && target->Parent == old))
    if (const ActionNode* oldNode = _brain->GetAction(old)) {
      _isAlreadyMovingToANode = true;
      escape(*oldNode, old, layer);
      _isAlreadyMovingToANode = false;
    }
  // Exit may have redirected the move, so only the final destination is entered. For id 0 there is
  // no action and nothing is entered.
  const std::int32_t now = Layers[layer].CurrentNode;
  if (const ActionNode* node = _brain->GetAction(now)) enter(*node, now, layer);
}

void State::traceMove(int layer, std::int32_t from, std::int32_t to) {
  // Only while a trace listens: the strings of the record are built here and nowhere else.
  auto label = [&](std::int32_t id) -> std::string {
    if (id == 0) return "entry";
    const ActionNode* a = _brain->GetAction(id);
    return (a ? a->Name : std::string("?")) + "#" + std::to_string(id);
  };
  GameObject* self = Object();
  VariantRecord record{{"character", self ? self->name() : std::string()},
                       {"layer", _brain->Layers[static_cast<size_t>(layer)].Name},
                       {"from", label(from)},
                       {"to", label(to)},
                       {"trigger", _movingTrigger ? _movingTrigger->Name : std::string()}};
  if (_movingByResult) record.emplace_back("result", AIResultTypeName(_movingResult));
  Trace::Write("ai", std::move(record));
}

void State::enter(const ActionNode& node, std::int32_t id, int layer) {
  NodeState state;
  if (BaseAction* action = node.Action()) action->Enter(*this, layer, state.Values);
  // Stored before the extensions begin, so they already find the node among the entered ones.
  Layers[layer].SetState(id, state);
  for (std::int32_t extId : node.Extensions) {
    const ExtensionNode* ext = _brain->GetExtension(extId);
    if (!ext || !ext->Extension()) continue;
    ExtensionState es;
    ext->Extension()->Begin(*this, layer, es);
    Layers[layer].SetState(extId, es);
  }
}

// The reverse of enter: the action's Exit, then each extension's End, and the node's own state is
// removed last, so it can still be looked up from End.
void State::escape(const ActionNode& node, std::int32_t id, int layer) {
  // The node is being left (Go is closed meanwhile), so its stored state cannot move under the
  // action: Exit works on it in place.
  if (BaseAction* action = node.Action()) {
    if (NodeState* stored = Layers[layer].FindActionState(id)) {
      action->Exit(*this, layer, stored->Values);
    } else {
      // Exit needs a state to work on even when the node has none stored, so it gets an empty one
      // that is thrown away.
      ActionState none;
      action->Exit(*this, layer, none);
    }
  }
  for (std::int32_t extId : node.Extensions) {
    const ExtensionNode* ext = _brain->GetExtension(extId);
    if (!ext || !ext->Extension()) continue;
    ExtensionState es = Layers[layer].GetExtensionState(extId);
    ext->Extension()->End(*this, layer, es);
    Layers[layer].RemoveExtensionState(extId);
  }
  Layers[layer].RemoveActionState(id);
}

void State::EvaluateSave(std::int32_t id) {
  // Evaluated for its effect, the result being ignored. An id that is no expression of the brain
  // does nothing.
  if (_brain && _brain->GetExpression(id)) Evaluate(id);
}

void State::EvaluateGlobalSaves(int layer) {
  if (!_brain) return;
  const Layer* l = _brain->GetLayer(layer);
  if (!l) return;
  for (std::int32_t id : l->GlobalSaves) EvaluateSave(id);
}

}  // namespace redoubt::ai
