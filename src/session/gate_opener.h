#pragma once
// GateOpener: plays the gate animation of a level (the authored tween animations on its object).
// The level's scene events reach it through GameManager::OPenGate / OPenGateAll.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/tween/engine_binding.h"

namespace redoubt {

class GateOpener : public Component {
 public:
  /// The gate enabled last (it replaces any earlier one); none once it is destroyed.
  static inline Ref<GateOpener> instance;

  /// The tween animations on this object, taken when enabled; may be none.
  Ref<TweenAnimations> Anim;

  /// Plays the object's main animation; nothing without animations.
  void PlayAnim();
  /// Plays every animation with this id (exact); nothing without animations.
  void PlayAnim(std::string_view id);

  void OnEnable() override;
};

}  // namespace redoubt
