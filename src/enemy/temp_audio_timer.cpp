#include "enemy/temp_audio_timer.h"

namespace redoubt {

void TempAudioTimer::Awake() {
  if (!aSource) aSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

Routine TempAudioTimer::DeactivateTimer() {
  // The routine belongs to the caller: this component and its object are reached through Refs,
  // since the ring may hand the object out again meanwhile or the scene may drop it.
  Ref<TempAudioTimer> self(this);
  if (aSource && aSource->clip) co_await WaitForSeconds{aSource->clip->length};
  co_await NextFrame();
  if (!self) co_return;
  if (self->aSource) self->aSource->clip = nullptr;
  self->gameObject()->SetActive(false);
}

static const TypeRegistration<TempAudioTimer> reg =
    Reflect<TempAudioTimer>("TempAudioTimer").Field("aSource", &TempAudioTimer::aSource);

}  // namespace redoubt
