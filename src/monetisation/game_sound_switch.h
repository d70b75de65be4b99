#pragma once
// GameSoundSwitch: the game's sounds go quiet while a full-screen ad is up. It hears the ad
// controller's game-sound hook (off when an interstitial or rewarded ad opens, on when it closes)
// and mutes or unmutes `sources` (the scene's music, for instance) while it is enabled. A source the
// scene had muted itself stays muted when the sound comes back.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/events.h"

namespace redoubt {

class AudioSource;

class GameSoundSwitch : public Component {
 public:
  /// The sources muted while an ad is up (scene-set).
  std::vector<Ref<AudioSource>> sources;

  void OnEnable() override;
  void OnDisable() override;
  /// Game sound on (true) or off (false).
  void SetGameSound(bool on);

 private:
  ListenerId listener_ = 0;
  std::vector<Ref<AudioSource>> silenced_;  // muted by us, unmuted by us
};

}  // namespace redoubt
