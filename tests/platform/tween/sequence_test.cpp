/*
 * Checks how sequences lay tweens, intervals and callbacks on one timeline and play them. Most
 * tests build a sequence through its chained calls, step the engine and compare the animated
 * values with hand-worked times. The Timeline tests also keep a running clock and a journal of
 * callbacks stamped with it, so both the order and the moment of a call are checked. Looping,
 * endless and nested members, ownership of members and refused building calls are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace redoubt {
namespace {

using testing::TweenFixture;

// A pop-up label like the headshot badge: scale up with an overshoot, hold, then fade out while
// growing further.
class PopSequence : public TweenFixture {
 protected:
  // Lays out 0.2 s of scaling, 0.5 s of hold and a 0.3 s fade, 1.0 s in all. Join places the
  // second scale beside the fade, at 0.7 s, so it adds nothing to the length. That second scale
  // goes to 2.0 from whatever value it finds when its turn comes.
  SequenceHandle Build() {
    auto scale = [this](float end, float duration) {
      return engine.To([this] { return scaleValue; }, [this](float v) { scaleValue = v; }, end, duration);
    };
    auto fade = engine.To([this] { return alpha; }, [this](float v) { alpha = v; }, 0.0f, 0.3f).SetEase(Ease::Linear);
    SequenceHandle seq = engine.Sequence();
    seq.Append(scale(1.2f, 0.2f).SetEase(Ease::OutBack))
        .AppendInterval(0.5f)
        .Append(fade)
        .Join(scale(2.0f, 0.3f).SetEase(Ease::Linear))
        .OnComplete([this] { ++completions; });
    return seq;
  }
  float scaleValue = 0.0f;
  float alpha = 1.0f;
  int completions = 0;
};

TEST_F(PopSequence, AppendIntervalAndJoinPlaceEachStep) {
  SequenceHandle seq = Build();
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Run(4, 0.05f);  // 0.2 s: the scale-up has landed
  EXPECT_FLOAT_EQ(scaleValue, 1.2f);
  Run(10, 0.05f);  // 0.7 s: the hold
  EXPECT_FLOAT_EQ(scaleValue, 1.2f);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  Run(3, 0.05f);  // 0.85 s: half-way through the fade and the joined scale
  EXPECT_NEAR(alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(scaleValue, 1.6f, 1e-5f);  // started from the 1.2 the first step left
  EXPECT_EQ(completions, 0);
  Run(3, 0.05f);  // 1.0 s
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(scaleValue, 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(PopSequence, OneLongFrameLandsOnTheSameEndState) {
  Build();
  // At 0.85 s the last two steps are (0.85 - 0.7) / 0.3 = 0.5 through. The joined scale must start
  // from 1.2, so the skipped first scale has to be finished before the second reads its start: 1.2
  // + 0.8 * 0.5 = 1.6.
  Step(0.85f);  // crosses the first step, the hold and half of the last two at once
  EXPECT_NEAR(alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(scaleValue, 1.6f, 1e-5f);
  Step(5.0f);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(scaleValue, 2.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(PopSequence, CompleteJumpsToTheEnd) {
  SequenceHandle seq = Build();
  Step(0.1f);
  // Called at 0.1 s, before the fade and the joined scale have begun, yet both must land on their
  // end values and the completion callback must run once.
  seq.Complete();
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(scaleValue, 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(PopSequence, RestartPutsEveryMemberBackAndPlaysAgain) {
  SequenceHandle seq = Build();
  // A finished sequence is otherwise dropped, and the handle would have nothing left to restart.
  seq.SetAutoKill(false);
  Step(1.0f);
  ASSERT_TRUE(seq.IsComplete());
  seq.Restart();
  EXPECT_EQ(scaleValue, 0.0f);
  EXPECT_EQ(alpha, 1.0f);
  Run(4, 0.05f);
  EXPECT_FLOAT_EQ(scaleValue, 1.2f);
  // Crosses the hold and the last two steps in one frame, so the second run ends at 1.0 s and
  // brings the completion count to 2.
  Step(0.8f);
  EXPECT_EQ(scaleValue, 2.0f);
  EXPECT_EQ(alpha, 0.0f);
  EXPECT_EQ(completions, 2);
}

class Timeline : public TweenFixture {
 protected:
  // Records each call with the sequence time at which it fired.
  std::function<void()> Mark(const std::string& name) {
    // Holds the name by value because the callback runs after the caller's string is gone, and
    // reads the clock when it fires. Times are written in rounded hundredths of a second, so 0.35
    // s gives "@35" even if the summed frame times are slightly off.
    return [this, name] { events.push_back(name + "@" + std::to_string(static_cast<int>(std::lround(now * 100)))); };
  }
  void Tick(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the step, so a callback fired inside the step is stamped with the
      // time at the end of that frame.
      now += dt;
      Step(dt);
    }
  }
  float now = 0.0f;
};

TEST_F(Timeline, CallbacksFireWhereTheTimelineReachesThem) {
  float a = 0.0f, b = 0.0f;
  // Takes the value by reference and keeps that reference in both lambdas, so the variable passed
  // in has to outlive the tween.
  auto tween = [&](float& v, float d) {
    return engine.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, d).SetEase(Ease::Linear);
  };
  SequenceHandle seq = engine.Sequence();
  // Before the prepend, a runs from 0 to 0.5, the interval to 0.8 and b to 1.0. JoinCallback takes
  // the start of the interval, 0.5, while AppendCallback takes its end, 0.8. PrependInterval then
  // moves everything by 0.1, the inserted callback included: 0.25 becomes 0.35 and the total 1.1.
  seq.AppendCallback(Mark("first"))
      .Append(tween(a, 0.5f).OnComplete(Mark("a done")))
      .AppendInterval(0.3f)
      .JoinCallback(Mark("interval start"))
      .AppendCallback(Mark("after interval"))
      .Append(tween(b, 0.2f))
      .InsertCallback(0.25f, Mark("inserted"))
      .PrependInterval(0.1f)
      .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.1f);
  Tick(22, 0.05f);
  EXPECT_EQ(events, (std::vector<std::string>{"first@10", "inserted@35", "a done@60", "interval start@60",
                                              "after interval@90", "done@110"}));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
}

TEST_F(Timeline, RowByRowRevealHoldsBetweenRows) {
  // Rows pop in one after another, each followed by its action and a hold.
  std::vector<float> rows(3, 0.0f);
  // Each row takes 0.4 s plus its hold, so the rows start at 0, 2.4 and 3.2 s and their callbacks
  // come at 0.4, 2.8 and 3.6 s. The last hold ends the sequence at 3.9 s.
  const float holds[] = {2.0f, 0.4f, 0.3f};
  SequenceHandle seq = engine.Sequence();
  for (int i = 0; i < 3; ++i) {
    // The lambdas keep this reference into the vector, which is sized up front and must not grow
    // while the tweens run.
    float& row = rows[static_cast<std::size_t>(i)];
    seq.Append(engine.To([&row] { return row; }, [&row](float v) { row = v; }, 1.0f, 0.4f).SetEase(Ease::OutBack))
        .AppendCallback(Mark("row" + std::to_string(i)))
        .AppendInterval(holds[i]);
  }
  Tick(80, 0.05f);  // 4 s
  EXPECT_EQ(events, (std::vector<std::string>{"row0@40", "row1@280", "row2@360"}));
  for (float r : rows) EXPECT_EQ(r, 1.0f);
  EXPECT_FALSE(seq.IsActive());  // 3.9 s long
}

TEST_F(Timeline, RestartLoopsRewindAndReplay) {
  float a = 0.0f;
  int steps = 0;
  SequenceHandle seq = engine.Sequence();
  // The callback sits exactly on the loop boundary, where it could be lost or fired twice; it must
  // run once per pass, at 1, 2 and 3 s.
  seq.Append(engine.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback(Mark("end"))
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete([&] { ++steps; });
  Tick(5, 0.25f);  // 1.25 s: second loop, a quarter in
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(steps, 1);
  Tick(7, 0.25f);  // 3 s
  // The last pass stays at its end value instead of rewinding to 0 as the earlier ones do.
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"end@100", "end@200", "end@300"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Timeline, YoyoLoopsPlayTheTimelineBackwards) {
  float a = 0.0f, b = 0.0f;
  SequenceHandle seq = engine.Sequence();
  // One pass lasts 2 s, with a moving in the first second and b in the second. On the way back,
  // 2.5 s maps to position 1.5, where b is at 0.5, and 3.5 s maps to position 0.5, where a is.
  // That is also where the callback sits, yet the journal holds a single entry.
  seq.Append(engine.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Append(engine.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, Mark("half"))
      .SetLoops(2, LoopType::Yoyo);
  Tick(5, 0.5f);  // 2.5 s: on the way back, b half undone
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(a, 1.0f);
  Tick(2, 0.5f);  // 3.5 s: b undone, a half undone
  EXPECT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  Tick(1, 0.5f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"half@50"}));  // callbacks fire playing forwards only
}

TEST_F(Timeline, YoyoMemberGoesThereAndBackInsideTheSequence) {
  // A glow that fades to 0.8 and back twice over a 1 s fill.
  float fill = 0.0f, glow = 1.0f;
  SequenceHandle seq = engine.Sequence();
  // The two yoyo loops take 0.4 s in total, so glow reaches 0.8 at 0.2 s, is back at 1 at 0.4 s
  // and has to stay there while fill runs on to 1 s.
  seq.Append(engine.To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f).SetEase(Ease::InOutSine))
      .Join(engine.To([&] { return glow; }, [&](float v) { glow = v; }, 0.8f, 0.2f)
                .SetEase(Ease::Linear)
                .SetLoops(2, LoopType::Yoyo));
  Tick(2, 0.1f);
  EXPECT_FLOAT_EQ(glow, 0.8f);
  Tick(2, 0.1f);
  EXPECT_EQ(glow, 1.0f);
  Tick(6, 0.1f);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_EQ(glow, 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Timeline, EndlessMemberKeepsTheSequenceRunning) {
  // The last step of a reveal: a button that pulses without end once it has popped in.
  float scale = 0.0f;
  auto to = [&](float end, float d) {
    return engine.To([&] { return scale; }, [&](float v) { scale = v; }, end, d).SetEase(Ease::Linear);
  };
  int completions = 0;
  SequenceHandle seq = engine.Sequence();
  // An endless member makes the length infinite, so the interval and callback appended behind it
  // are not reached and the sequence does not complete.
  seq.Append(to(1.0f, 0.5f))
      .Append(to(1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo))
      .AppendInterval(0.2f)
      .AppendCallback(Mark("never"))
      .OnComplete([&] { ++completions; });
  EXPECT_TRUE(std::isinf(seq.Duration()));
  Tick(3, 0.5f);  // 1.5 s: the pulse has reached 1.1
  EXPECT_NEAR(scale, 1.1f, 1e-5f);
  Tick(2, 0.5f);  // 2.5 s: and is back at 1
  EXPECT_NEAR(scale, 1.0f, 1e-5f);
  // Another 100 s of pulsing, to show that the sequence doesn't run out after many loops.
  Tick(200, 0.5f);
  EXPECT_TRUE(seq.IsPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(events.empty());
  seq.Kill();
  const float held = scale;
  Tick(2, 0.25f);
  EXPECT_EQ(scale, held);
}

TEST_F(Timeline, NestedSequencePlaysAsOneStep) {
  float a = 0.0f, b = 0.0f;
  SequenceHandle inner = engine.Sequence();
  // Two loops of 0.5 s make the inner sequence a 1.0 s step, and b brings the outer one to 1.5 s.
  // At 0.75 s the second loop is half done, so a is at 0.5 again: loops given without a type
  // restart.
  inner.Append(engine.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(Mark("inner end"))
      .SetLoops(2);
  SequenceHandle outer = engine.Sequence();
  outer.Append(inner).Append(engine.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  Tick(3, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  Tick(3, 0.25f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"inner end@50", "inner end@100"}));
  // The inner handle ends along with the outer sequence.
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(Timeline, KillingTheSequenceStopsItsMembersWhichCannotBeControlledAlone) {
  float a = 0.0f;
  TweenHandle member = engine.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  SequenceHandle seq = engine.Sequence();
  // From here on the member follows its sequence: it moves, pauses and dies with it, and its own
  // Kill and Pause have no effect.
  seq.Append(member);
  member.Kill();   // ignored: the sequence owns it
  member.Pause();
  Tick(2, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_TRUE(member.IsPlaying());
  seq.Pause();
  EXPECT_FALSE(member.IsPlaying());
  seq.Play();
  seq.Kill();
  EXPECT_FALSE(member.IsActive());
  Tick(2, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(Timeline, MemberWithAGoneTargetStopsAndTheRestGoesOn) {
  float a = 0.0f, b = 0.0f;
  bool aAlive = true;
  int aWrites = 0;
  SequenceHandle seq = engine.Sequence();
  // When the link turns false at 0.25 s this member makes no further writes, but it doesn't
  // shorten or stop the sequence: b still arrives and completion still comes at 1.0 s.
  seq.Append(engine.To([&] { return a; }, [&](float v) { a = v, ++aWrites; }, 1.0f, 1.0f)
                 .SetLink([&] { return aAlive; }))
      .Join(engine.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f))
      .OnComplete(Mark("done"));
  Tick(1, 0.25f);
  aAlive = false;
  Tick(4, 0.25f);
  EXPECT_EQ(aWrites, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"done@100"}));
}

TEST_F(Timeline, BuildingRulesAreReportedAndIgnored) {
  std::vector<std::string> warnings;
  // The message arrives as a string_view, so it is copied into a string to be kept beyond the
  // call.
  engine.SetWarningHandler([&](std::string_view w) { warnings.emplace_back(w); });
  float a = 0.0f;
  auto tween = [&] { return engine.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f); };
  SequenceHandle seq = engine.Sequence();
  TweenHandle first = tween();
  seq.Append(first);
  SequenceHandle other = engine.Sequence();
  other.Append(first);  // already in a sequence
  seq.Append(seq);      // itself
  Step(0.1f);
  seq.Append(tween());  // started
  TweenHandle running = tween();
  Step(0.1f);
  SequenceHandle late = engine.Sequence();
  late.Append(running);  // a started tween
  // One warning for each refused append: a tween that already has a sequence, a sequence into
  // itself, an append to a started sequence, and a tween that is already running.
  EXPECT_EQ(warnings.size(), 4u);
  // Refused appends leave the lengths alone: seq keeps its one 1.0 s member and late stays empty
  // at 0.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(late.Duration(), 0.0f);
}

}  // namespace
}  // namespace redoubt
