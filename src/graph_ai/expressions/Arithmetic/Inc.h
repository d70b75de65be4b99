#pragma once
// Inc and Dec: a Float one above (below) Value.

#include "graph_ai/node_class.h"

namespace redoubt::ai {

template <int Step>
struct Increment : BaseExpression {
  ai::Value Value{0.0f};
  const ai::Value& Evaluate(int id, State& state) override;
  std::string GetText(const Brain& brain) const override;
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

using Inc = Increment<1>;
using Dec = Increment<-1>;

}  // namespace redoubt::ai
