// FollowWaypoints: walks the character's patrol (its waypoint list) point after point, in a loop,
// starting at the nearest point; at a point with a pause (or the only point) it stands for that
// long. Runs to points marked for running, walks to the others. Fails when the character has no
// waypoints.

#include "graph_ai/actions/action_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/kit/waypoint_list.h"

namespace redoubt::ai::actions {
namespace {

constexpr float kReachDistance = 0.65f;
// A pause shorter than a frame is no pause.
constexpr float kShortestPause = 1.0f / 60.0f;

class FollowWaypoints final : public BaseAction {
 public:
  Value Facing = FacingNone();

  void Enter(State& state, int, ActionState& values) override {
    values.Index = -1;
    values.IsWaiting = false;
    GameObject* self = state.Object();
    values.Waypoints = self ? self->GetComponent<kit::WaypointList>() : nullptr;
  }

  AIResult Update(State& state, int, ActionState& values) override {
    const auto* list = static_cast<const kit::WaypointList*>(values.Waypoints.get());
    AIActor* actor = state.actor();
    if (!list || list->Points.empty() || !actor) return AIResult::Failure();
    const auto& points = list->Points;
    const int n = static_cast<int>(points.size());
    if (values.Index < 0 || values.Index >= n) values.IsWaiting = false;
    if (values.IsWaiting) {
      values.Time += Time::deltaTime();
      if (values.Time >= points[values.Index].Pause) {
        values.IsWaiting = false;
        values.Time = 0;
        values.Index = (values.Index + 1) % n;
      }
      return Running();
    }
    const Vector3 own = actor->Position();
    if (values.Index < 0 || values.Index >= n) values.Index = nearest(points, own);
    if (Vector3::Distance(own, points[values.Index].Position) <= kReachDistance) {
      if (n == 1 || points[values.Index].Pause > kShortestPause) {
        values.IsWaiting = true;
        return Running();
      }
      values.Index = (values.Index + 1) % n;
    }
    const kit::Waypoint& point = points[values.Index];
    FaceBy(state, *actor, Facing, Unit(Flat(point.Position - own)));
    actor->InputMoveTo(point.Position, point.Run ? 1.0f : 0.5f);
    return Running();
  }

 private:
  static int nearest(const std::vector<kit::Waypoint>& points, Vector3 own) {
    int chosen = 0;
    for (int i = 1; i < static_cast<int>(points.size()); ++i)
      if (Vector3::Distance(points[i].Position, own) < Vector3::Distance(points[chosen].Position, own)) chosen = i;
    return chosen;
  }
};

const NodeClassRegistration kFollowWaypoints =
    RegisterNodeClass<FollowWaypoints>("FollowWaypoints")
        .Description(
            "Walks the character's patrol (its waypoint list) point after point, in a loop, starting at the nearest "
            "point; at a point with a pause (or the only point) it stands for that long.")
        .Folder("Complex")
        .Failure("None")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Facing", &FollowWaypoints::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
