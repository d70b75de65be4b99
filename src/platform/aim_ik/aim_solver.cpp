#include "platform/aim_ik/aim_solver.h"

#include "platform/aim_ik/aim_ik_pass.h"
#include "platform/engine/reflect.h"

namespace redoubt {

AimIK::~AimIK() {
  if (passSlot_ >= 0) aim_ik_detail::Leave(this, &passSlot_);
}

void AimIK::OnEnable() { aim_ik_detail::Join(this, &passSlot_); }

void AimIK::OnDisable() {
  aim_ik_detail::Leave(this, &passSlot_);
  // A switched-off solver (a dead enemy) leaves its spine as the animation had it.
  Restore();
  solver.appliedWeight = 0;
}

void AimIK::TakeRest(Transform* t) {
  restOf_ = t->id();
  rest_ = t->localRotation();
}

void AimIK::Restore() {
  Transform* t = solver.transform.get();
  if (t && t->id() == restOf_) t->SetLocalRotation(rest_);
}

void AimIK::Solve() {
  Transform* t = solver.transform.get();
  solver.appliedWeight = 0;
  if (!t) return;
  // A new aim transform (set by game code) starts from its own rest rotation.
  if (t->id() != restOf_) TakeRest(t);
  // Nothing animates the transform between frames, so every solve starts from rest: aiming must
  // not add up frame after frame.
  t->SetLocalRotation(rest_);
  const float w = Mathf::Clamp01(solver.IKPositionWeight);
  Transform* target = solver.target.get();
  if (!target || !(w > 0)) return;
  solver.IKPosition = target->position();
  const Vector3 toTarget = solver.IKPosition - t->position();
  const Quaternion restWorld = t->rotation();
  const Vector3 aimed = restWorld * solver.axis.normalized();
  if (toTarget.sqrMagnitude() < 1e-10f || aimed.sqrMagnitude() < 1e-10f) return;
  const Quaternion full = Quaternion::FromToRotation(aimed, toTarget) * restWorld;
  t->SetRotation(Quaternion::Slerp(restWorld, full, w));
  solver.appliedWeight = w;
}

namespace {
const TypeRegistration<IKSolverAim> kSolver = Reflect<IKSolverAim>("IKSolverAim")
                                                  .Field("target", &IKSolverAim::target)
                                                  .Field("IKPositionWeight", &IKSolverAim::IKPositionWeight)
                                                  .Field("transform", &IKSolverAim::transform)
                                                  .Field("axis", &IKSolverAim::axis);
const TypeRegistration<AimIK> kAimIK = Reflect<AimIK>("AimIK").Field("solver", &AimIK::solver);
}  // namespace

}  // namespace redoubt
