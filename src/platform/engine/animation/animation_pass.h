#pragma once
// The animation pass: the Animation-phase system that advances every enabled animator and legacy
// clip player once per frame, in the order they were enabled, and then runs the late steps that
// build on their results (the aim-IK solvers). The loop dispatches OnAnimatorIK after it.

namespace redoubt {

class Animator;
class Animation;

namespace AnimationPass {
/// A step run after every animator and clip player has advanced, each frame, in the order added.
/// Gets the frame's scaled and unscaled deltas in seconds. Steps stay for the life of the program.
void AddLateStep(void (*step)(float scaledDelta, float unscaledDelta));

// Bookkeeping of the components themselves: enabled ones on active objects are stepped. `slot` is
// the component's own record of its place, kept up to date by the pass (-1 when not registered).
void Register(Animator* animator, int* slot);
void Register(Animation* player, int* slot);
void Unregister(Animator* animator, int* slot);
void Unregister(Animation* player, int* slot);
}  // namespace AnimationPass

}  // namespace redoubt
