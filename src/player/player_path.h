#pragma once
// PlayerPath: a stand-alone path follower for a kit character — walks to each spot in turn (the last
// one included) and stops there.

#include <vector>

#include "platform/engine.h"
#include "platform/kit/third_person_controller.h"

namespace redoubt {

class PlayerPath : public Component {
 public:
  /// The spots' transforms, in walking order.
  std::vector<Ref<Transform>> pathWaypoints;
  Ref<Transform> currentTarget;
  /// Horizontal metres at which a spot counts as reached.
  float stopDistance = 0.5f;
  /// Index of the next spot to take.
  int32_t currentIndex = 0;
  Ref<kit::ThirdPersonController> _controller;

  /// Takes the next spot; past the end: no target and StopMoving().
  void SetNextWaypoint();
  /// Movement input zero in every field.
  void StopMoving();

  void Start() override;
  void Update() override;
};

}  // namespace redoubt
