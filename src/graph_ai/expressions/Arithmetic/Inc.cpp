// Inc and Dec and their declarations.

#include "graph_ai/expressions/Arithmetic/Inc.h"

#include "graph_ai/state.h"

namespace redoubt::ai {

// Evaluates and prints the two single-step expressions from one template, where the sign of Step
// selects the printed name and its value is added to the operand.
template <int Step>
const Value& Increment<Step>::Evaluate(int id, State& state) {
  const float next = state.Dereference(Value).Float() + static_cast<float>(Step);
  // The type needs its ai:: prefix because the member named Value hides it here.
  ai::Value& out = state.ResultSlot(id);
  out.SetNumber(ValueType::Float, {next, 0, 0});
  return out;
}

template <int Step>
std::string Increment<Step>::GetText(const Brain& brain) const {
  return std::string(Step > 0 ? "Inc(" : "Dec(") + Value.GetText(&brain) + ")";
}

// The template bodies are visible only in this source file, so each step used elsewhere must be
// instantiated here or it won't link.
template struct Increment<1>;
template struct Increment<-1>;

namespace {
const NodeClassRegistration kInc = RegisterNodeClass<Inc>("Inc")
                                       .Folder("Arithmetic")
                                       .Description("Value plus one.")
                                       .Field("Value", &Inc::Value, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kDec = RegisterNodeClass<Dec>("Dec")
                                       .Folder("Arithmetic")
                                       .Description("Value minus one.")
                                       .Field("Value", &Dec::Value, FieldOptions().Accept(ValueType::Float));
}  // namespace

}  // namespace redoubt::ai
