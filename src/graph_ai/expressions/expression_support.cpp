/*
 * Works out the result kind of an operand list by widening from Float, and writes numbers in that
 * kind: (1, 2, 3) stored as Vector2 becomes (1, 2, 0).
 */
#include "graph_ai/expressions/expression_support.h"

#include "graph_ai/brain.h"

namespace redoubt::ai::expressions {

ValueType WidenedReturnType(const std::vector<Value>& operands, const Brain& brain) {
  ValueType kind = ValueType::Float;
  for (const Value& v : operands) kind = Widen(kind, brain.GetValueType(v));
  return kind;
}

Value& NumberOf(Value& out, ValueType kind, Vector3 v) {
  // Kinds other than the two vectors end up as Float.
  if (kind == ValueType::Vector3) out.SetNumber(ValueType::Vector3, v);
  else if (kind == ValueType::Vector2) out.SetNumber(ValueType::Vector2, {v.x, v.y, 0});
  else out.SetNumber(ValueType::Float, {v.x, 0, 0});
  return out;
}

}  // namespace redoubt::ai::expressions
