/*
 * Feeds a weight and an optional target into an aim solver: enabling joins the aim pass, which
 * calls Apply each frame before the solvers run.
 */
#include "platform/aim_ik/aim_controller.h"

#include "platform/aim_ik/aim_ik_pass.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"

namespace redoubt {

AimController::~AimController() {
  // Covers destruction while still joined, so the pass keeps no dangling pointer.
  if (passSlot_ >= 0) aim_ik_detail::Leave(this, &passSlot_);
}

void AimController::Awake() {
  if (!ik) ik = GetComponent<AimIK>();
}

void AimController::OnEnable() { aim_ik_detail::Join(this, &passSlot_); }
void AimController::OnDisable() { aim_ik_detail::Leave(this, &passSlot_); }

void AimController::Apply() {
  AimIK* solver = ik.get();
  if (!solver) return;
  solver->solver.IKPositionWeight = Mathf::Clamp01(weight);
  // Without a target of its own the controller leaves the solver's target alone, so one set
  // directly on the solver survives.
  if (Transform* t = target.get()) solver->solver.target = t;
}

namespace {
const TypeRegistration<AimController> kAimController = Reflect<AimController>("AimController")
                                                           .Field("ik", &AimController::ik)
                                                           .Field("target", &AimController::target)
                                                           .Field("weight", &AimController::weight);
}  // namespace

}  // namespace redoubt
