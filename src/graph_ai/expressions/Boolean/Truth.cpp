// And, Or, Xor over the truth readings of an operand list, evaluated in order and stopping once
// the result is decided; Not of one value.

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/expressions/operand_text.h"

namespace redoubt::ai::expressions {
namespace {

// Combines truth values into one boolean. A single template covers the three list forms: its
// Connective parameter selects at compile time when the loop may stop early, what a completed loop
// means and how the text reads. Operands are dereferenced from left to right, and those after the
// deciding one are not evaluated at all, so their order affects which expressions run.
enum class Connective { And, Or, Xor };

template <Connective C>
struct TruthList : BaseExpression {
  std::vector<Value> Values{Value(false), Value(false)};

  const Value& Evaluate(int, State& state) override {
    // Only Xor counts; the other two decide on a single operand.
    int trueCount = 0;
    for (const Value& operand : Values) {
      const bool b = state.Dereference(operand).Bool();
      if constexpr (C == Connective::And) {
        if (!b) return Value::False();
      } else if constexpr (C == Connective::Or) {
        if (b) return Value::True();
      } else {
        // The second true settles it, so true, true, false returns without reading the third. This
        // means exactly one and not an odd number: three true operands give false.
        if (b && ++trueCount == 2) return Value::False();
      }
    }
    // Getting here means no operand was false. An empty list would pass that test too, so it is
    // turned into false explicitly.
    if constexpr (C == Connective::And) return Value::Of(!Values.empty());
    if constexpr (C == Connective::Or) return Value::False();
    // The count is 0 or 1 at this point, as the loop returns when it reaches 2.
    return Value::Of(trueCount == 1);
  }
  std::string GetText(const Brain& brain) const override {
    if constexpr (C == Connective::And) return InfixText("And", " and ", Values, brain);
    if constexpr (C == Connective::Or) return InfixText("Or", " or ", Values, brain);
    return InfixText("Xor", " xor ", Values, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

struct Not : BaseExpression {
  ai::Value Value{false};
  const ai::Value& Evaluate(int, State& state) override { return ai::Value::Of(!state.Dereference(Value).Bool()); }
  std::string GetText(const Brain& brain) const override { return "Not " + Value.GetText(&brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

using And = TruthList<Connective::And>;
using Or = TruthList<Connective::Or>;
using Xor = TruthList<Connective::Xor>;

// The flag says whether arrays may be operands: Or and Xor allow them, And does not. Evaluate
// takes one truth reading per operand and does not walk an array's elements.
FieldOptions Operands(bool arrays) {
  return FieldOptions().Accept(ValueType::Boolean, arrays).MinimumCount(2).DefaultValueType(ValueType::Boolean);
}

const NodeClassRegistration kAnd = RegisterNodeClass<And>("And")
                                       .Folder("Boolean")
                                       .Description("True when there are operands and every one is true.")
                                       .Field("Values", &And::Values, Operands(false));
const NodeClassRegistration kOr = RegisterNodeClass<Or>("Or")
                                      .Folder("Boolean")
                                      .Description("True when some operand is true.")
                                      .Field("Values", &Or::Values, Operands(true));
const NodeClassRegistration kXor = RegisterNodeClass<Xor>("Xor")
                                       .Folder("Boolean")
                                       .Description("True when exactly one operand is true.")
                                       .Field("Values", &Xor::Values, Operands(true));
const NodeClassRegistration kNot = RegisterNodeClass<Not>("Not")
                                       .Folder("Boolean")
                                       .Description("The opposite of the value's truth reading.")
                                       .Field("Value", &Not::Value, Kind(ValueType::Boolean));

}  // namespace
}  // namespace redoubt::ai::expressions
