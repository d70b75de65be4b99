// The four comparisons and their declarations.

#include "graph_ai/expressions/Comparison/Comparison.h"

#include "graph_ai/expressions/operand_text.h"
#include "graph_ai/state.h"

namespace redoubt::ai {

namespace {
// One template implements the four comparisons, with the operator picked at compile time from the
// kind. Evaluation takes the first operand as a fixed left side and tests it against each later
// one, stopping at the first operand that fails or is not a Float. The member bodies live here and
// not in the header, so the explicit instantiations supply them to other users of the aliases, and
// the registrations publish each alias as a node.
template <ComparisonKind K>
bool Holds(float first, float later) {
  if constexpr (K == ComparisonKind::Greater) return first > later;
  if constexpr (K == ComparisonKind::GreaterEqual) return first >= later;
  if constexpr (K == ComparisonKind::Less) return first < later;
  // This last return serves LessEqual, so a kind added to the enum without its own branch above
  // would compare with <= too.
  return first <= later;
}
}  // namespace

template <ComparisonKind K>
const Value& Comparison<K>::Evaluate(int, State& state) {
  // Guards the access to Values[0] below.
  if (Values.empty()) return Value::False();
  const Value& head = state.Dereference(Values[0]);
  if (head.Type != ValueType::Float) return Value::False();
  // The number is copied out of the referenced value, because dereferencing a later operand may
  // write to the storage that head refers to.
  const float first = head.Float();
  for (size_t i = 1; i < Values.size(); ++i) {
    const Value& v = state.Dereference(Values[i]);
    // Later operands are not compared with one another: Greater holds for 5, 3, 4, because 5
    // exceeds both, and fails for 5, 3, 7 at the 7. Not-a-number on either side makes the
    // comparison false.
    if (v.Type != ValueType::Float || !Holds<K>(first, v.Float())) return Value::False();
  }
  return Value::True();
}

template <ComparisonKind K>
std::string Comparison<K>::GetText(const Brain& brain) const {
  if constexpr (K == ComparisonKind::Greater) return InfixText("Greater", " > ", Values, brain);
  if constexpr (K == ComparisonKind::Less) return InfixText("Less", " < ", Values, brain);
  if constexpr (K == ComparisonKind::LessEqual) return InfixText("LessEqual", " <= ", Values, brain);
  return BaseExpression::GetText(brain);  // GreaterEqual has no text rule of its own
}

// Each kind needs its line here, or code in another source file that uses its Evaluate or GetText
// may fail to link.
template struct Comparison<ComparisonKind::Greater>;
template struct Comparison<ComparisonKind::GreaterEqual>;
template struct Comparison<ComparisonKind::Less>;
template struct Comparison<ComparisonKind::LessEqual>;

namespace {
FieldOptions Operands() {
  return FieldOptions().Accept(ValueType::Float, true).MinimumCount(2).DefaultValueType(ValueType::Float);
}
const NodeClassRegistration kGreater =
    RegisterNodeClass<Greater>("Greater")
        .Folder("Comparison")
        .Description("True when the first operand is greater than every later one; all must be Float.")
        .Field("Values", &Greater::Values, Operands());
const NodeClassRegistration kGreaterEqual =
    RegisterNodeClass<GreaterEqual>("GreaterEqual")
        .Folder("Comparison")
        .Description("True when the first operand is at least every later one; all must be Float.")
        .Field("Values", &GreaterEqual::Values, Operands());
const NodeClassRegistration kLess =
    RegisterNodeClass<Less>("Less")
        .Folder("Comparison")
        .Description("True when the first operand is less than every later one; all must be Float.")
        .Field("Values", &Less::Values, Operands());
const NodeClassRegistration kLessEqual =
    RegisterNodeClass<LessEqual>("LessEqual")
        .Folder("Comparison")
        .Description("True when the first operand is at most every later one; all must be Float.")
        .Field("Values", &LessEqual::Values, Operands());
}  // namespace

}  // namespace redoubt::ai
