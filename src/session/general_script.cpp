/*
 * Runs authored scene events on timers started by enabling and disabling the component. Both
 * enable paths, scaled and real-time, end in OnEnableEvent, which fires the enable events before
 * it considers the looped sequence. The sequence's handle is kept across enables, so a quick
 * disable and enable does not stack a second loop on one still running.
 */
#include "session/general_script.h"

#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<GeneralScript> kGeneralScript =
    Reflect<GeneralScript>("GeneralScript")
        .Field("onEnableWait", &GeneralScript::onEnableWait)
        .Field("IsRealtimeWait", &GeneralScript::IsRealtimeWait)
        .Field("RealTimeonEnableWait", &GeneralScript::RealTimeonEnableWait)
        .Field("onEnableEvents", &GeneralScript::onEnableEvents)
        .Field("onDisableWait", &GeneralScript::onDisableWait)
        .Field("onDisableEvents", &GeneralScript::onDisableEvents)
        .Field("executeLoopedSequence", &GeneralScript::executeLoopedSequence)
        .Field("sequenceWait", &GeneralScript::sequenceWait)
        .Field("sequenceCycle", &GeneralScript::sequenceCycle)
        .Field("sequenceStartDelay", &GeneralScript::sequenceStartDelay)
        .Field("sequenceEvents", &GeneralScript::sequenceEvents)
        .Method("OnEnableEvent", &GeneralScript::OnEnableEvent)
        .Method("OnDisableEvent", &GeneralScript::OnDisableEvent);

void GeneralScript::OnEnable() {
  if (IsRealtimeWait)
    StartCoroutine(RealtimeEnableWait());
  else
    Invoke("OnEnableEvent", onEnableWait);
}

void GeneralScript::OnDisable() { Invoke("OnDisableEvent", onDisableWait); }

void GeneralScript::OnEnableEvent() {
  onEnableEvents.Invoke();
  // A delayed call may land after the object went inactive: no routine can start then, and the
  // sequence would end at its first round anyway.
  if (executeLoopedSequence && !sequence_.IsRunning() && gameObject()->activeInHierarchy())
    sequence_ = StartCoroutine(LoopedSequence());
}

void GeneralScript::OnDisableEvent() { onDisableEvents.Invoke(); }

Routine GeneralScript::RealtimeEnableWait() {
  co_await WaitForSecondsRealtime{RealTimeonEnableWait};
  OnEnableEvent();
}

Routine GeneralScript::LoopedSequence() {
  co_await NextFrame{};
  // Checked between rounds only: a component disabled in mid-round, with its object still active,
  // finishes that round's calls first.
  while (isActiveAndEnabled()) {
    // The bound is inclusive, so a sequenceCycle of 1 runs i = 0 and 1; a negative one makes no
    // calls and leaves only the pause below.
    for (int i = 0; i <= sequenceCycle; ++i) {
      sequenceEvents.Invoke();
      co_await WaitForSeconds{sequenceWait};
    }
    // This adds to the wait after the last call: with the defaults, rounds start about 0.2 + 0.2 +
    // 3 = 3.4 s apart.
    co_await WaitForSeconds{sequenceStartDelay};
  }
}

}  // namespace redoubt
