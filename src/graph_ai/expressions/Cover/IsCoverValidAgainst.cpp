// IsCoverValidAgainst: whether the character could stand at a spot of a cover and be protected
// there from an enemy while able to fire at him: the spot lies `MinDistance` to `MaxDistance`
// (+ 0.5) from the enemy, no other user stands within 1 m of it, and the cover evaluation finds the
// cover valid against the enemy from there. The enemy is read as a point (an object at its position).

#include "graph_ai/actions/action_support.h"
#include "graph_ai/ai_cover.h"
#include "platform/kit/cover.h"

namespace redoubt::ai::expressions {
namespace {

using actions::FloatOf;
using actions::Kind;
using actions::ObjectOf;
using actions::PositionLike;

class IsCoverValidAgainst final : public BaseExpression {
 public:
  Value Cover{static_cast<GameObject*>(nullptr)};
  Value PositionInCover = Value(Vector3{});
  Value Enemy = Value(Vector3{});
  Value MinDistance{4.0f};
  Value MaxDistance{30.0f};

  const Value& Evaluate(int, State& state) override {
    const kit::Cover* cover = kit::Cover::Of(ObjectOf(state, Cover));
    if (!cover) return Value::Of(false);
    const Vector3 p = state.GetPosition(PositionInCover);
    // An enemy given as an object (a built-in such as Target, whose kind the checker cannot know)
    // stands at its position, not at the world origin its empty vector payload would give.
    const Value& e = state.Dereference(Enemy);
    const Vector3 enemy = e.Type == ValueType::Object ? state.GetPosition(e) : e.Vector;
    const float d = Vector3::Distance(p, enemy);
    if (!(d >= FloatOf(state, MinDistance) && d <= FloatOf(state, MaxDistance) + 0.5f)) return Value::Of(false);
    const AICoverEvaluation& evaluation = AICoverEvaluation::Get();
    if (!evaluation.IsCoverPositionFree(*cover, p, 1.0f, state.actor())) return Value::Of(false);
    return Value::Of(evaluation.IsValidCoverAgainst(*cover, p, enemy));
  }
  std::string GetText(const Brain& brain) const override {
    return "IsCoverValidAgainst(" + Cover.GetText(&brain) + ", " + Enemy.GetText(&brain) + ")";
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

const NodeClassRegistration kIsCoverValidAgainst =
    RegisterNodeClass<IsCoverValidAgainst>("IsCoverValidAgainst")
        .Description(
            "Whether the character could stand at a spot of a cover and be protected there from an enemy while able to "
            "fire at him: the spot lies `MinDistance` to `MaxDistance` (+ 0.5) from the enemy, no other user stands "
            "within 1 m of it, and the cover evaluation finds the cover valid against the enemy from there.")
        .Folder("Cover")
        .Field("Cover", &IsCoverValidAgainst::Cover, Kind(ValueType::Object))
        .Field("PositionInCover", &IsCoverValidAgainst::PositionInCover, PositionLike())
        .Field("Enemy", &IsCoverValidAgainst::Enemy, Kind(ValueType::Vector3))
        .Field("MinDistance", &IsCoverValidAgainst::MinDistance, Kind(ValueType::Float))
        .Field("MaxDistance", &IsCoverValidAgainst::MaxDistance, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
