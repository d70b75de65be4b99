#pragma once
// ButtonClickSound: the click of the button on its object, played once on `Source`.

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/audio.h"

namespace redoubt {

class ButtonClickSound : public Component {
 public:
  Ref<AudioSource> Source;
  const AudioClip* ClickSound = nullptr;

  /// Plays the click (nothing without a source or a clip).
  void PlayClick();

  void Awake() override;
  void OnDestroy() override;

 private:
  ListenerId listener_ = 0;
};

}  // namespace redoubt
