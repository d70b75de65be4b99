// GameManager: the headshot pop-up, the special box (briefcase) offer, gates, the camera and events.

#include "monetisation/ads_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/ui_shortcuts.h"
#include "session/game_manager.h"
#include "session/gate_opener.h"

namespace redoubt {

void GameManager::PlayHeadshotPop() {
  // Counted before the picture check, so a head kill still adds to the tally when no pop-up image
  // is set.
  headshotcount += 1;
  Image* image = headshotImage.get();
  if (!image) return;
  // A head kill during the pop-up of the last one starts the pop-up again from its beginning.
  headshotPop_.Kill();
  // The killed run may have stopped half faded or enlarged, so visibility, colour and scale are
  // all set back before the new one starts.
  image->gameObject()->SetActive(true);
  image->color = Color::white();
  Transform* t = image->transform();
  t->SetLocalScale(Vector3(0, 0, 0));

  Ref<Image> ref(image);
  headshotPop_ = Tweens::Sequence();
  // Grows to 1.2 by 0.2 s, holds until 0.7 s, then fades while swelling to 2.0 and ends at 1.0 s;
  // Join runs alongside the fade, not after it.
  headshotPop_.Append(Tweens::Scale(t, 1.2f, 0.2f).SetEase(Ease::OutBack))
      .AppendInterval(0.5f)
      .Append(Tweens::Fade(image, 0.0f, 0.3f))
      .Join(Tweens::Scale(t, 2.0f, 0.3f))
      .OnComplete([ref] {
        Image* done = ref.get();
        if (!done) return;
        done->gameObject()->SetActive(false);
        done->transform()->SetLocalScale(Vector3::one());
        done->color = Color::white();
      });
  Tweens::LinkTo(headshotPop_, image->gameObject());
}

void GameManager::OPenRewardPop() {
  SetShown(GamePlayPanel, false);
  SetShown(OpenBagPopUpPanel, true);
}

void GameManager::openCase() {
  // The reward callback may run after this controller is gone, so it holds a Ref and checks it
  // instead of capturing this.
  Ref<GameManager> self(this);
  AdsManager::ShowRewardedAd(
      [self] {
        if (GameManager* gm = self.get()) gm->BriefCasereward();
      },
      "Specialbox_get");
}

void GameManager::BriefCasereward() {
  if (Animator* briefcase = Currentbriefcase.get()) briefcase->Play("Opencase");
  IschestOPen = true;
  SetShown(OpenBagPopUpPanel, false);
  // The method is given by name, so renaming it means changing this text too.
  Invoke("CompleteAfterSpecialBox", 3.0f);
}

void GameManager::HoldCompletionForSpecialBox() { boxHoldsCompletion_ = true; }

void GameManager::CompleteAfterSpecialBox() {
  // Released first, because LevelComplete sets the call aside while the hold is on.
  boxHoldsCompletion_ = false;
  LevelComplete();
}

void GameManager::OPenGate() {
  if (GateOpener* gate = GateOpener::instance.get()) gate->PlayAnim();
}

void GameManager::OPenGateAll(std::string_view id) {
  if (GateOpener* gate = GateOpener::instance.get()) gate->PlayAnim(id);
}

void GameManager::SetCameraPositon(Transform* target) {
  kit::ThirdPersonCamera* camera = thirdpersoncamera.get();
  if (!camera || !target) return;
  // The pose is copied once; the camera is not attached to the target.
  camera->transform()->SetPositionAndRotation(target->position(), target->rotation());
}

void GameManager::SendFireBaseEvent(std::string_view Name) { AdsManager::SendFirebaseEevents(Name); }

}  // namespace redoubt
