// The layer actions: restarting the layer or the enclosing super action, and freezing or
// unfreezing the layers above this one whatever the brain layer says.

#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"

namespace redoubt::ai::actions {
namespace {

struct RestartLayer : BaseAction {
  AIResult Update(State& state, int layer, ActionState&) override {
    // Back to the entry; the current node is not left (no Exit, no extension End).
    if (LayerState* l = state.GetLayerState(layer)) l->ReInit();
    return AIResult(AIResultType::Triggered);
  }
};

struct RestartNode : BaseAction {
  AIResult Update(State& state, int layer, ActionState&) override {
    const ActionNode* current = state.brain() ? state.brain()->GetAction(state.GetCurrentNode(layer)) : nullptr;
    const std::int32_t parent = current ? current->Parent : 0;
    if (parent > 0) {
      state.Go(layer, parent);  // the super action is entered again: its inner graph starts over
    } else if (LayerState* l = state.GetLayerState(layer)) {
      l->ReInit();
    }
    return AIResult(AIResultType::Triggered);
  }
};

template <bool Freeze>
struct SetFreeze : BaseAction {
  AIResult Update(State& state, int layer, ActionState&) override {
    if (LayerState* l = state.GetLayerState(layer)) {
      l->HasFreezeValue = true;
      l->IsFreezingAboveLayers = Freeze;
    }
    return AIResult::Finish();
  }
};
using FreezeAboveLayers = SetFreeze<true>;
using UnfreezeAboveLayers = SetFreeze<false>;

const NodeClassRegistration kRestartLayer =
    RegisterNodeClass<RestartLayer>("RestartLayer")
        .Folder("Layer")
        .Description("Sends the layer back to its entry without leaving the current node.")
        .Immediate();
const NodeClassRegistration kRestartNode =
    RegisterNodeClass<RestartNode>("RestartNode")
        .Folder("Layer")
        .Description("Enters the enclosing super action again, so its inner graph starts over; at the top level, restarts the layer.")
        .Immediate();
const NodeClassRegistration kFreezeAboveLayers =
    RegisterNodeClass<FreezeAboveLayers>("FreezeAboveLayers")
        .Folder("Layer")
        .Description("From now on this layer stops the layers of lower index from being updated.")
        .Success("Done")
        .Immediate();
const NodeClassRegistration kUnfreezeAboveLayers =
    RegisterNodeClass<UnfreezeAboveLayers>("UnfreezeAboveLayers")
        .Folder("Layer")
        .Description("From now on this layer no longer freezes the others, whatever the brain layer says.")
        .Success("Done")
        .Immediate();

}  // namespace
}  // namespace redoubt::ai::actions
