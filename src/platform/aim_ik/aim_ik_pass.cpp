// The aim pass: a late step of the animation pass, so that aiming builds on this frame's animator
// state. Controllers first, so that the solvers use this frame's weights.

#include "platform/aim_ik/aim_ik_pass.h"

#include "platform/aim_ik.h"
#include "platform/engine/animation/animation_pass.h"
#include "platform/engine/animation/detail/component_roster.h"
#include "platform/engine/world.h"

namespace redoubt::aim_ik_detail {
namespace {

struct AimPass {
  detail::ComponentRoster<AimController> controllers;
  detail::ComponentRoster<AimIK> solvers;
};

AimPass& pass() {
  static AimPass p;
  return p;
}

void Step(float, float) {
  pass().controllers.Walk([](AimController* c) { c->Apply(); });
  pass().solvers.Walk([](AimIK* s) { s->Solve(); });
}

struct Binding {
  Binding() {
    AnimationPass::AddLateStep(&Step);
    World::AddResetListener([] {
      pass().controllers.Clear();
      pass().solvers.Clear();
    });
  }
};
const Binding kBinding;

}  // namespace

void Join(AimController* c, int* slot) { pass().controllers.Add(c, slot); }
void Join(AimIK* s, int* slot) { pass().solvers.Add(s, slot); }
void Leave(AimController* c, int* slot) { pass().controllers.Remove(c, slot); }
void Leave(AimIK* s, int* slot) { pass().solvers.Remove(s, slot); }

}  // namespace redoubt::aim_ik_detail
