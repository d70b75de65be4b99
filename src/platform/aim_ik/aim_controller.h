#pragma once
// The aim controller: the weight game code fades in and out (aiming over cover, dying), applied to
// the aim solver on its object each frame. See platform/aim_ik.h for the frame order.

#include "platform/aim_ik/aim_solver.h"
#include "platform/engine/component.h"

namespace redoubt {

class AimController : public Component {
 public:
  ~AimController() override;
  /// The solver it drives; the AimIK on the same object when not set.
  Ref<AimIK> ik;
  /// When set, becomes the solver's target each frame.
  Ref<Transform> target;
  /// 0 .. 1 (clamped when applied): written to the solver's IKPositionWeight each frame.
  float weight = 1;

  /// Writes the weight and target into the solver now (the pass calls it each frame).
  void Apply();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int passSlot_ = -1;
};

}  // namespace redoubt
