#pragma once
// GeneralScript: the scene's general-purpose timed events. Authored calls run a while after the
// object is enabled and after it is disabled, and optionally a looped sequence repeats while the
// component stays active and enabled.
//
// Timing: the enable wait is scaled (a delayed call of OnEnableEvent) unless `IsRealtimeWait` asks
// for real seconds (a routine, which deactivating the object stops); the disable wait is a delayed
// call of OnDisableEvent in scaled time, which still runs after the object has gone inactive.
// Looped sequence: one frame's wait, then rounds while the component is active and enabled at the
// start of the round: `sequenceEvents` `sequenceCycle` + 1 times, each followed by `sequenceWait`
// seconds, then `sequenceStartDelay` seconds. With the defaults: two calls 0.2 s apart, 3 s pause.

#include "platform/engine/component.h"
#include "platform/engine/events.h"
#include "platform/engine/routine.h"

namespace redoubt {

class GeneralScript : public Component {
 public:
  /// Scaled seconds from enabling to OnEnableEvent.
  float onEnableWait = 0.0f;
  /// Wait `RealTimeonEnableWait` real seconds instead (it goes on while the game is paused).
  bool IsRealtimeWait = false;
  float RealTimeonEnableWait = 0.0f;
  SceneEvent onEnableEvents;
  /// Scaled seconds from disabling to OnDisableEvent.
  float onDisableWait = 0.0f;
  SceneEvent onDisableEvents;
  /// OnEnableEvent also starts the looped sequence.
  bool executeLoopedSequence = false;
  /// Scaled seconds after each call of the sequence.
  float sequenceWait = 0.2f;
  /// Calls per round minus one.
  int sequenceCycle = 1;
  /// Scaled seconds between rounds.
  float sequenceStartDelay = 3.0f;
  SceneEvent sequenceEvents;

  void OnEnable() override;
  void OnDisable() override;
  /// Invokes `onEnableEvents`; with `executeLoopedSequence`, starts the looped sequence unless one
  /// is running already (two would call the sequence twice as often).
  void OnEnableEvent();
  /// Invokes `onDisableEvents`.
  void OnDisableEvent();

 private:
  Routine RealtimeEnableWait();
  Routine LoopedSequence();
  RoutineHandle sequence_;
};

}  // namespace redoubt
