#pragma once
// PlayerMotorExtension: the game's steps on the player's character motor — the special-box
// (briefcase) sequence and the revive after a failure. It sits on the player's object beside the
// kit motor; the player's animations call its steps by name as animation events.
//
// Special box: OPenBreifCase (kneel) → BreifCaseIdle (firing stops, TakeKnife 1 s later, scaled) →
// TakeKnife (knife in hand, the offer pop-up) → either the offer's rewarded ad
// (GameManager::BriefCasereward) or PlayCaseAnim (case opens, Complete 2 s later, scaled) → the
// level's completion.
// Revive: WatchAdToRevivie asks for a rewarded ad at "Revive"; only its reward runs Revive, which
// unpauses, closes the fail panel and brings the player back at full health. Waves, roster and
// stored progress are untouched.

#include "platform/engine/component.h"
#include "platform/tween.h"

namespace redoubt {

namespace kit {
class CharacterMotor;
}
class Animator;

class PlayerMotorExtension : public Component {
 public:
  /// Layer of the player's animator that carries the case-opening pose.
  static constexpr int kCaseLayer = 13;
  /// Seconds over which that layer's weight eases to 0.
  static constexpr float kCaseLayerFade = 0.5f;
  /// Inventory index of the knife.
  static constexpr int kKnifeWeapon = 3;

  /// The box takes the level's end (GameManager::HoldCompletionForSpecialBox); trigger "OpenBag" on
  /// the player's animator.
  void OPenBreifCase();
  /// Animation event: logs "OpenBag", GameManager::Iscomplete = true, TakeKnife 1 s later (scaled).
  void BreifCaseIdle();
  /// The player input's weapon 3 (message "inputWeapon"), then GameManager::OPenRewardPop.
  void TakeKnife();
  /// Animation event: the case opens, the case layer fades to 0, Complete 2 s later (scaled).
  void PlayCaseAnim();
  /// The box's way has run: GameManager::CompleteAfterSpecialBox (the level completes).
  void Complete();
  /// A rewarded ad at "Revive" with Revive as its payout.
  void WatchAdToRevivie();
  /// The payout: unpause, hide the fail panel, isFail = false, full health, motor alive again.
  void Revive();

  void OnDestroy() override;

 private:
  kit::CharacterMotor* Motor() const;
  Animator* PlayerAnimator() const;
  TweenHandle caseLayerFade_;
};

}  // namespace redoubt
