/*
 * Plays a sound when the button on the same object is clicked: Awake subscribes PlayClick to the
 * button and OnDestroy takes the subscription back.
 */
#include "progression/button_click_sound.h"

#include "platform/engine/io/ui_controls.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<ButtonClickSound> kButtonClickSound =
    Reflect<ButtonClickSound>("ButtonClickSound")
        .Field("Source", &ButtonClickSound::Source)
        .Field("ClickSound", &ButtonClickSound::ClickSound)
        .Method("PlayClick", &ButtonClickSound::PlayClick);

void ButtonClickSound::Awake() {
  Button* button = GetComponent<Button>();
  if (!button) return;
  Ref<ButtonClickSound> self(this);
  // The listener captures a Ref and checks it on every click instead of holding a bare this.
  listener_ = button->onClick.AddListener([self] {
    if (ButtonClickSound* s = self.get()) s->PlayClick();
  });
}

void ButtonClickSound::OnDestroy() {
  // A zero listener_ means Awake subscribed nothing, so nothing is removed.
  if (Button* button = GetComponent<Button>(); button && listener_) button->onClick.RemoveListener(listener_);
}

void ButtonClickSound::PlayClick() {
  AudioSource* source = Source.get();
  if (source && ClickSound) source->PlayOneShot(ClickSound);
}

}  // namespace redoubt
