#pragma once
// TempAudioTimer: on a pooled one-shot sound object. `DeactivateTimer` is run as a routine of the
// caller (the fire controller), so it stops when the caller's object is deactivated: it waits the
// clip's length (scaled), one more frame, then clears the clip and deactivates the sound object.

#include "platform/engine.h"

namespace redoubt {

class TempAudioTimer : public Component {
 public:
  /// The source to watch (the object's own when none is set).
  Ref<AudioSource> aSource;

  /// Run it with caller->StartCoroutine(timer->DeactivateTimer()).
  Routine DeactivateTimer();

  void Awake() override;
};

}  // namespace redoubt
