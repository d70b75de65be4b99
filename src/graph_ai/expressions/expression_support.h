#pragma once
// What the expressions share: the arithmetic kinds and their widening, the walk over operands that
// may be arrays, the call-form texts and the accepted kinds of their operands.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "graph_ai/value.h"

namespace redoubt::ai::expressions {

/// The arithmetic result kind after an operand of kind `operand`: Float widens to Vector2 for a
/// Vector2 and to Vector3 for a Vector3; it never narrows, and other kinds leave it.
inline ValueType Widen(ValueType kind, ValueType operand) {
  if (operand == ValueType::Vector3) return ValueType::Vector3;
  if (operand == ValueType::Vector2 && kind == ValueType::Float) return ValueType::Vector2;
  return kind;
}
/// The widened kind of an operand list before evaluation (`Brain::GetValueType` of each operand):
/// Float for an empty list.
ValueType WidenedReturnType(const std::vector<Value>& operands, const Brain& brain);
/// A numeric constant of `kind` built from an accumulator: Float (x), Vector2 (x, y) or Vector3.
Value& NumberOf(Value& out, ValueType kind, Vector3 v);

/// "Name(" + text + ")".
inline std::string CallText(std::string_view name, const Value& operand, const Brain& brain) {
  return std::string(name) + "(" + operand.GetText(&brain) + ")";
}
/// "Name(" a ", " b ")".
inline std::string CallText(std::string_view name, const Value& a, const Value& b, const Brain& brain) {
  return std::string(name) + "(" + a.GetText(&brain) + ", " + b.GetText(&brain) + ")";
}

/// Visits every operand, dereferenced; an `Array` is walked over its first count elements by the
/// same rule (each element dereferenced). Depth-limited so that an array holding itself ends.
/// `visit(const Value&)` returns false to stop the walk; the walk then returns false.
template <class Visit>
bool WalkFlattened(State& state, const Value& operand, Visit&& visit, int depth = 0) {
  const Value& v = state.Dereference(operand);
  if (v.Type == ValueType::Array) {
    if (!v.Array || depth > 8) return true;
    // Hold the store: an element's evaluation may replace the value we read it from.
    const ValueArray store = v.Array;
    const int count = std::min(v.Count(), static_cast<int>(store->size()));
    for (int i = 0; i < count; ++i)
      if (!WalkFlattened(state, (*store)[i], visit, depth + 1)) return false;
    return true;
  }
  return visit(v);
}

/// Accepted kinds.
inline FieldOptions Kind(ValueType type) { return FieldOptions().Accept(type); }
inline FieldOptions KindOrArrays(ValueType type) { return FieldOptions().Accept(type, true); }
/// A position: a point or a scene object (read with `State::GetPosition`).
inline FieldOptions PositionLike() { return FieldOptions().Accept(ValueType::Vector3).Accept(ValueType::Object); }
inline Value Zero() { return Value(Vector3{}); }
inline Value NoObject() { return Value(static_cast<GameObject*>(nullptr)); }

/// The elements of an array value that are meaningful: the first count of its store (never past
/// the store's end).
inline int MeaningfulCount(const Value& array) {
  if (!array.Array) return 0;
  const int count = array.Count();
  return count < 0 ? 0 : std::min(count, static_cast<int>(array.Array->size()));
}

}  // namespace redoubt::ai::expressions
