#pragma once
// Movement: a small slider-driven camera rig. The move slider pulls the rig back along its local z,
// the rotate slider turns the pivot about y; both ease 10 % of the way per physics step.

#include "platform/engine.h"
#include "platform/engine/io/ui.h"

namespace redoubt {

class Movement : public Component {
 public:
  Ref<Slider> moveSlider;
  Ref<Slider> rotateSlider;
  Ref<Transform> pivot;
  /// Local position the rig eases to, metres; Euler angles (degrees) the pivot eases to.
  Vector3 newPos;
  Vector3 newRot;

  /// newPos.z = −(move slider value).
  void moveCam();
  /// newRot.y = rotate slider value.
  void rotateCam();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace redoubt
