#pragma once
// What MoveTowards and MoveDistanceFrom share: a position, a speed, a distance and a facing, and a
// walk along a direction that is done once `Distance` metres are covered along it.

#include "graph_ai/actions/action_support.h"

namespace redoubt::ai::actions {

class DistanceMove : public MovesByDirection {
 public:
  Value Position = ZeroPosition();
  Value Speed = SpeedValue(kWalk);
  Value Distance{1.0f};
  Value Facing = FacingNone();

  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return Running();
    MoveByDirection(state, *actor, values, along(actor->Position(), state.GetPosition(Position)),
                    MagnitudeOf(state, Speed), Facing);
    return values.Covered >= FloatOf(state, Distance) ? Done() : Running();
  }

 protected:
  /// The direction to walk (any length) for the character at `own` and the position `p`.
  virtual Vector3 along(Vector3 own, Vector3 p) const = 0;
};

/// The shared part of the two declarations.
template <class T>
NodeClassBuilder<T>& DistanceMoveDeclaration(NodeClassBuilder<T>& builder) {
  return builder.Folder("Move")
      .Success("Done")
      .AllowCrouch()
      .AllowAimAndFire()
      .Field("Position", &T::Position, PositionLike())
      .Field("Speed", &T::Speed, Kind(ValueType::Speed))
      .Field("Distance", &T::Distance, Kind(ValueType::Float))
      .Field("Facing", &T::Facing, FacingKinds());
}

}  // namespace redoubt::ai::actions
