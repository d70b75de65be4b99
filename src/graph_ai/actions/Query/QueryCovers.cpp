// QueryCovers: the covers with a collider on the cover layer within `Distance` of the character,
// each once. Succeeds with all of them, the nearest and their mean position; fails when there is
// none.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/cover.h"

namespace redoubt::ai::actions {
namespace {

class QueryCovers final : public BaseAction {
 public:
  Value Distance{30.0f};

  AIResult Update(State& state, int layer, ActionState&) override {
    AIActor* self = state.actor();
    if (!self) return AIResult::Failure();
    std::span<kit::Cover* const> covers = CoversNear(self->Position(), FloatOf(state, Distance));
    std::vector<FoundItem>& items = FoundScratch();
    for (kit::Cover* cover : covers) items.push_back({cover->gameObject(), cover->transform()->position()});
    return FoundResult(state, layer, items);
  }
};

const NodeClassRegistration kQueryCovers =
    FoundResults(
        RegisterNodeClass<QueryCovers>("QueryCovers")
            .Description("The covers with a collider on the cover layer within `Distance` of the character, each once.")
            .Folder("Query"),
        "Array")
        .Field("Distance", &QueryCovers::Distance, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
