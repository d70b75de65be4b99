/*
 * Exercises single tweens through the engine: a test creates one with a getter, a setter, an end
 * value and a duration, sets options on the returned handle, then steps frames and compares the
 * value and the callback journal. Expected numbers are mostly worked out for a linear ease, so
 * progress equals elapsed time over duration. Options such as loops and delay must be set before
 * the first step. Handles are also used after their tween, its target or its engine is gone, where
 * they have to do nothing. The last test uses the shared default engine, which it clears when
 * done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace redoubt {
namespace {

using testing::TweenFixture;

class ValueTween : public TweenFixture {};

TEST_F(ValueTween, MovesFromTheCurrentValueToTheEndAndCompletesOnce) {
  value = 2.0f;
  int completions = 0;
  TweenHandle h = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsPlaying());
  Step(0.25f);
  // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
  EXPECT_FLOAT_EQ(value, 4.0f);
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 6.0f);
  Step(0.5f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  // An extra frame after the end must not fire completion a second time.
  Step(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(ValueTween, DefaultEaseIsOutQuad) {
  FloatTween(10.0f, 1.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(ValueTween, SixtyFramesOfOneSixtiethFinishAOneSecondTweenOnTheLastFrame) {
  int completions = 0;
  FloatTween(1.0f, 1.0f).OnComplete([&] { ++completions; });
  // Sixty additions of 1/60 in float need not sum to exactly 1, so the tween has to finish on
  // frame 60 even if its clock is a hair short, and not on frame 59.
  Run(59, 1.0f / 60.0f);
  EXPECT_EQ(completions, 0);
  Step(1.0f / 60.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(ValueTween, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  TweenHandle h = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(0.25f);
  EXPECT_EQ(value, 0.0f);
  value = 6.0f;  // the game moves the value during the delay
  Step(0.25f);   // delay over: starts from 6
  EXPECT_EQ(value, 6.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 8.0f);
  // Elapsed leaves out the delay: 1.0 s has been stepped, of which 0.5 s was waiting.
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
}

TEST_F(ValueTween, CallbacksFireInLifecycleOrder) {
  TweenHandle h = FloatTween(1.0f, 0.5f)
                      .OnStart([&] { events.push_back("start"); })
                      .OnUpdate([&] { events.push_back("update"); })
                      .OnStepComplete([&] { events.push_back("step"); })
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
  Step(0.25f);
  Step(0.25f);
  // On the last frame the update comes first, then the loop end, completion and kill. Start comes
  // once, ahead of the first update.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
  EXPECT_FALSE(h.IsActive());
}

struct LoopCase {
  const char* name;
  LoopType type;
  float at[4];  // value after 0.5, 1.0, 1.5 and 2.0 s
};

TEST_F(ValueTween, TwoLoopsOfEachLoopType) {
  // At exactly 1.0 s the first loop is over and the value is that of the second loop's start: 0
  // for restart, 10 for the other two. At 2.0 s no loop follows, so restart stays at 10.
  // Incremental adds the distance again, from 10 to 20.
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, {5.0f, 0.0f, 5.0f, 10.0f}},
      {"yoyo", LoopType::Yoyo, {5.0f, 10.0f, 5.0f, 0.0f}},
      {"incremental", LoopType::Incremental, {5.0f, 10.0f, 15.0f, 20.0f}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int steps = 0, completions = 0;
    TweenHandle h = FloatTween(10.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(2, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completions; });
    for (int i = 0; i < 4; ++i) {
      Step(0.5f);
      EXPECT_FLOAT_EQ(value, c.at[i]) << "after " << 0.5f * static_cast<float>(i + 1) << " s";
      // Integer division gives 0, 1, 1, 2: a loop ends on every second half-second step.
      EXPECT_EQ(steps, (i + 1) / 2);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(ValueTween, YoyoMirrorsTheEaseOnTheWayBack) {
  // Out-quad forwards, so the way back starts slowly near the end value: at 1.25 s the value is
  // where the forward pass was at 0.75 s.
  FloatTween(10.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  Step(0.75f);
  const float forward = value;
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, forward);
}

TEST_F(ValueTween, EndlessLoopsNeverCompleteUntilAskedTo) {
  int completions = 0;
  TweenHandle h = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
  // 10.25 s is ten whole loops and a quarter of the eleventh, which gives 2.5.
  Run(41, 0.25f);  // 10.25 s
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(h.CompletedLoops(), 10);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(std::isinf(h.Duration()));
  h.Complete();  // ends the current loop
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, RealTimeTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
  float scaled = 0.0f;
  // True makes the tween follow the second argument of Update, the real time, in place of the
  // scaled one.
  TweenHandle real = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  TweenHandle game = engine.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  bool called = false;
  // The last argument picks real time for the delayed call in the same way, so 0.3 s pass while
  // the game time stands still.
  engine.DelayedCall(0.3f, [&] { called = true; }, true);
  for (int i = 0; i < 30; ++i) Step(0.0f, 1.0f / 60.0f);  // paused game, 0.5 s of real time
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(real.IsActive());
  EXPECT_TRUE(called);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_TRUE(game.IsActive());
}

TEST_F(ValueTween, SlowMotionStretchesScaledTweensOnly) {
  float scaled = 0.0f;
  FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  engine.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // Both tweens last 1 s, but this frame is worth 0.5 s to the real-time one and 0.25 s to the
  // scaled one.
  Step(0.25f, 0.5f);  // time scale 0.5
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(ValueTween, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  TweenHandle a = FloatTween(10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { events.push_back("a complete"); })
                      .OnKill([&] { events.push_back("a kill"); });
  Step(0.5f);
  // A plain Kill leaves the value where it is and runs the kill callback without the completion
  // one.
  a.Kill();
  EXPECT_FLOAT_EQ(value, 5.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a kill"}));

  events.clear();
  TweenHandle b = FloatTween(0.0f, 1.0f)
                      .OnComplete([&] { events.push_back("b complete"); })
                      .OnKill([&] { events.push_back("b kill"); });
  // Called before any step: the tween still has to jump from 5 to its end value 0 and report
  // completion before the kill.
  b.Kill(true);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"b complete", "b kill"}));
}

TEST_F(ValueTween, CompleteDuringTheDelayReadsTheStartAndEnds) {
  int completions = 0;
  TweenHandle h = FloatTween(3.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
  Step(1.0f);
  // Only 1 s of the 5 s delay has passed, so the tween has not started yet and must do so here
  // before it can end.
  h.Complete();
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
  // The setter writes through a pointer that dies with its object; the link says when.
  auto object = std::make_unique<float>(0.0f);
  float* raw = object.get();
  bool alive = true;
  int setterCalls = 0;
  // Captures the bare pointer by value, so a call after the object is destroyed would write to
  // freed memory. The counter shows whether one was made.
  auto set = [raw, &setterCalls](float v) { *raw = v, ++setterCalls; };
  TweenHandle h = engine.To([raw] { return *raw; }, set, 1.0f, 1.0f)
                      .SetLink([&] { return alive; })
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
  Step(0.25f);
  EXPECT_EQ(setterCalls, 1);
  // The link has to turn false before the next step, since that is when the engine asks whether
  // the target is still there.
  alive = false;
  object.reset();
  Step(0.25f);
  h.Complete();
  h.Kill(true);
  EXPECT_EQ(setterCalls, 1);
  // A tween that stops because its target is gone runs neither its completion nor its kill
  // callback, and the later Complete and Kill calls do not bring them about.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, TargetGoneBeforeTheFirstStepIsNeverRead) {
  bool getterCalled = false;
  // The comma expression sets the flag and then returns 0, so even a single read of the start
  // value would show.
  TweenHandle h = engine.To([&] { return getterCalled = true, 0.0f; }, [](float) {}, 1.0f, 1.0f)
                      .SetLink([] { return false; });
  Step(0.1f);
  EXPECT_FALSE(getterCalled);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, StaleHandlesDoNothingEvenAfterTheirSlotIsReused) {
  TweenHandle old = FloatTween(1.0f, 0.1f);
  Step(0.1f);  // completes; the slot is recycled at the end of the update
  ASSERT_FALSE(old.IsActive());
  float other = 0.0f;
  TweenHandle fresh = engine.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // Asserted because the rest rests on it: with a different slot, the calls on the old handle
  // could not reach the new tween anyway.
  ASSERT_EQ(old.id().slot, fresh.id().slot);  // the same record, a new generation
  old.Kill();
  old.Pause();
  // If this got through to the new tween, its duration would be 5 s instead of the 1 s checked
  // below.
  old.SetLoops(5);
  Step(0.5f);
  EXPECT_FLOAT_EQ(other, 0.5f);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.Duration(), 1.0f);

  // A default-made handle refers to no tween; calls on it do nothing and its duration reads 0.
  TweenHandle none;
  EXPECT_FALSE(none.IsActive());
  none.Complete();
  none.Restart();
  EXPECT_EQ(none.Duration(), 0.0f);
}

TEST_F(ValueTween, HandlesOutliveTheirEngine) {
  // Declared outside the block so that it survives the engine that filled it.
  TweenHandle h;
  {
    TweenEngine local;
    h = local.To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(h.IsActive());
  }
  TweenEngine next;  // takes the registry place of the first one
  // The old handle must not find its way to the new engine, even though that one sits in the same
  // place.
  EXPECT_FALSE(h.IsActive());
  h.Kill();
}

TEST_F(ValueTween, PausePlayAndRestart) {
  // Keeping the tween after completion is what lets Restart work further down. The start callback
  // is recorded because a restart has to fire it again.
  TweenHandle h = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnStart([&] {
    events.push_back("start");
  });
  Step(0.5f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  // Time spent paused doesn't count: the value stays at 5, and half a second after Play it reaches
  // 10.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  h.Play();
  Step(0.5f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(h.IsActive());  // kept after completion
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  EXPECT_EQ(value, 0.0f);  // back to the start value it read the first time
  Step(0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "start"}));
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, RestartOfAKeptTweenWhoseTargetIsGoneDoesNotTouchIt) {
  bool alive = true;
  int writes = 0;
  TweenHandle h = engine.To([&] { return value; }, [&](float v) { value = v, ++writes; }, 1.0f, 0.5f)
                      .SetAutoKill(false)
                      .SetLink([&] { return alive; });
  Step(0.5f);
  ASSERT_TRUE(h.IsComplete());
  alive = false;
  // A restart normally writes the start value back at once; with the link false it must end the
  // tween instead, leaving the count at the one write of the first run.
  h.Restart();
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ValueTween, KillAndCompleteByIdAndByTarget) {
  int gate = 0, door = 0;
  float a = 0, b = 0, c = 0, d = 0;
  auto tween = [&](float& v) { return engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f); };
  tween(a).SetId("gate").OnKill([&] { ++gate; });
  tween(b).SetId("gate").OnKill([&] { ++gate; });
  tween(c).SetId(7).SetTarget(&door).OnKill([&] { ++door; });
  tween(d).SetId("7");  // text "7" is not number 7
  EXPECT_TRUE(engine.IsTweening("gate"));
  // Kill by id returns how many tweens it ended, here the two that share the text id.
  EXPECT_EQ(engine.Kill("gate"), 2);
  EXPECT_EQ(gate, 2);
  EXPECT_FALSE(engine.IsTweening("gate"));
  EXPECT_EQ(engine.Kill("nothing"), 0);
  EXPECT_TRUE(engine.IsTweeningTarget(&door));
  // Completing by target moves c to its end and, as auto-kill is on, runs its kill callback too.
  EXPECT_EQ(engine.CompleteTarget(&door), 1);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(door, 1);
  // Number 7 belonged to c, which has just finished, so nothing matches; text "7" still finds d.
  EXPECT_EQ(engine.Complete(7), 0);
  EXPECT_EQ(engine.Complete("7"), 1);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(engine.ActiveCount(), 0);
}

TEST_F(ValueTween, FromAndRelative) {
  value = 4.0f;
  // From turns the tween round: the given 10 becomes the start and the current 4 the end, so
  // half-way is 7.
  FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_EQ(value, 10.0f);  // jumps to the given value at once
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 7.0f);
  Step(0.5f);
  EXPECT_EQ(value, 4.0f);

  // Relative adds the given value to the current one: 4 + 3 = 7.
  FloatTween(3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
  Step(1.0f);
  EXPECT_EQ(value, 7.0f);

  // With both set, the start is the offset from the current value, 7 - 2 = 5, and the tween
  // returns to 7.
  FloatTween(-2.0f, 1.0f).SetEase(Ease::Linear).SetRelative().From();
  EXPECT_EQ(value, 5.0f);
  Step(1.0f);
  EXPECT_EQ(value, 7.0f);
}

TEST_F(ValueTween, OtherValueTypes) {
  Vector3 position{0, 0, 0};
  Color color{1, 1, 1, 1};
  Quaternion rotation = Quaternion::identity();
  Vector2 anchored{100, 0};
  engine.To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{2, 4, -6}, 1.0f).SetEase(Ease::Linear);
  engine.To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 1, 1, 0}, 1.0f).SetEase(Ease::Linear);
  engine.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Quaternion::Euler(0, 90, 0), 1.0f)
      .SetEase(Ease::Linear);
  engine.To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{0, 50}, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(position.y, 2.0f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
  // Half of a 90 degree turn about one axis is 45 degrees; the angle is compared loosely because
  // it comes back through a conversion from the quaternion.
  EXPECT_NEAR(rotation.eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(anchored.x, 50.0f);
  Step(0.5f);
  // The end values are compared exactly, so the last step has to write the given end and not an
  // interpolated value close to it.
  EXPECT_EQ(position, (Vector3{2, 4, -6}));
  EXPECT_EQ(color, (Color{1, 1, 1, 0}));
  EXPECT_EQ(rotation, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(anchored, (Vector2{0, 50}));
}

TEST_F(ValueTween, WholeNumberCounterShowsEveryValue) {
  // A count-up label: 0 to 25 over 1 s at 60 frames per second shows each number on the way.
  int shown = 0;
  std::vector<int> changes;
  engine
      .To([&] { return shown; },
          [&](int v) {
            // Keeps the first write even if it equals the starting 0, and after that just the
            // changes.
            if (v != shown || changes.empty()) changes.push_back(v);
            shown = v;
          },
          25, 1.0f)
      .SetEase(Ease::Linear);
  Run(60, 1.0f / 60.0f);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), 25);
  // 25 over 60 frames is about 0.42 per frame, less than one, so each recorded number must be
  // exactly one above the last. A skipped number or a step back would fail here.
  for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i], changes[i - 1] + 1);
}

TEST_F(ValueTween, CallbacksMayKillAndCreateTweensWhileStepping) {
  float other = 0.0f;
  TweenHandle self, victim, created;
  // The handles are captured by reference because self is assigned after this lambda is made, and
  // victim later still. Both are set before the first Step, which is when the callback runs.
  self = FloatTween(1.0f, 1.0f).OnUpdate([&] {
    self.Kill();       // itself, mid-callback
    victim.Kill();     // a tween later in the same update
    created = FloatTween(-1.0f, 0.5f).SetEase(Ease::Linear);  // a new one, moving from the next update
  });
  victim = engine.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  Step(0.1f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(other, 0.0f);
  ASSERT_TRUE(created.IsActive());
  // Taken after the first update, in which self had already written its value, so this is where
  // the new tween starts from.
  const float before = value;
  Step(0.25f);
  // 0.25 s of a 0.5 s linear tween is half the way from there to -1, which also shows that the new
  // tween didn't use any of the earlier 0.1 s step.
  EXPECT_FLOAT_EQ(value, before + (-1.0f - before) * 0.5f);
}

TEST_F(ValueTween, DelayedCallFiresOnceWhenItsTimeIsReached) {
  int calls = 0;
  TweenHandle call = engine.DelayedCall(0.5f, [&] { ++calls; });
  // 29 frames are about 0.483 s, short of the 0.5 s delay; the thirtieth reaches it.
  Run(29, 1.0f / 60.0f);
  EXPECT_EQ(calls, 0);
  Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  Run(60, 1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());

  TweenHandle cancelled = engine.DelayedCall(0.1f, [&] { ++calls; });
  cancelled.Kill();
  Step(1.0f);
  EXPECT_EQ(calls, 1);

  engine.DelayedCall(0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);  // not synchronously
  // A step of no time is enough to fire a call with no delay.
  Step(0.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(ValueTween, BadDurationsAndDeltasAreHarmless) {
  // A negative duration counts as zero, and a NaN frame still takes the tween through its first
  // step.
  TweenHandle instant = FloatTween(5.0f, -1.0f);
  Step(std::nanf(""));
  EXPECT_EQ(value, 5.0f);  // a zero-length tween jumps to its end on its first step
  EXPECT_FALSE(instant.IsActive());
  FloatTween(0.0f, 1.0f).SetEase(Ease::Linear);
  // The negative frame counts as no time: the value stays at 5, and the next 0.5 s gives the
  // normal half-way value of 2.5 instead of working off a debt of 3 s.
  Step(-3.0f);  // no rewinding
  EXPECT_EQ(value, 5.0f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  TweenHandle spin = FloatTween(1.0f, 0.0f).SetLoops(-1);  // an endless loop of nothing plays once
  Step(0.1f);
  EXPECT_FALSE(spin.IsActive());
}

TEST_F(ValueTween, MisuseIsReportedAndIgnored) {
  std::vector<std::string> warnings;
  engine.SetWarningHandler([&](std::string_view w) { warnings.emplace_back(w); });
  TweenHandle h = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  // The tween is half-way, too late for loops, delay or From. Each call gives one warning and
  // changes nothing, so the tween still ends at 1 after the second half.
  h.SetLoops(3);
  h.SetDelay(2.0f);
  h.From();
  EXPECT_EQ(warnings.size(), 3u);
  Step(0.5f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST(DefaultEngine, TheTweensFunctionsUseTheEngineTheLoopSteps) {
  float v = 0.0f;
  bool called = false;
  // The lambdas point at locals of this test, while the engine they are stored in lives on after
  // it.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("default-test");
  Tweens::DelayedCall(0.5f, [&] { called = true; });
  EXPECT_TRUE(Tweens::IsTweening("default-test"));
  Tweens::Engine().Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_TRUE(called);
  EXPECT_EQ(Tweens::Kill("default-test"), 1);
  // Removes whatever is left so that the shared engine holds no tween with references into this
  // test once it returns.
  Tweens::Engine().Clear();
  EXPECT_EQ(Tweens::Engine().ActiveCount(), 0);
}

}  // namespace
}  // namespace redoubt
