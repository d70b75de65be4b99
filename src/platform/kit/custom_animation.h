#pragma once
// CustomAnimation: the animator-state behaviour that ends a character's custom action. Put on the
// states a custom action plays (in the controller asset: "behaviours": [{"type":
// "CustomAnimation"}]); when such a state is left, the motor that owns the animator (found in the
// kit's animator-to-motor map) is sent "OnFinishCustomAction".

#include "platform/engine/animation/state_machine_behaviour.h"

namespace redoubt::kit {

class CustomAnimation : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace redoubt::kit
