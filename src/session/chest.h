#pragma once
// Chest: the special box's opening effect.

#include "platform/engine/component.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/io/particles.h"

namespace redoubt {

class Chest : public Component {
 public:
  /// The opening sound; skipped when absent.
  Ref<AudioSource> openSound;
  /// The opening burst; may be absent.
  Ref<ParticleSystem> chestOpenParticle;

  /// Plays the sound and the particles (with their children).
  void ChestOPen();
};

}  // namespace redoubt
