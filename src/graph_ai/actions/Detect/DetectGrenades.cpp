// DetectGrenades: the live grenades the character sees whose fuse has at most `TimeThreshold`
// seconds left, and with `OnlyThreatening` only those whose blast would reach it. Succeeds with all
// of them, the nearest and their mean position; fails when there is none.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/game_object.h"
#include "platform/kit/grenade.h"

namespace redoubt::ai::actions {
namespace {

class DetectGrenades final : public BaseAction {
 public:
  Value OnlyThreatening{true};
  Value TimeThreshold{2.0f};
  Value IsAlerted{false};
  Value ObstacleIgnoreDistance{1.0f};

  AIResult Update(State& state, int layer, ActionState&) override {
    std::vector<FoundItem>& items = FoundScratch();
    AIActor* self = state.actor();
    if (!self) return AIResult::Failure();
    const Vector3 own = self->Position();
    const float radius = self->GetViewDistance(state.ViewDistance, BoolOf(state, IsAlerted));
    const bool onlyThreatening = BoolOf(state, OnlyThreatening);
    const float threshold = FloatOf(state, TimeThreshold);
    const float ignore = FloatOf(state, ObstacleIgnoreDistance);
    for (kit::Grenade* g : kit::Grenade::All()) {
      if (!g->IsActivated() || g->HasExploded() || g->Timer > threshold) continue;
      const Vector3 p = g->Position();
      if (onlyThreatening && Vector3::Distance(p, own) > g->ExplosionRadius) continue;
      if (InSight(state, *self, p, radius, ignore)) items.push_back({g->gameObject(), p});
    }
    return FoundResult(state, layer, items);
  }
};

const NodeClassRegistration kDetectGrenades =
    FoundResults(RegisterNodeClass<DetectGrenades>("DetectGrenades")
                     .Description("The live grenades the character sees whose fuse has at most `TimeThreshold` seconds "
                                  "left, and with `OnlyThreatening` only those whose blast would reach it.")
                     .Folder("Detect"),
                 "All")
        .Field("OnlyThreatening", &DetectGrenades::OnlyThreatening, Kind(ValueType::Boolean))
        .Field("TimeThreshold", &DetectGrenades::TimeThreshold, Kind(ValueType::Float))
        .Field("IsAlerted", &DetectGrenades::IsAlerted, Kind(ValueType::Boolean))
        .Field("ObstacleIgnoreDistance", &DetectGrenades::ObstacleIgnoreDistance, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
