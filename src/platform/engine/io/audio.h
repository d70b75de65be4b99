#pragma once
// Sound sources, as state only: nothing is heard, but what plays, for how long, and what stops is
// kept and written to the trace (kind "audio": play, oneShot, stop, pause).
//
// Time: sources keep their state in real (unscaled) time, as the usual engines' audio does: a game
// paused by time scale 0 does not stop their clocks (the window's sound output holds the world's
// sounds while the game is paused; sound_output.h). A clip plays for its length, then `isPlaying` turns false
// (a looping clip plays until stopped). `isPlaying` is also true while a one-shot plays.
// Disabling the source (or its object) stops it; with `playOnAwake` (the default) it starts its clip
// each time it is enabled.
//
// An audio output (the window's sound) follows the sources through `AudioSource::Events()` and
// reads their volume, mute and loop as they change; `AudioListener` holds the game's switches over
// every sound: `pause` silences everything (the game sets it while a full-screen ad is up) and
// `volume` scales it.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/io/assets.h"
#include "platform/engine/io/fraction.h"

namespace redoubt {

/// What a source did, as an audio output hears of it.
enum class AudioSourceEvent { Play, OneShot, Stop, Pause, UnPause };

struct AudioListener {
  /// Silences every source while true.
  static inline bool pause = false;
  /// Scales every source, 0 … 1.
  static inline float volume = 1.0f;
};

class AudioSource : public Component {
 public:
  /// Raised by Play (the source's clip), PlayOneShot (the one-shot clip and its volume scale), Stop,
  /// Pause and UnPause: (source, event, clip, volume scale).
  static Event<AudioSource&, AudioSourceEvent, const AudioClip*, float>& Events();

  const AudioClip* clip = nullptr;
  Fraction volume{1};
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  /// 0: heard the same everywhere (2D); 1: fully positioned in the world (3D).
  Fraction spatialBlend{0};

  /// Starts `clip` from its beginning (nothing without a clip).
  void Play();
  /// Plays `oneShot` once on top of whatever plays, at `volumeScale` × volume; `clip` is unchanged.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  /// Seconds into the clip (0 when stopped).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct AudioSourceRegistration;
  enum class State { Stopped, Playing, Paused };
  float Elapsed() const;
  void PlayOneShotOf(const AudioClip* oneShot) { PlayOneShot(oneShot); }
  State state_ = State::Stopped;
  double startedAt_ = 0;    // real time of Play, moved on by pauses
  double pausedAt_ = 0;
  // Real times. Room for a few is made with the source, so that a pooled source's first one-shot
  // (a missile's blast, a shot's sound) allocates nothing.
  std::vector<double> oneShotEnds_ = [] {
    std::vector<double> ends;
    ends.reserve(4);
    return ends;
  }();
};

}  // namespace redoubt
