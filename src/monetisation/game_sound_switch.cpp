#include "monetisation/game_sound_switch.h"

#include "monetisation/ad_controller.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/reflect.h"

namespace redoubt {
namespace {

const TypeRegistration<GameSoundSwitch> kGameSoundSwitch = Reflect<GameSoundSwitch>("GameSoundSwitch")
                                                               .Field("sources", &GameSoundSwitch::sources)
                                                               .Method("SetGameSound", &GameSoundSwitch::SetGameSound);

}  // namespace

void GameSoundSwitch::OnEnable() {
  Ref<GameSoundSwitch> self(this);
  listener_ = AdController::updateGameSoundMethod.Add([self](bool on) {
    if (GameSoundSwitch* s = self.get()) s->SetGameSound(on);
  });
}

void GameSoundSwitch::OnDisable() {
  AdController::updateGameSoundMethod.Remove(listener_);
  listener_ = 0;
  // Leaving with an ad up must not leave the scene's sounds muted for good.
  SetGameSound(true);
}

void GameSoundSwitch::SetGameSound(bool on) {
  if (on) {
    for (Ref<AudioSource>& source : silenced_)
      if (AudioSource* s = source.get()) s->mute = false;
    silenced_.clear();
    return;
  }
  for (Ref<AudioSource>& source : sources) {
    AudioSource* s = source.get();
    if (!s || s->mute) continue;  // none, or muted already (by the scene or by us)
    s->mute = true;
    silenced_.push_back(source);
  }
}

}  // namespace redoubt
