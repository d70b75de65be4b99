/*
 * Sends the motor found for an animator "OnFinishCustomAction" when a state carrying this
 * behaviour exits; without a motor, nothing is sent.
 */
#include "platform/kit/custom_animation.h"

#include "platform/kit/character_motor.h"

namespace redoubt::kit {

void CustomAnimation::OnStateExit(Animator* animator, const AnimatorStateInfo&, int) {
  if (CharacterMotor* motor = CharacterMotor::Of(animator)) motor->SendMessage("OnFinishCustomAction");
}

static const StateBehaviourRegistration<CustomAnimation> kCustomAnimationType =
    Reflect<CustomAnimation>("CustomAnimation");

}  // namespace redoubt::kit
