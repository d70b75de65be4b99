/*
 * Runs the special-box sequence and the revive as short steps, each looking up what it needs
 * afresh and skipping whatever is absent. Steps hand over through delayed calls by name or an ad
 * callback, so none blocks while it waits. Progress flags and panels live in GameManager; the one
 * piece of state kept here is the handle of the layer fade.
 */
#include "session/player_motor_extension.h"

#include "monetisation/ads_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/kit/character_health.h"
#include "platform/kit/character_motor.h"
#include "platform/tween/engine_binding.h"
#include "session/game_manager.h"

namespace redoubt {

// The strings "TakeKnife" and "Complete" must stay equal to those passed to Invoke below.
static const TypeRegistration<PlayerMotorExtension> kPlayerMotorExtension =
    Reflect<PlayerMotorExtension>("PlayerMotorExtension")
        .Method("OPenBreifCase", &PlayerMotorExtension::OPenBreifCase)
        .Method("BreifCaseIdle", &PlayerMotorExtension::BreifCaseIdle)
        .Method("TakeKnife", &PlayerMotorExtension::TakeKnife)
        .Method("PlayCaseAnim", &PlayerMotorExtension::PlayCaseAnim)
        .Method("Complete", &PlayerMotorExtension::Complete)
        .Method("WatchAdToRevivie", &PlayerMotorExtension::WatchAdToRevivie)
        .Method("Revive", &PlayerMotorExtension::Revive);

kit::CharacterMotor* PlayerMotorExtension::Motor() const { return GetComponent<kit::CharacterMotor>(); }

// The motor's own animator wins over one on this object; the result may be null, so callers test
// it.
Animator* PlayerMotorExtension::PlayerAnimator() const {
  if (kit::CharacterMotor* motor = Motor())
    if (Animator* animator = motor->Animator()) return animator;
  return GetComponent<Animator>();
}

void PlayerMotorExtension::OPenBreifCase() {
  // From here the box's way ends the level (GameManager::CompleteAfterSpecialBox), not the roster.
  if (GameManager* gm = GameManager::instance.get()) gm->HoldCompletionForSpecialBox();
  if (Animator* animator = PlayerAnimator()) animator->SetTrigger("OpenBag");
}

void PlayerMotorExtension::BreifCaseIdle() {
  Debug::LogError("OpenBag");
  if (GameManager* gm = GameManager::instance.get()) gm->Iscomplete = true;
  Invoke("TakeKnife", 1.0f);
}

void PlayerMotorExtension::TakeKnife() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Without an input object the knife is skipped but the pop-up still opens.
  if (GameObject* input = gm->thirdPersonInput.get()) input->SendMessage("inputWeapon", Variant(kKnifeWeapon));
  gm->OPenRewardPop();
}

void PlayerMotorExtension::PlayCaseAnim() {
  GameManager* gm = GameManager::instance.get();
  if (Animator* briefcase = gm ? gm->Currentbriefcase.get() : nullptr) briefcase->Play("Opencase");
  if (Animator* animator = PlayerAnimator()) {
    Ref<Animator> ref(animator);
    // Ends an earlier fade first, so a repeated call never leaves two tweens writing the same
    // layer weight.
    caseLayerFade_.Kill();
    // The tween outlives this call, so both lambdas hold a weak reference and test it on each use.
    caseLayerFade_ = Tweens::To([ref] { return ref ? ref->GetLayerWeight(kCaseLayer) : 0.0f; },
                                [ref](float w) {
                                  if (Animator* a = ref.get()) a->SetLayerWeight(kCaseLayer, w);
                                },
                                0.0f, kCaseLayerFade);
    Tweens::LinkTo(caseLayerFade_, animator);
  }
  // Scheduled outside the animator test, so the level still completes when there is nothing to
  // fade.
  Invoke("Complete", 2.0f);
}

void PlayerMotorExtension::Complete() {
  if (GameManager* gm = GameManager::instance.get()) gm->CompleteAfterSpecialBox();
}

void PlayerMotorExtension::WatchAdToRevivie() {
  // The player may be destroyed before the ad pays out; the reward then does nothing.
  Ref<PlayerMotorExtension> self(this);
  AdsManager::ShowRewardedAd(
      [self] {
        if (PlayerMotorExtension* motor = self.get()) motor->Revive();
      },
      "Revive");
}

void PlayerMotorExtension::Revive() {
  if (GameManager* gm = GameManager::instance.get()) {
    gm->PauseGame(false);
    if (GameObject* panel = gm->LevelFailedPanel.get()) panel->SetActive(false);
    if (GameObject* controls = gm->GamePlayPanel.get()) controls->SetActive(true);
    gm->isFail = false;
  }
  // Asks for the whole maximum, so from 0 of 100 it heals 100.
  if (kit::CharacterHealth* health = GetComponent<kit::CharacterHealth>()) health->Heal(health->MaxHealth);
  if (kit::CharacterMotor* motor = Motor()) motor->Resurrect();
}

// The fade is linked to the animator, which may outlive this component, so it is ended here too.
void PlayerMotorExtension::OnDestroy() { caseLayerFade_.Kill(); }

}  // namespace redoubt
