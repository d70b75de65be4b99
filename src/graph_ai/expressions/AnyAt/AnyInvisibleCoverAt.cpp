// AnyInvisibleCoverAt: whether a cover with a collider on the cover layer (trigger volumes
// included) lies within `Radius` of a position with the character on its far side, so that it
// hides whoever stands there from the character.

#include <vector>

#include "graph_ai/actions/action_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/cover.h"
#include "platform/kit/layers.h"

namespace redoubt::ai::expressions {
namespace {

using actions::FloatOf;
using actions::Kind;
using actions::PositionLike;

class AnyInvisibleCoverAt final : public BaseExpression {
 public:
  Value Position = Value(Vector3{});
  Value Radius{2.0f};

  const Value& Evaluate(int, State& state) override {
    static std::vector<Collider*> colliders;
    const Vector3 own = state.actor() ? state.actor()->Position() : Vector3{};
    Physics::OverlapSphere(state.GetPosition(Position), FloatOf(state, Radius), colliders, kit::Layers::Cover,
                           QueryTriggerInteraction::Collide);
    for (Collider* c : colliders) {
      const kit::Cover* cover = c ? kit::Cover::Of(c->gameObject()) : nullptr;
      if (cover && !cover->IsInFront(own, 0.0f)) return Value::Of(true);
    }
    return Value::Of(false);
  }
  std::string GetText(const Brain& brain) const override {
    return "AnyInvisibleCoverAt(" + Position.GetText(&brain) + ")";
  }
  ValueType GetReturnType(const Brain&) const override { return ValueType::Boolean; }
};

const NodeClassRegistration kAnyInvisibleCoverAt =
    RegisterNodeClass<AnyInvisibleCoverAt>("AnyInvisibleCoverAt")
        .Description(
            "Whether a cover with a collider on the cover layer (trigger volumes included) lies within `Radius` of a "
            "position with the character on its far side, so that it hides whoever stands there from the character.")
        .Folder("Any At")
        .Field("Position", &AnyInvisibleCoverAt::Position, PositionLike())
        .Field("Radius", &AnyInvisibleCoverAt::Radius, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::expressions
