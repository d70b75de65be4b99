// The array expressions: averages, membership, counting and indexing. They consider the first
// count elements of an array (its meaningful part), never stale elements past the count that a
// reused store may still hold.

#include <cmath>
#include <limits>

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/expressions/operand_text.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace redoubt::ai::expressions {
namespace {

// x truncated toward zero, saturating; not-a-number reads 0.
int Truncate(float x) {
  // Not-a-number is the only value unequal to itself. It must be caught first, since it fails both
  // range tests below and converting it to int is undefined.
  if (!(x == x)) return 0;
  // This is the largest float below 2^31; the next one no longer fits an int. The bound itself
  // saturates too, so 2147483520 gives 2147483647.
  if (x >= 2147483520.0f) return std::numeric_limits<int>::max();
  // The lower bound is exactly the smallest int, so saturating at it loses nothing.
  if (x <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// Averages by component and widens the kind as it goes. A Float 2 and a Vector2 (4, 6) sum to (6,
// 8, 2); halved, that is (3, 4, 1), returned with the kind Vector2.
struct Average : BaseExpression {
  std::vector<Value> Values{Value(0.0f)};

  const Value& Evaluate(int id, State& state) override {
    Vector3 sum;
    int count = 0;
    ValueType kind = ValueType::Float;
    for (const Value& operand : Values) {
      // The visitor's return value tells the walk whether to go on. It is true even for skipped
      // values, so one unsuitable element doesn't end the average.
      WalkFlattened(state, operand, [&](const Value& v) {
        // A Float is spread over all three components so that it weighs equally on each when mixed
        // with vectors.
        if (v.Type == ValueType::Float) sum += Vector3(v.Vector.x, v.Vector.x, v.Vector.x);
        else if (v.Type == ValueType::Vector2) sum += Vector3(v.Vector.x, v.Vector.y, 0);
        else if (v.Type == ValueType::Vector3) sum += v.Vector;
        else return true;
        // Only values that were added get here, so a skipped one changes neither the kind nor the
        // divisor.
        kind = Widen(kind, v.Type);
        ++count;
        return true;
      });
    }
    // Nothing counted: the zero of the kind rather than a division of zero by zero.
    const Vector3 mean = count > 0 ? sum / static_cast<float>(count) : Vector3();
    return NumberOf(state.ResultSlot(id), kind, mean);
  }
  std::string GetText(const Brain& brain) const override {
    if (Values.size() == 2) return CallText("Average", Values[0], Values[1], brain);
    return InfixText("Average", "", Values, brain);
  }
  ValueType GetReturnType(const Brain& brain) const override { return WidenedReturnType(Values, brain); }
};

struct AveragePosition : BaseExpression {
  std::vector<Value> Objects{NoObject()};

  const Value& Evaluate(int id, State& state) override {
    Vector3 sum;
    int count = 0;
    for (const Value& operand : Objects) {
      WalkFlattened(state, operand, [&](const Value& v) {
        // Values of other kinds and null objects are left out of both sum and count. Objects at x
        // 0 and x 10 with a null between them average to 5, because the divisor is 2 and not 3.
        GameObject* o = v.Type == ValueType::Object ? v.GetObject() : nullptr;
        if (o) sum += o->transform()->position(), ++count;
        return true;
      });
    }
    // Nobody counted: the character's own position, so that moving there stays put.
    const Vector3 mean = count > 0 ? sum / static_cast<float>(count) : state.GetPosition(NoObject());
    return NumberOf(state.ResultSlot(id), ValueType::Vector3, mean);
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Vector3; }
};

// Contains and IndexOf: the first element equal to Value (the element on the left).
template <bool AsIndex>
struct Find : BaseExpression {
  ai::Value Value{0.0f};
  ai::Value Array{ValueArray(), 0, ValueType::Unknown};

  const ai::Value& Evaluate(int id, State& state) override {
    const ai::Value& array = state.Dereference(Array);
    // The store and the count are taken before Value is dereferenced, so the search doesn't go
    // back to the array reference after that evaluation.
    const ValueArray store = array.Array;
    const int n = MeaningfulCount(array);
    const ai::Value& wanted = state.Dereference(Value);
    int found = -1;
    // The search stops at the first match, so duplicates give the lowest index: looking for 7 in
    // 5, 7, 7 finds 1. Elements are compared as stored, without being dereferenced. An empty array
    // leaves found at -1.
    for (int i = 0; i < n && found < 0; ++i)
      if ((*store)[i].IsEqual(wanted)) found = i;
    if constexpr (AsIndex) return NumberOf(state.ResultSlot(id), ValueType::Float, {static_cast<float>(found), 0, 0});
    return ai::Value::Of(found >= 0);
  }
  std::string GetText(const Brain& brain) const override {
    return CallText(AsIndex ? "IndexOf" : "Contains", Value, brain);
  }
  ValueType GetReturnType(const Brain&) const override { return AsIndex ? ValueType::Float : ValueType::Boolean; }
};

enum class Counting { Count, IsEmpty, IsNotEmpty };

// One walk serves all three expressions. For the operands Unknown, 3, 4, Count visits everything
// and returns 2, while IsEmpty and IsNotEmpty stop at 3 with a count of 1 and return false and
// true.
template <Counting C>
struct CountOf : BaseExpression {
  std::vector<Value> Values{Value()};

  const Value& Evaluate(int id, State& state) override {
    int count = 0;
    for (const Value& operand : Values) {
      // Emptiness is decided by the first known value found.
      if (C != Counting::Count && count > 0) break;
      WalkFlattened(state, operand, [&](const Value& v) {
        if (v.Type != ValueType::Unknown) ++count;
        // Returning false ends the walk within this operand; the check at the top of the loop then
        // keeps later operands from being walked.
        return C == Counting::Count || count == 0;
      });
    }
    if constexpr (C == Counting::Count) return NumberOf(state.ResultSlot(id), ValueType::Float, {float(count), 0, 0});
    if constexpr (C == Counting::IsEmpty) return Value::Of(count == 0);
    return Value::Of(count > 0);
  }
  ValueType GetReturnType(const Brain&) const override {
    return C == Counting::Count ? ValueType::Float : ValueType::Boolean;
  }
};

struct Index : BaseExpression {
  ai::Value Value{0.0f};
  ai::Value Array{ValueArray(), 0, ValueType::Unknown};

  const ai::Value& Evaluate(int id, State& state) override {
    const float at = state.Dereference(Value).Float();
    const ai::Value& array = state.Dereference(Array);
    // The tiny addend is lost in rounding for ordinary numbers, so 2.9 still gives 2. Anything
    // between -1 and 0 truncates to 0 and reads the first element, as does not-a-number.
    const int i = Truncate(at + std::numeric_limits<float>::denorm_min());
    // An index too large for an int arrives here saturated at the largest int, which is never
    // below the count, so it takes the path for missing elements.
    if (i >= 0 && i < MeaningfulCount(array)) {
      const ValueArray store = array.Array;  // held: the element may be a reference evaluated now
      const ai::Value& element = state.Dereference((*store)[i]);
      // The slot is taken only after the element has been evaluated, and the element is copied
      // into it, so the result does not refer into the array.
      ai::Value& out = state.ResultSlot(id);
      out = element;
      return out;
    }
    // The element kind is read before the slot is written, since array is only a reference.
    const ValueType kind = array.SubType;
    ai::Value& out = state.ResultSlot(id);
    out.SetNumber(kind, {});
    return out;
  }
  std::string GetText(const Brain& brain) const override { return CallText("Index", Value, brain); }
  // The element's kind is known only once the array has been evaluated, so nothing more exact can
  // be promised beforehand.
  ValueType GetReturnType(const Brain&) const override { return ValueType::Unknown; }
};

using Contains = Find<false>;
using IndexOf = Find<true>;
using Count = CountOf<Counting::Count>;
using IsEmpty = CountOf<Counting::IsEmpty>;
using IsNotEmpty = CountOf<Counting::IsNotEmpty>;

// The true arguments let arrays of each kind through as well; Average flattens them while walking
// its operands.
FieldOptions ArithmeticOrArrays() {
  return FieldOptions()
      .Accept(ValueType::Float, true)
      .Accept(ValueType::Vector2, true)
      .Accept(ValueType::Vector3, true)
      .MinimumCount(1)
      .DefaultValueType(ValueType::Float);
}
FieldOptions ArrayKind() { return Kind(ValueType::Array); }

const NodeClassRegistration kAverage = RegisterNodeClass<Average>("Average")
                                           .Folder("Array")
                                           .Description("The mean of the numbers and vectors among the operands and their arrays.")
                                           .Field("Values", &Average::Values, ArithmeticOrArrays());
const NodeClassRegistration kAveragePosition =
    RegisterNodeClass<AveragePosition>("AveragePosition")
        .Folder("Array")
        .Description("The mean position of the existing objects among the operands and their arrays; the character's own position when there are none.")
        .Field("Objects", &AveragePosition::Objects,
               FieldOptions().Accept(ValueType::Object, true).MinimumCount(1).DefaultValueType(ValueType::Object));
const NodeClassRegistration kContains = RegisterNodeClass<Contains>("Contains")
                                            .Folder("Array")
                                            .Description("Whether some element of Array equals Value.")
                                            .Field("Value", &Contains::Value, FieldOptions().AcceptAny())
                                            .Field("Array", &Contains::Array, ArrayKind());
// Constants are refused here, unlike in IsEmpty and IsNotEmpty, so each operand to be counted must
// be a reference.
const NodeClassRegistration kCount =
    RegisterNodeClass<Count>("Count")
        .Folder("Array")
        .Description("The number of known values among the operands, an array counting its elements.")
        .Field("Values", &Count::Values, FieldOptions().AcceptAny().NoConstant().MinimumCount(1));
const NodeClassRegistration kIsEmpty =
    RegisterNodeClass<IsEmpty>("IsEmpty")
        .Folder("Array")
        .Description("True when the operands hold no known value.")
        .Field("Values", &IsEmpty::Values, FieldOptions().Accept(ValueType::Unknown).AcceptAny().MinimumCount(1));
const NodeClassRegistration kIsNotEmpty =
    RegisterNodeClass<IsNotEmpty>("IsNotEmpty")
        .Folder("Array")
        .Description("True when the operands hold some known value.")
        .Field("Values", &IsNotEmpty::Values, FieldOptions().Accept(ValueType::Unknown).AcceptAny().MinimumCount(1));
const NodeClassRegistration kIndex =
    RegisterNodeClass<Index>("Index")
        .Folder("Array")
        .Description("Element Value (truncated toward zero) of Array; outside it, the zero of the array's element kind.")
        .Field("Value", &Index::Value, Kind(ValueType::Float))
        .Field("Array", &Index::Array, ArrayKind());
const NodeClassRegistration kIndexOf = RegisterNodeClass<IndexOf>("IndexOf")
                                           .Folder("Array")
                                           .Description("The index of the first element of Array equal to Value, or -1.")
                                           .Field("Value", &IndexOf::Value, FieldOptions().AcceptAny())
                                           .Field("Array", &IndexOf::Array, ArrayKind());

}  // namespace
}  // namespace redoubt::ai::expressions
