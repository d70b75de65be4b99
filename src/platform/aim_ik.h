#pragma once
// The aim-IK package: an aim solver (AimIK with its IKSolverAim) that turns an aim transform (a
// spine, a weapon) toward a target by a weight, and an aim controller that drives the solver's
// weight and target. There are no skeletons: the solver turns the one transform it is given.
//
// Each frame, after the animators have stepped (animation pass), every enabled AimController writes
// its weight (and its target, when it has one) into its solver; then every enabled AimIK puts its
// aim transform back to its rest rotation and turns it so that the solver's axis points at the
// target: rotation = Slerp(rest, full aim, IKPositionWeight). With weight 0, no target or a disabled
// solver the transform stays at rest. The rest rotation is the aim transform's local rotation when
// the solver first runs.

#include "platform/aim_ik/aim_controller.h"
#include "platform/aim_ik/aim_solver.h"
