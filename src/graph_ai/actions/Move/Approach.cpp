// Approach: walks to a position, and when the position lies at a cover (somebody hiding behind it)
// comes at it around the cover's open end instead of into the wall: first to a point beside that
// end, `CoverSideDistance` out along the cover, from which the position is in view; from there, the
// rest of the way. It is done within `StopDistance` (+ 0.1 m) of the position. A target that moves
// by 0.5 m or more gets a new approach point.

#include "graph_ai/actions/action_support.h"
#include "platform/kit/cover.h"
#include "platform/kit/sight.h"

namespace redoubt::ai::actions {
namespace {

class Approach final : public BaseAction {
 public:
  Value Position = ZeroPosition();
  Value StopDistance{0.0f};
  Value WalkDistance{6.0f};
  Value CoverSideDistance{3.0f};
  Value Facing = FacingNone();

  void Enter(State& state, int, ActionState& values) override {
    approachPoint(state, values, state.GetPosition(Position));
  }

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    const Vector3 target = state.GetPosition(Position);
    if (Vector3::Distance(target, values.Position) >= 0.5f) approachPoint(state, values, target);
    const float d = Vector3::Distance(actor->Position(), values.ApproachPosition);
    FaceBy(state, *actor, Facing, actor->MoveDirection());
    actor->InputMoveTo(values.ApproachPosition, d <= FloatOf(state, WalkDistance) ? 0.5f : 1.0f);
    if (!values.ApproachCover) {
      if (d <= FloatOf(state, StopDistance) + 0.1f) return Done();
    } else if (d <= 0.5f) {
      // Beside the cover's end: the rest of the way goes straight to the position.
      values.ApproachCover = nullptr;
      values.ApproachPosition = values.Position;
    }
    return Running();
  }

 private:
  void approachPoint(State& state, ActionState& values, Vector3 target) {
    values.Position = target;
    values.ApproachPosition = target;
    values.ApproachCover = nullptr;
    AIActor* actor = state.actor();
    if (!actor) return;
    const Vector3 own = actor->Position();
    const float side = FloatOf(state, CoverSideDistance);
    for (kit::Cover* cover : CoversNear(target, 1.0f)) {
      if (!cover->IsInFront(target, 0.0f)) continue;
      const bool leftOpen = !cover->LeftAdjacent && cover->OpenLeft;
      const bool rightOpen = !cover->RightAdjacent && cover->OpenRight;
      if (!leftOpen && !rightOpen) continue;
      const Vector3 leftCorner = cover->LeftCorner(0.0f, 0.0f);
      const Vector3 rightCorner = cover->RightCorner(0.0f, 0.0f);
      const float b = PathLength(state, own, leftCorner);
      const float c = PathLength(state, own, rightCorner);
      bool left;
      if (leftOpen && rightOpen)
        left = b < c;
      else if (leftOpen && b < c)
        left = true;
      else if (rightOpen && b > c)
        left = false;
      else
        continue;
      const Vector3 corner = left ? leftCorner : rightCorner;
      const Vector3 outward = left ? cover->Left() : cover->Right();
      Vector3 candidate;
      if (!inView(state, corner + outward * side, target, candidate) &&
          !inView(state, corner + outward * (side * 0.5f), target, candidate))
        continue;
      values.ApproachCover = cover;
      values.ApproachPosition = candidate;
      return;
    }
  }

  // The standable point nearest to `point`, when the target can be seen from it (both raised 2 m).
  static bool inView(State& state, Vector3 point, Vector3 target, Vector3& candidate) {
    bool standable = false;
    candidate = GroundAt(point, standable);
    const Vector3 raise(0, 2, 0);
    return standable && !kit::IsObstructed(state.StaticWorld(), candidate + raise, target + raise, 0.4f);
  }
};

const NodeClassRegistration kApproach =
    RegisterNodeClass<Approach>("Approach")
        .Description(
            "Walks to a position, and when the position lies at a cover (somebody hiding behind it) comes at it around "
            "the cover's open end instead of into the wall: first to a point beside that end, `CoverSideDistance` out "
            "along the cover, from which the position is in view; from there, the rest of the way.")
        .Folder("Move")
        .Success("Done")
        .AllowCrouch()
        .AllowAimAndFire()
        .Field("Position", &Approach::Position, PositionLike())
        .Field("StopDistance", &Approach::StopDistance, Kind(ValueType::Float))
        .Field("WalkDistance", &Approach::WalkDistance, Kind(ValueType::Float))
        .Field("CoverSideDistance", &Approach::CoverSideDistance, Kind(ValueType::Float))
        .Field("Facing", &Approach::Facing, FacingKinds());

}  // namespace
}  // namespace redoubt::ai::actions
