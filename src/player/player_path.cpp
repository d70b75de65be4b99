/*
 * Steers a kit character along a list of spots by writing its controller's Movement. Start fetches
 * the controller and takes the first spot; Update then either moves toward currentTarget or, once
 * close enough, asks SetNextWaypoint for another. Running out of spots clears currentTarget, which
 * turns Update into a no-op.
 */
#include "player/player_path.h"

namespace redoubt {

void PlayerPath::Start() {
  _controller = GetComponent<kit::ThirdPersonController>();
  SetNextWaypoint();
}

void PlayerPath::SetNextWaypoint() {
  if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(pathWaypoints.size())) {
    currentTarget = nullptr;
    StopMoving();
    return;
  }
  currentTarget = pathWaypoints[static_cast<size_t>(currentIndex)];
  // The index runs one ahead of currentTarget: walking to the last of three spots it reads 3, so
  // the next call stops.
  currentIndex += 1;
}

void PlayerPath::StopMoving() {
  if (kit::ThirdPersonController* c = _controller.get()) c->Movement = kit::CharacterMovement();
}

void PlayerPath::Update() {
  if (!currentTarget) return;
  Vector3 toSpot = currentTarget->position() - transform()->position();
  toSpot.y = 0.0f;
  if (toSpot.magnitude() <= stopDistance) {
    SetNextWaypoint();
    return;
  }
  // The motor takes a world direction: handing it the body-local one would walk a character that
  // does not face +Z away from its spot.
  if (kit::ThirdPersonController* c = _controller.get()) c->Movement = kit::CharacterMovement(toSpot.normalized(), 1.0f, 0.0f, false);
}

static const TypeRegistration<PlayerPath> kPlayerPathType =
    Reflect<PlayerPath>("PlayerPath")
        .Field("pathWaypoints", &PlayerPath::pathWaypoints)
        .Field("currentTarget", &PlayerPath::currentTarget)
        .Field("stopDistance", &PlayerPath::stopDistance)
        .Field("currentIndex", &PlayerPath::currentIndex)
        .Method("SetNextWaypoint", &PlayerPath::SetNextWaypoint)
        .Method("StopMoving", &PlayerPath::StopMoving);

}  // namespace redoubt
