#pragma once
// The aim solver and its component. See platform/aim_ik.h for the frame order.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace redoubt {

/// The solver record of an AimIK, set from scenes as "solver": { "transform": {"ref": ...}, ... }.
struct IKSolverAim {
  /// What to aim at; none leaves the aim transform at rest.
  Ref<Transform> target;
  /// 0 (rest) .. 1 (fully aimed); values outside are clamped when applied.
  float IKPositionWeight = 1;
  /// The transform that is turned (a spine bone, a weapon).
  Ref<Transform> transform;
  /// The aim transform's local axis that should point at the target (forward by default).
  Vector3 axis{0, 0, 1};

  float GetIKPositionWeight() const { return IKPositionWeight; }
  void SetIKPositionWeight(float weight) { IKPositionWeight = weight; }

  // Recorded by the last solve -------------------------------------------------------------
  /// The target point of the last solve (world metres).
  Vector3 IKPosition;
  /// The clamped weight the last solve applied; 0 when it left the transform at rest.
  float appliedWeight = 0;
};

class AimIK : public Component {
 public:
  ~AimIK() override;
  IKSolverAim solver;

  /// One solve now (the pass calls it each frame).
  void Solve();
  /// True once the rest rotation of the aim transform has been taken.
  bool hasRest() const { return restOf_ != ObjectId{}; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeRest(Transform* t);
  void Restore();
  ObjectId restOf_;  // the aim transform the rest rotation belongs to
  Quaternion rest_;
  int passSlot_ = -1;
};

}  // namespace redoubt
