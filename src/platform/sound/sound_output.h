#pragma once
// SoundOutput: the game's audio sources heard through SDL2's audio. Only the window opens one;
// headless runs stay silent.
//
// It follows the sources through AudioSource::Events(): a source's Play starts its clip (replacing
// what the source played before), PlayOneShot mixes a one-shot over it, Stop silences both, Pause
// and UnPause hold and resume the clip. Once a frame (Sync) it reads each sounding source's volume,
// mute and loop, and drops the voices of sources that were disabled or destroyed. Sources placed in
// the world (`spatialBlend`) fall off with their distance from the listener, the object tagged
// "MainCamera": full within 8 m, then in inverse proportion. Everything is
// silent while `AudioListener::pause` is set or the application is in the background, and scaled
// by `AudioListener::volume`. While the game is paused by time scale 0 (the fail panel, a rating
// asked for) the sounds of the game world hold where they are and go on when time runs again; music
// and the interface's clicks and rewards, which menus play in real time, sound on. Clips are synthesised once each, when first played (clip_synth.h).
//
// The mixing runs on SDL's audio thread; the voices it reads change only under the device's lock.

#include <memory>
#include <string>

namespace redoubt {
class AudioSource;
}

namespace redoubt::sound {

class SoundOutput {
 public:
  SoundOutput();
  /// Closes the device.
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  /// Opens the default audio device (SDL_AUDIODRIVER chooses the driver; "dummy" plays into
  /// nothing). False with `error` when no device opens.
  bool Open(std::string* error);
  /// Once a frame, after the game's frame.
  void Sync();
  /// Voices sounding now (one-shots and clips).
  int voices() const;
  /// The gain the source's clip plays at, as of the last Sync (0 when it plays none).
  float gainOf(const AudioSource& source) const;
  /// Seconds of its clip or one-shots the source has sounded so far (the furthest of its voices).
  double playedSeconds(const AudioSource& source) const;
  /// Frames of samples mixed so far.
  long long mixedFrames() const;

  static constexpr int kSampleRate = 48000;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace redoubt::sound
