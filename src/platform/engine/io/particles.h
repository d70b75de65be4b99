#pragma once
// Particle systems, as state only: whether a system plays, emits and still has particles alive, and
// for how long. Written to the trace (kind "particles": play, stop).
//
// Time: scaled game time, as the usual engines simulate particles, unless `useUnscaledTime`.
// A system emits for `duration` seconds (without end when `loop`); its last particles live
// `startLifetime` seconds more, and it counts as playing until they are gone. `Stop()` ends the
// emission at once (isPlaying turns false; particles already out live on); `Clear()` removes them.
// With `playOnAwake` (the default) a system starts each time its object is activated.

#include "platform/engine/component.h"

namespace redoubt {

class ParticleSystem : public Component {
 public:
  float duration = 5;       ///< seconds of emission per cycle
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5;  ///< seconds a particle lives
  float startSpeed = 5;     ///< metres per second
  float startDelay = 0;     ///< seconds before the emission begins
  bool useUnscaledTime = false;

  /// Starts (or restarts when stopped; a playing system goes on). With children: every particle
  /// system on active objects below too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  bool isPlaying() const;
  bool isEmitting() const;
  bool isPaused() const;
  bool isStopped() const;
  /// True while it plays or particles are alive.
  bool IsAlive() const;
  /// Seconds since the emission began.
  float time() const;

  void OnEnable() override;

  // By-name forms (scene events, scenarios): with children.
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void ClearAll() { Clear(true); }
  void PauseAll() { Pause(true); }

 private:
  enum class State { Stopped, Playing, Paused };
  double Now() const;
  void PlayOne();
  void StopOne();
  State state_ = State::Stopped;
  double startedAt_ = 0;
  double pausedAt_ = 0;
  double aliveUntil_ = -1;  // after a stop: when the last particle dies
};

}  // namespace redoubt
