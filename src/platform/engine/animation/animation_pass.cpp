/*
 * Steps the enabled animators, then the legacy players, then the late steps, once per Animation
 * phase. Components add and remove themselves through Register and Unregister, and all of them
 * share one state object that a world reset empties of components but not of late steps.
 */
#include "platform/engine/animation/animation_pass.h"

#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/animation/detail/component_roster.h"
#include "platform/engine/animation/legacy_animation.h"
#include "platform/engine/animation/rendering_material.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

struct PassState {
  detail::ComponentRoster<Animator> animators;
  detail::ComponentRoster<Animation> players;
  std::vector<void (*)(float, float)> lateSteps;
};

// Built on first use, because AddLateStep is also called from static initialisers in other source
// files, which may run before this one's.
PassState& state() {
  static PassState s;
  return s;
}

void RunPass(float) {
  PassState& s = state();
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // On a frame with scaled delta 0 and unscaled 0.02, only animators in UnscaledTime mode advance;
  // legacy players follow scaled time.
  s.animators.Walk(
      [&](Animator* a) { a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
  s.players.Walk([&](Animation* p) { p->Step(scaled); });
  for (auto step : s.lateSteps) step(scaled, unscaled);
}

struct LoopBinding {
  LoopBinding() {
    World::AddSystem(SystemPhase::Animation, &RunPass);
    // lateSteps is not cleared, since its steps are added once at program start and nothing would
    // add them again.
    World::AddResetListener([] {
      // The objects are gone by now (they left the rosters when disabled); what stays are the
      // cached assets, which the next test's content folder must not see.
      state().animators.Clear();
      state().players.Clear();
      AnimatorControllers::Clear();
      Materials::Clear();
    });
  }
};
const LoopBinding kLoopBinding;

}  // namespace

namespace AnimationPass {
void AddLateStep(void (*step)(float, float)) { state().lateSteps.push_back(step); }
void Register(Animator* animator, int* slot) { state().animators.Add(animator, slot); }
void Register(Animation* player, int* slot) { state().players.Add(player, slot); }
void Unregister(Animator* animator, int* slot) { state().animators.Remove(animator, slot); }
void Unregister(Animation* player, int* slot) { state().players.Remove(player, slot); }
}  // namespace AnimationPass

}  // namespace redoubt
