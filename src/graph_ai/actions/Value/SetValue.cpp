/*
 * Copies the dereferenced content of one value into a variable of the state and registers that
 * step as a node.
 */
#include "graph_ai/actions/Value/SetValue.h"

#include "graph_ai/state.h"

namespace redoubt::ai {

AIResult SetValue::Update(State& state, int, ActionState&) {
  // What is stored is the content at this moment, not a link to its source. An array may still
  // share its store with the source, which is why AddTo and RemoveFrom copy a shared store before
  // editing it.
  if (Variable.ID > 0) state.SetValue(Variable.ID, state.Dereference(Value));
  return AIResult::Finish();
}

namespace {
const NodeClassRegistration kSetValue = RegisterNodeClass<SetValue>("SetValue")
                                            .Folder("Value")
                                            .Description("The variable's run-time content becomes Value.")
                                            .Success("Done")
                                            .Immediate()
                                            .Field("Variable", &SetValue::Variable)
                                            .Field("Value", &SetValue::Value, FieldOptions().AcceptAny());
}  // namespace

}  // namespace redoubt::ai
