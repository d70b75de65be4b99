// Chance, ChanceConditional and Random: uniform draws. A fraction takes its branch when it is at
// least r plus the smallest positive float (r uniform in [0, 1]), so 0 never and 1 always does.

#include <limits>

#include "graph_ai/expressions/expression_support.h"
#include "platform/engine/random.h"

namespace redoubt::ai::expressions {
namespace {

// Chances and random numbers come from the engine's uniform generator, with a fresh draw at each
// evaluation, so the same node may answer differently when it is read twice. This helper turns a
// fraction into a yes or no for the two chance nodes: 0.5 passes on a draw of 0.3 and fails on
// 0.7. The number node uses the generator directly and scales the draw to its bounds, storing the
// result in its slot.
bool Draw(float fraction) { return fraction >= Random::value() + std::numeric_limits<float>::denorm_min(); }

struct Chance : BaseExpression {
  Value Fraction{0.5f};
  const Value& Evaluate(int, State& state) override { return Value::Of(Draw(state.Dereference(Fraction).Float())); }
  std::string GetText(const Brain& brain) const override { return CallText("Chance", Fraction, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

// A single draw picks the branch, and only that branch is dereferenced, so the other one is not
// evaluated. The names compare the fraction with the draw: 0.25 against a draw of 0.1 takes
// IfGreater, against 0.6 it takes IfLesser.
struct ChanceConditional : BaseExpression {
  Value Chance{0.5f};
  Value IfGreater{0.0f};
  Value IfLesser{0.0f};
  const Value& Evaluate(int, State& state) override {
    return state.Dereference(Draw(state.Dereference(Chance).Float()) ? IfGreater : IfLesser);
  }
  std::string GetText(const Brain& brain) const override {
    return Chance.GetText(&brain) + " ? " + IfGreater.GetText(&brain) + " : " + IfLesser.GetText(&brain);
  }
  // The reported type is that of IfGreater; IfLesser is not consulted.
  ValueType GetReturnType(const Brain& brain) const override { return brain.GetValueType(IfGreater); }
};

// Registered as Random, but the struct needs another name: called Random, it would hide the
// engine's generator that Evaluate calls.
struct RandomValue : BaseExpression {
  Value Min{0.0f};
  Value Max{1.0f};
  const Value& Evaluate(int id, State& state) override {
    const float lo = state.Dereference(Min).Float();
    const float hi = state.Dereference(Max).Float();
    // The draw is stretched over the span and shifted by Min: with 10 and 20, a draw of 0.25 gives
    // 12.5. Swapped bounds cover the same range from the other end, giving 17.5 for that draw, and
    // equal bounds give that number.
    return NumberOf(state.ResultSlot(id), ValueType::Float, {lo + (hi - lo) * Random::value(), 0, 0});
  }
  std::string GetText(const Brain& brain) const override { return CallText("Random", Min, Max, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

const NodeClassRegistration kChance = RegisterNodeClass<Chance>("Chance")
                                          .Folder("Random")
                                          .Description("True with the probability Fraction.")
                                          .Field("Fraction", &Chance::Fraction, Kind(ValueType::Float));
const NodeClassRegistration kChanceConditional =
    RegisterNodeClass<ChanceConditional>("ChanceConditional")
        .Folder("Random")
        .Description("IfGreater with the probability Chance, else IfLesser.")
        .Field("Chance", &ChanceConditional::Chance, Kind(ValueType::Float))
        .Field("IfGreater", &ChanceConditional::IfGreater, FieldOptions().AcceptAny())
        .Field("IfLesser", &ChanceConditional::IfLesser, FieldOptions().AcceptAny());
const NodeClassRegistration kRandom = RegisterNodeClass<RandomValue>("Random")
                                          .Folder("Random")
                                          .Description("A uniform number in [Min, Max].")
                                          .Field("Min", &RandomValue::Min, Kind(ValueType::Float))
                                          .Field("Max", &RandomValue::Max, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
