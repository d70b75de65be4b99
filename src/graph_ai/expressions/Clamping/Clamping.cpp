// Clamp, Max, Min and WrapOver: numbers held within bounds.

#include <cmath>

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/expressions/operand_text.h"

namespace redoubt::ai::expressions {
namespace {

// These nodes reduce float operands to a single number, write it into the result slot kept under
// the node's id and return that slot. Operands are copied into local floats first, so the slot is
// written only after the last read. The largest and smallest operand share one template, whose
// flag picks the direction of the comparison and the displayed name, and the registrations expose
// the two aliases as separate nodes.
struct Clamp : BaseExpression {
  ai::Value Value{0.0f};
  ai::Value Min{0.0f};
  ai::Value Max{1.0f};

  // With bounds 0 and 1, an input of 1.5 gives 1, -2 gives 0 and 0.25 stays as it is. With crossed
  // bounds, Min 5 and Max 1, an input of 3 fails the first test and gives 5, while 7 passes it and
  // then gives 1.
  const ai::Value& Evaluate(int id, State& state) override {
    const float v = state.Dereference(Value).Float();
    const float lo = state.Dereference(Min).Float();
    const float hi = state.Dereference(Max).Float();
    // The lower bound is tested first (so Min wins over a smaller Max), and not-a-number gives Min.
    const float r = !(v > lo) ? lo : v >= hi ? hi : v;
    return NumberOf(state.ResultSlot(id), ValueType::Float, {r, 0, 0});
  }
  std::string GetText(const Brain& brain) const override { return "Clamp( " + Value.GetText(&brain) + ")"; }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

template <bool Largest>
struct Extreme : BaseExpression {
  std::vector<ai::Value> Values{ai::Value(0.0f), ai::Value(0.0f)};

  const ai::Value& Evaluate(int id, State& state) override {
    // This zero is the result for an empty list only. The first operand replaces it whatever its
    // sign, so the largest of -3 and -1 is -1 and not 0.
    float best = 0;
    for (size_t i = 0; i < Values.size(); ++i) {
      // Comparisons with not-a-number are false, so such a value is skipped in a later place but
      // stays the result when it comes first.
      const float v = state.Dereference(Values[i]).Float();
      // Strict comparison: the earlier operand wins a tie.
      if (i == 0 || (Largest ? v > best : v < best)) best = v;
    }
    return NumberOf(state.ResultSlot(id), ValueType::Float, {best, 0, 0});
  }
  std::string GetText(const Brain& brain) const override {
    const char* name = Largest ? "Max" : "Min";
    if (Values.size() == 2)  // two operands read as a call
      return std::string(name) + "(" + Values[0].GetText(&brain) + ", " + Values[1].GetText(&brain) + ")";
    return InfixText(name, "", Values, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

// Resets an index-like number to 0 at its limit. Count may be a number or an array, and which of
// the two it is gets decided at run time from the dereferenced value.
struct WrapOver : BaseExpression {
  ai::Value Value{0.0f};
  ai::Value Count{1.0f};

  const ai::Value& Evaluate(int id, State& state) override {
    // The number is copied out before Count is dereferenced, so evaluating Count cannot change it.
    const float v = state.Dereference(Value).Float();
    const ai::Value& count = state.Dereference(Count);
    // An array counts its meaningful elements, not its store.
    const float c = count.Type == ValueType::Array ? static_cast<float>(MeaningfulCount(count)) : count.Float();
    // This is a reset and not a remainder: with a count of 3, 2 stays 2, but 3 and 5 both give 0.
    // Negative input below the count passes through, so -1 stays -1. An empty array counts as 0,
    // which turns zero and every positive input into 0.
    return NumberOf(state.ResultSlot(id), ValueType::Float, {c <= v ? 0.0f : v, 0, 0});
  }
  std::string GetText(const Brain& brain) const override { return "WrapOver( " + Count.GetText(&brain) + ")"; }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

using Max = Extreme<true>;
using Min = Extreme<false>;

// Shared by both extremes. The declaration asks for two operands, although Evaluate also copes
// with one or none.
FieldOptions Numbers() { return FieldOptions().Accept(ValueType::Float).MinimumCount(2).DefaultValueType(ValueType::Float); }

const NodeClassRegistration kClamp = RegisterNodeClass<Clamp>("Clamp")
                                         .Folder("Clamping")
                                         .Description("Value held within [Min, Max]; Min when it is not a number.")
                                         .Field("Value", &Clamp::Value, Kind(ValueType::Float))
                                         .Field("Min", &Clamp::Min, Kind(ValueType::Float))
                                         .Field("Max", &Clamp::Max, Kind(ValueType::Float));
const NodeClassRegistration kMax = RegisterNodeClass<Max>("Max")
                                       .Folder("Clamping")
                                       .Description("The largest operand (the earlier one on ties); 0 without operands.")
                                       .Field("Values", &Max::Values, Numbers());
const NodeClassRegistration kMin = RegisterNodeClass<Min>("Min")
                                       .Folder("Clamping")
                                       .Description("The smallest operand (the earlier one on ties); 0 without operands.")
                                       .Field("Values", &Min::Values, Numbers());
const NodeClassRegistration kWrapOver =
    RegisterNodeClass<WrapOver>("WrapOver")
        .Folder("Clamping")
        .Description("Value, or 0 once it reaches Count (a number, or an array's number of elements).")
        .Field("Value", &WrapOver::Value, Kind(ValueType::Float))
        .Field("Count", &WrapOver::Count, FieldOptions().Accept(ValueType::Float).Accept(ValueType::Array));

}  // namespace
}  // namespace redoubt::ai::expressions
