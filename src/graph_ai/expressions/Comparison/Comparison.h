#pragma once
// The comparisons Greater, GreaterEqual, Less and LessEqual: the first operand against each later
// one. True when every operand is exactly of kind Float and every comparison holds (a single Float
// is true); an empty list, or any operand of another kind, is false, arrays included although
// the parameter accepts them.

#include <vector>

#include "graph_ai/node_class.h"

namespace redoubt::ai {

enum class ComparisonKind { Greater, GreaterEqual, Less, LessEqual };

template <ComparisonKind K>
struct Comparison : BaseExpression {
  std::vector<Value> Values{Value(0.0f), Value(0.0f)};
  const Value& Evaluate(int id, State& state) override;
  std::string GetText(const Brain& brain) const override;
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

using Greater = Comparison<ComparisonKind::Greater>;
using GreaterEqual = Comparison<ComparisonKind::GreaterEqual>;
using Less = Comparison<ComparisonKind::Less>;
using LessEqual = Comparison<ComparisonKind::LessEqual>;

}  // namespace redoubt::ai
