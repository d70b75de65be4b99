#pragma once
// SetValue: the variable's run-time content becomes Value, dereferenced. Immediate; done at once
// (a variable id of 0 or less changes nothing, and the action is still done).

#include "graph_ai/node_class.h"

namespace redoubt::ai {

struct SetValue : BaseAction {
  VariableReference Variable;
  ai::Value Value{0.0f};
  AIResult Update(State& state, int layer, ActionState& values) override;
};

}  // namespace redoubt::ai
