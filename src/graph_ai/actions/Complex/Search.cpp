// Search: walks the character through the places where a lost enemy could hide, starting from
// `InitialPosition`. It drives the character's search memory (adding one when it has none): block
// by block, nearest first, it picks the best point, walks (or runs, when the path is longer than
// `WalkDistance`) toward it, aims at it once close, and counts it investigated when it has looked
// at it for a moment; on the way it glimpses every point it passes. A point it cannot walk to is
// given up. Done when no point is left.

#include <algorithm>

#include "graph_ai/actions/action_support.h"
#include "graph_ai/ai_search.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

namespace redoubt::ai::actions {
namespace {

constexpr float kSustain = 0.5f;           // seconds a decision must hold before it changes
constexpr float kGlimpseInterval = 0.25f;  // seconds between glimpses of the blocks
constexpr float kLookTime = 0.3f;          // seconds a point must be in view while aiming at it
constexpr float kNextBlockRange = 64.0f;   // a next block this near the last one goes first

class Search final : public BaseAction {
 public:
  Value InitialPosition = ZeroPosition();
  Value VerifyHeight{0.7f};
  Value FieldOfView{90.0f};
  Value WalkDistance{8.0f};

  void Enter(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    AISearch* search = actor ? actor->GetSearchState(true) : nullptr;
    if (!search) return;
    values.SearchState = search->SearchComponent();
    search->ClearSearchHistory();
    search->startSearch();
    const Vector3 own = actor->Position();
    const Vector3 start = state.GetPosition(InitialPosition);
    search->MarkInvestigatedInRegion(own, 0.6f * Vector3::Distance(own, start));
    kit::SearchPoint point;
    point.Position = start;
    point.ApproachPosition = start;
    point.RequiresReaching = false;
    search->setPoint(search->addPoint(point), FloatOf(state, WalkDistance));
    search->_hasPreviousBlockPosition = false;
    search->_hasSeenThePoint = false;
    search->_lookAtPointTimer = 0;
  }

  AIResult Update(State& state, int, ActionState& values) override {
    AISearch* search = AISearch::Of(values.SearchState.get());
    if (!search) return Done();
    if (search->_blocks.empty() && search->_block->IsEmpty() && !search->_hasPoint) return Done();
    const float dt = Time::deltaTime();
    const float walkDistance = FloatOf(state, WalkDistance);
    const float verifyHeight = FloatOf(state, VerifyHeight);

    if (search->_block->IsEmpty() && !search->_hasPoint) takeNextBlock(*search);
    if (!search->_hasPoint) {
      int i = -1;
      float value = 0;
      if (search->findBestPoint(*search->_block, i, value)) {
        const std::int32_t index = search->_block->Get(i);
        search->_hasSeenThePoint = false;
        search->_lookAtPointTimer = 0;
        search->setPoint(index, walkDistance);
        search->_block->Investigate(i);
        // A place the character cannot walk to (a walled-off corner) would hold the search for
        // ever: it is given up, and the next one chosen in the next update.
        if (AIActor* actor = state.actor(); actor && !actor->CanMoveTo(search->_point.ApproachPosition)) {
          giveUp(state, *search);
          return Running();
        }
      }
      if (!search->_hasPoint) return Running();
    }
    if (!search->_hasApproached && !search->shouldApproach(search->_point)) search->_hasApproached = true;

    const float verifyDistance = search->investigationDistance(search->_point);
    search->_shouldAim.Set(search->shouldAim(verifyDistance), dt, kSustain);
    if (search->_shouldAim.Value) {
      const bool aimed = search->aim(verifyHeight);
      search->_shouldMove.Set(!aimed || search->shouldMove(verifyDistance - 1.0f, verifyHeight), dt, kSustain);
    } else {
      search->lookForward(verifyHeight);
      search->_shouldMove.Set(true, dt, kSustain);
    }
    search->_shouldRun.Set(search->shouldRun(walkDistance), dt, kSustain);
    if (search->_shouldMove.Value) {
      if (search->_shouldRun.Value)
        search->run();
      else
        search->walk();
    }

    search->_checkWait -= dt;
    if (search->_checkWait <= 0) {
      search->_checkWait = kGlimpseInterval;
      search->glimpse(*search->_block, AISearch::VerifyDistance, verifyHeight, 180.0f);
      for (int i = static_cast<int>(search->_blocks.size()) - 1; i >= 0; --i) {
        search->glimpse(*search->_blocks[i], AISearch::VerifyDistance, verifyHeight, 180.0f);
        if (search->_blocks[i]->IsEmpty()) search->retireBlock(i);
      }
    }

    if (search->canBeInvestigated(search->_point, AISearch::VerifyDistance, verifyHeight,
                                  FloatOf(state, FieldOfView))) {
      if (!search->_shouldAim.Value) {
        finish(state, *search);
      } else if ((search->_lookAtPointTimer += dt) > kLookTime) {
        finish(state, *search);
      }
    } else {
      search->_hasSeenThePoint = false;
      search->_lookAtPointTimer = 0;
    }
    return Running();
  }

 private:
  // The next block: the one nearest to the search position among those near the last block taken,
  // or among all of them.
  static void takeNextBlock(AISearch& search) {
    int chosen = -1;
    float best = 0;
    const auto consider = [&](bool nearPrevious) {
      for (int i = 0; i < static_cast<int>(search._blocks.size()); ++i) {
        const Vector3 center = search._blocks[i]->Center();
        if (nearPrevious && Vector3::Distance(center, search._previousBlockPosition) > kNextBlockRange) continue;
        const float d = Vector3::Distance(center, search._searchPosition);
        if (chosen < 0 || d < best) chosen = i, best = d;
      }
    };
    if (search._hasPreviousBlockPosition) consider(true);
    if (chosen < 0) consider(false);
    if (chosen < 0) return;
    search._previousBlockPosition = search._blocks[chosen]->Center();
    search._hasPreviousBlockPosition = true;
    search.takeBlock(chosen);
  }

  static void giveUp(State& state, AISearch& search) {
    if (Trace::IsListening()) {
      const GameObject* self = state.Object();
      Trace::Write("ai", {{"character", Variant(self ? self->name() : std::string())},
                          {"action", Variant("Search")},
                          {"event", Variant("point out of reach")},
                          {"position", Variant(search._point.Position)}});
    }
    search.finishInvestigatingThePoint();
  }

  static void finish(State& state, AISearch& search) {
    search._hasSeenThePoint = true;
    if (Trace::IsListening()) {
      const GameObject* self = state.Object();
      Trace::Write("ai", {{"character", Variant(self ? self->name() : std::string())},
                          {"action", Variant("Search")},
                          {"event", Variant("point investigated")},
                          {"position", Variant(search._point.Position)}});
    }
    const Vector3 position = search._point.Position;
    search.finishInvestigatingThePoint();
    // The starting point was filed in a block without being marked there, so the next choice would
    // send the character straight back to it: the report retires it (and any point on the same
    // spot) from the blocks still pending.
    search.considerPoint({position, Time::time()});
  }
};

const NodeClassRegistration kSearch =
    RegisterNodeClass<Search>("Search")
        .Description(
            "Walks the character through the places where a lost enemy could hide, starting from `InitialPosition`.")
        .Folder("Complex")
        .Success("Done")
        .AllowCrouch()
        .Field("InitialPosition", &Search::InitialPosition, PositionLike())
        .Field("VerifyHeight", &Search::VerifyHeight, Kind(ValueType::Float))
        .Field("FieldOfView", &Search::FieldOfView, Kind(ValueType::Float))
        .Field("WalkDistance", &Search::WalkDistance, Kind(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
