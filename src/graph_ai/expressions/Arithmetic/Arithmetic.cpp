// Add, Subtract, Multiply and Divide over an operand list of arithmetic kinds. The result kind
// starts at Float and widens with the operands (Vector2, then Vector3; never narrower); a Float
// operand acts on all three components of the accumulator, a Vector2 on x and y, other kinds are
// skipped. Divide keeps its first operand's kind and payload and divides its components.

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/expressions/operand_text.h"

namespace redoubt::ai::expressions {
namespace {

enum class Operation { Add, Subtract, Multiply };

// The operand as the accumulator sees it: which components it acts on and their numbers.
bool Spread(const Value& v, Vector3& amount, bool& onZ) {
  switch (v.Type) {
    case ValueType::Float:
      amount = {v.Vector.x, v.Vector.x, v.Vector.x};
      onZ = true;
      return true;
    case ValueType::Vector2:
      amount = {v.Vector.x, v.Vector.y, 0};
      onZ = false;
      return true;
    case ValueType::Vector3:
      amount = v.Vector;
      onZ = true;
      return true;
    default:
      return false;
  }
}

template <Operation Op>
struct ArithmeticList : BaseExpression {
  std::vector<Value> Values{Value(0.0f), Value(0.0f)};

  const Value& Evaluate(int id, State& state) override {
    Value& out = state.ResultSlot(id);
    if (Values.empty()) return NumberOf(out, ValueType::Float, {});
    ValueType kind = ValueType::Float;
    Vector3 acc = Op == Operation::Multiply ? Vector3(1, 1, 1) : Vector3();
    for (size_t i = 0; i < Values.size(); ++i) {
      const Value& v = state.Dereference(Values[i]);
      kind = Widen(kind, v.Type);
      if (Op == Operation::Subtract && i == 0) {
        // The first operand is taken as it stands: a Float is not spread to y and z.
        if (v.Type == ValueType::Float) acc = {v.Vector.x, 0, 0};
        if (v.Type == ValueType::Vector2) acc = {v.Vector.x, v.Vector.y, 0};
        if (v.Type == ValueType::Vector3) acc = v.Vector;
        continue;
      }
      Vector3 amount;
      bool onZ = false;
      if (!Spread(v, amount, onZ)) continue;
      if constexpr (Op == Operation::Multiply) {
        acc.x *= amount.x, acc.y *= amount.y;
        if (onZ) acc.z *= amount.z;
      } else if constexpr (Op == Operation::Add) {
        acc += amount;
      } else {
        acc -= amount;
      }
    }
    return NumberOf(out, kind, acc);
  }
  std::string GetText(const Brain& brain) const override {
    if constexpr (Op == Operation::Add) return InfixText("Add", " + ", Values, brain);
    if constexpr (Op == Operation::Subtract) return InfixText("Subract", " - ", Values, brain);
    return InfixText("Multiply", " * ", Values, brain);
  }
  ValueType GetReturnType(const Brain& brain) const override { return WidenedReturnType(Values, brain); }
};

struct Divide : BaseExpression {
  std::vector<Value> Values{Value(0.0f), Value(1.0f)};

  const Value& Evaluate(int id, State& state) override {
    Value& out = state.ResultSlot(id);
    if (Values.empty()) return NumberOf(out, ValueType::Float, {});
    out = state.Dereference(Values[0]);
    Vector3 v = out.Vector;
    for (size_t i = 1; i < Values.size(); ++i) {
      const float by = state.Dereference(Values[i]).Float();
      v = {v.x / by, v.y / by, v.z / by};
    }
    out.Vector = v;
    out.ID = 0;
    return out;
  }
  std::string GetText(const Brain& brain) const override { return InfixText("Divide", " / ", Values, brain); }
  ValueType GetReturnType(const Brain& brain) const override { return WidenedReturnType(Values, brain); }
};

using Add = ArithmeticList<Operation::Add>;
using Subtract = ArithmeticList<Operation::Subtract>;
using Multiply = ArithmeticList<Operation::Multiply>;

FieldOptions Operands() { return FieldOptions().AcceptArithmetic().MinimumCount(2).DefaultValueType(ValueType::Float); }

const NodeClassRegistration kAdd = RegisterNodeClass<Add>("Add")
                                       .Folder("Arithmetic")
                                       .Description("The sum of the operands, of the widest kind among them.")
                                       .Field("Values", &Add::Values, Operands());
const NodeClassRegistration kSubtract =
    RegisterNodeClass<Subtract>("Subtract")
        .Folder("Arithmetic")
        .Description("The first operand minus each later one, of the widest kind among them.")
        .Field("Values", &Subtract::Values, Operands());
const NodeClassRegistration kMultiply =
    RegisterNodeClass<Multiply>("Multiply")
        .Folder("Arithmetic")
        .Description("The product of the operands, of the widest kind among them.")
        .Field("Values", &Multiply::Values, Operands());
const NodeClassRegistration kDivide =
    RegisterNodeClass<Divide>("Divide")
        .Folder("Arithmetic")
        .Description("The first operand, of its own kind, with its components divided by each later number.")
        .Field("Values", &Divide::Values, Operands());

}  // namespace
}  // namespace redoubt::ai::expressions
