// Equal and NotEqual: the first operand against each later one by the graph equality (the first
// operand on the left, so a reference on the left is equal to anything with its id).

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/expressions/operand_text.h"

namespace redoubt::ai::expressions {
namespace {

template <bool WantEqual>
struct Equality : BaseExpression {
  std::vector<Value> Values{Value(0.0f), Value(0.0f)};

  const Value& Evaluate(int, State& state) override {
    if (Values.empty()) return Value::Of(!WantEqual);
    // Copy the first: reading a later operand may compute the same value again.
    const Value first = state.Dereference(Values[0]);
    for (size_t i = 1; i < Values.size(); ++i) {
      const bool equal = first.IsEqual(state.Dereference(Values[i]));
      if (equal != WantEqual) return Value::False();
    }
    return Value::True();
  }
  std::string GetText(const Brain& brain) const override {
    return WantEqual ? InfixText("Equal", " = ", Values, brain) : InfixText("NotEqual", " != ", Values, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

using Equal = Equality<true>;
using NotEqual = Equality<false>;

FieldOptions Operands() { return FieldOptions().AcceptAny().MinimumCount(2).DefaultValueType(ValueType::Float); }

const NodeClassRegistration kEqual = RegisterNodeClass<Equal>("Equal")
                                         .Folder("Comparison")
                                         .Description("True when there are operands and every later one equals the first.")
                                         .Field("Values", &Equal::Values, Operands());
const NodeClassRegistration kNotEqual = RegisterNodeClass<NotEqual>("NotEqual")
                                            .Folder("Comparison")
                                            .Description("True when no later operand equals the first.")
                                            .Field("Values", &NotEqual::Values, Operands());

}  // namespace
}  // namespace redoubt::ai::expressions
