// Conditional, CanThrowAt and SaveValue: a choice between two values, a prediction of the
// character's grenade throw, and the save expression that writes a variable when it is evaluated.

#include <array>

#include "graph_ai/expressions/expression_support.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/geometry.h"
#include "platform/kit/grenade_path.h"

namespace redoubt::ai::expressions {
namespace {

// Each node here reads its operands through State at evaluation time and answers with a reference
// to a Value. The choice reads Condition first and then just the selected branch, so the other
// branch is never dereferenced and has no effect. The throw prediction simulates a grenade path
// from the actor's motor and tests where it ends. The saving node is the one with a side effect:
// it writes to a variable and then reads the variable back. The registrations at the end tie each
// field to the kinds of value it takes.
struct Conditional : BaseExpression {
  Value Condition{true};
  Value IfTrue{0.0f};
  Value IfFalse{0.0f};
  const Value& Evaluate(int, State& state) override {
    return state.Dereference(state.Dereference(Condition).Bool() ? IfTrue : IfFalse);
  }
  std::string GetText(const Brain& brain) const override { return CallText("Conditional", Condition, brain); }
  ValueType GetReturnType(const Brain& brain) const override { return brain.GetValueType(IfTrue); }
};

struct CanThrowAt : BaseExpression {
  Value Target = Zero();
  Value ExplosionRadius{2.0f};
  const Value& Evaluate(int, State& state) override {
    const kit::CharacterMotor* motor = state.actor() ? state.actor()->Motor() : nullptr;
    // Without an actor or a motor there is no throw to simulate, so the answer is false before any
    // operand is read.
    if (!motor) return Value::False();
    const Vector3 target = state.GetPosition(Target);
    const float radius = state.Dereference(ExplosionRadius).Float();
    // The throw origin depends on the heading, so the angle towards the target has to be known
    // before the path is predicted.
    const float angle = kit::HorizontalAngle(target - state.actor()->Position());
    // This is a local copy, so replacing its gravity with the motor's grenade setting leaves the
    // motor's own data unchanged.
    kit::GrenadeDescription grenade = motor->PotentialGrenade();
    grenade.Gravity = motor->Grenades.Gravity;
    std::array<Vector3, 128> path;
    const int n = kit::PredictGrenadePath(motor->ThrowOrigin(angle), target, motor->Grenades.MaxVelocity,
                                          motor->Grenades.Step, grenade, path, &state.StaticWorld());
    // The count is tested first because with no points path[n - 1] would index before the array.
    // The comparison is strict: with a radius of 2, a path ending 1.9 away passes and one ending
    // exactly 2 away does not.
    return Value::Of(n > 0 && Vector3::Distance(path[n - 1], target) < radius);
  }
  std::string GetText(const Brain& brain) const override { return CallText("CanThrowAt", Target, brain); }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

struct SaveValue : BaseExpression {
  VariableReference Variable;
  // This member hides the type of the same name inside the struct, which is why the type is
  // spelled ai::Value here.
  ai::Value Value;
  const ai::Value& Evaluate(int, State& state) override {
    const ai::Value& v = state.Dereference(Value);
    // An unknown value, or a variable ID of zero or below, skips the write and passes the value
    // through unchanged.
    if (v.Type == ValueType::Unknown || Variable.ID <= 0) return v;
    state.SetValue(Variable.ID, v);
    // The result is read back from the variable, so the caller sees what the variable holds after
    // the write.
    return state.GetValue(Variable.ID);
  }
  std::string GetText(const Brain& brain) const override { return CallText("SaveValue", Value, brain); }
  ValueType GetReturnType(const Brain& brain) const override { return brain.GetValueType(Value); }
};

const NodeClassRegistration kConditional =
    RegisterNodeClass<Conditional>("Conditional")
        .Description("IfTrue when Condition reads true, else IfFalse.")
        .Field("Condition", &Conditional::Condition, Kind(ValueType::Boolean))
        .Field("IfTrue", &Conditional::IfTrue, FieldOptions().AcceptAny())
        .Field("IfFalse", &Conditional::IfFalse, FieldOptions().AcceptAny());
const NodeClassRegistration kCanThrowAt =
    RegisterNodeClass<CanThrowAt>("CanThrowAt")
        .Description("Whether the grenade the character would throw at Target lands within ExplosionRadius of it.")
        .Field("Target", &CanThrowAt::Target, PositionLike())
        .Field("ExplosionRadius", &CanThrowAt::ExplosionRadius, Kind(ValueType::Float));
const NodeClassRegistration kSaveValue =
    RegisterNodeClass<SaveValue>("SaveValue")
        .Save()
        .Description("Value, written into Variable's run-time content whenever it is evaluated (unless unknown).")
        .Field("Variable", &SaveValue::Variable)
        .Field("Value", &SaveValue::Value, FieldOptions().AcceptAny().NoConstant());

}  // namespace
}  // namespace redoubt::ai::expressions
