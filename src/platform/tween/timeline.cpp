// Playheads: where a tween, a delayed call or a sequence stands in its own time, and what moving
// it does (values written, members stepped, callbacks fired).
//
// Every record is moved by seeking to an absolute time rather than by adding a delta. That keeps
// sequences exact: a member is placed at the part of the timeline its sequence crossed this step,
// clamped to its own span, so a member that starts and ends inside one long frame still starts
// from its true start value and lands on its end value, and a sequence played backwards (yoyo)
// puts its members back in reverse order.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/core.h"

namespace redoubt::tween_detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

double Core::LoopLength(const Record& r) const {
  switch (r.kind) {
    case Kind::Tweener: return r.duration;
    case Kind::Call: return 0.0;
    case Kind::Sequence: return TimelineLength(r);
  }
  return 0.0;
}

double Core::Span(const Record& r) const {
  double length = LoopLength(r);
  // An endless loop of nothing plays once.
  if (r.loops < 0) return length > kTimeEpsilon ? kInfinity : r.delay + length;
  return r.delay + length * r.loops;
}

double Core::TimelineLength(const Record& seq) const {
  if (seq.locked) return seq.lockedLength;
  double length = seq.intervalEnd;
  for (const Member& m : seq.members) length = std::max(length, m.start + Span(*records_[m.slot]));
  return length;
}

void Core::Lock(Record& seq) {
  if (seq.locked) return;
  seq.lockedLength = TimelineLength(seq);
  seq.locked = true;
}

float Core::EaseAt(const Record& r, float u) const {
  return r.customEase ? Evaluate(r.ease, u, r.overshoot, r.period) : Evaluate(r.ease, u);
}

void Core::ApplyValue(Record& r, std::int64_t loop, double local, double length) {
  float u = length > 0.0 ? static_cast<float>(local / length) : 1.0f;
  if (r.loopType == LoopType::Yoyo && (loop & 1) != 0) u = 1.0f - u;
  float eased = EaseAt(r, u);
  std::visit(
      [&](auto& track) {
        using T = std::decay_t<decltype(track)>;
        if constexpr (std::is_same_v<T, PunchTrack>) {
          track.Apply(eased);
        } else if constexpr (!std::is_same_v<T, std::monostate>) {
          float f = eased;
          if (r.loopType == LoopType::Incremental) f += static_cast<float>(loop);
          track.Apply(f);
        }
      },
      r.track);
}

double Core::TimelinePosition(const Record& seq, std::int64_t loop, double local, double length) const {
  if (!std::isfinite(length) || length <= 0.0) return local;
  double u = local / length;
  if (seq.loopType == LoopType::Yoyo && (loop & 1) != 0) u = 1.0 - u;
  if (seq.ease != Ease::Linear) u = EaseAt(seq, static_cast<float>(u));
  return std::clamp(u, 0.0, 1.0) * length;
}

void Core::Traverse(Record& seq, double from, double to, bool fire) {
  // Members are kept sorted by start time; forwards they are stepped in that order so that a
  // later member on the same property reads the value an earlier one left, backwards in reverse.
  const bool forward = from <= to;
  const double lo = std::min(from, to);
  const double hi = std::max(from, to);
  const std::size_t n = seq.members.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Member m = seq.members[forward ? k : n - 1 - k];
    Record& member = at(m.slot);
    if (!member.alive || member.inert) continue;
    double span = Span(member);
    if (m.start > hi + kTimeEpsilon || m.start + span < lo - kTimeEpsilon) continue;
    if (!forward && !member.started) continue;  // nothing to put back
    Seek(member, std::clamp(to - m.start, 0.0, span), forward, fire);
    if (!seq.alive) return;
  }
}

void Core::AdvanceSequence(Record& seq, std::int64_t fromLoop, double fromLocal, std::int64_t toLoop, double toLocal,
                           bool fire) {
  const double length = TimelineLength(seq);
  auto pos = [&](std::int64_t loop, double local) { return TimelinePosition(seq, loop, local, length); };
  if (toLoop == fromLoop) {
    Traverse(seq, pos(fromLoop, fromLocal), pos(toLoop, toLocal), fire);
    return;
  }
  if (toLoop > fromLoop) {
    Traverse(seq, pos(fromLoop, fromLocal), pos(fromLoop, length), fire);
    std::int64_t loop = fromLoop;
    if (toLoop - loop > kMaxLoopsPerStep) {
      // Skip whole loops silently: only the last ones are played.
      Traverse(seq, pos(loop, length), pos(toLoop - kMaxLoopsPerStep, length), false);
      loop = toLoop - kMaxLoopsPerStep;
    }
    for (++loop; loop <= toLoop && seq.alive; ++loop) {
      double previousEnd = pos(loop - 1, length);
      double start = pos(loop, 0.0);
      // A restart jumps back to the beginning: members are put back without callbacks.
      if (start != previousEnd) Traverse(seq, previousEnd, start, false);
      ResetProgress(seq, false);
      Traverse(seq, start, loop < toLoop ? pos(loop, length) : pos(toLoop, toLocal), fire);
    }
    return;
  }
  // Played backwards across loop boundaries (a looping sequence inside a yoyo sequence).
  Traverse(seq, pos(fromLoop, fromLocal), pos(fromLoop, 0.0), fire);
  std::int64_t loop = fromLoop;
  if (loop - toLoop > kMaxLoopsPerStep) {
    Traverse(seq, pos(loop, 0.0), pos(toLoop + kMaxLoopsPerStep, 0.0), false);
    loop = toLoop + kMaxLoopsPerStep;
  }
  for (--loop; loop >= toLoop && seq.alive; --loop) {
    double previousStart = pos(loop + 1, 0.0);
    double end = pos(loop, length);
    if (end != previousStart) Traverse(seq, previousStart, end, false);
    Traverse(seq, end, loop > toLoop ? pos(loop, 0.0) : pos(toLoop, toLocal), fire);
  }
}

void Core::Seek(Record& r, double t, bool forward, bool fire) {
  if (!r.alive || r.inert) return;
  if (r.link && !r.link()) {
    // The target is gone: never touch it again. A member goes quiet; its sequence carries on.
    if (r.parent != kNoSlot) r.inert = true;
    else Kill(r, true);
    return;
  }
  double inner = t - r.delay;
  if (!r.started) {
    if (inner < -kTimeEpsilon) return;  // still waiting
    r.started = true;
    if (r.kind == Kind::Sequence) Lock(r);
    if (!r.captured) {
      std::visit(
          [&](auto& track) {
            using T = std::decay_t<decltype(track)>;
            if constexpr (std::is_same_v<T, PunchTrack>) track.Capture();
            else if constexpr (!std::is_same_v<T, std::monostate>) track.Capture(r.relative);
          },
          r.track);
      r.captured = true;
    }
    if (fire && !Fire(r, r.onStart)) return;
  }
  inner = std::max(inner, 0.0);

  const double length = LoopLength(r);
  // An endless loop of nothing would spin: it plays once (as `Span` counts it).
  const bool endless = r.loops < 0 && length > kTimeEpsilon;
  const std::int64_t count = endless ? std::numeric_limits<std::int64_t>::max() : std::max(r.loops, 1);
  std::int64_t loop = 0;
  double local = 0.0;
  bool atEnd = false;
  if (!std::isfinite(length)) {
    local = inner;  // an endless member inside: one loop that never ends
  } else if (length <= kTimeEpsilon) {
    loop = count - 1;
    local = length;
    atEnd = true;
  } else {
    double q = std::min((inner + kTimeEpsilon) / length, 1e15);
    loop = static_cast<std::int64_t>(std::floor(q));
    if (!endless && loop >= count) {
      loop = count - 1;
      local = length;
      atEnd = true;
    } else {
      local = std::clamp(inner - static_cast<double>(loop) * length, 0.0, length);
    }
  }

  const std::int64_t fromLoop = r.loop;
  const double fromLocal = r.local;
  r.loop = loop;
  r.local = local;
  switch (r.kind) {
    case Kind::Tweener:
      ApplyValue(r, loop, local, length);
      if (fire && !Fire(r, r.onUpdate)) return;
      break;
    case Kind::Sequence:
      AdvanceSequence(r, fromLoop, fromLocal, loop, local, fire);
      if (!r.alive) return;
      if (fire && !Fire(r, r.onUpdate)) return;
      break;
    case Kind::Call: break;
  }

  if (!forward || !fire) return;
  const std::int64_t done = atEnd ? count : loop;
  if (done > r.loopsDone) {
    std::int64_t calls = std::min(done - r.loopsDone, kMaxLoopsPerStep);
    r.loopsDone = done;
    for (std::int64_t i = 0; i < calls; ++i)
      if (!Fire(r, r.onStepComplete)) return;
  }
  if (atEnd && !r.completed) {
    r.completed = true;
    if (r.kind == Kind::Call && !Fire(r, r.action)) return;
    Fire(r, r.onComplete);
  }
}

void Core::CompleteEndless(Record& r) {
  if (!r.alive) return;
  if (!r.started) Seek(r, r.delay, true, true);
  if (!r.alive || r.completed) return;
  const double length = LoopLength(r);
  if (r.kind == Kind::Tweener) {
    ApplyValue(r, r.loop, length, length);
    r.local = length;
    if (!Fire(r, r.onUpdate)) return;
  } else if (r.kind == Kind::Sequence) {
    if (std::isfinite(length)) {
      // Endless loops of a finite timeline: finish the current loop.
      Traverse(r, TimelinePosition(r, r.loop, r.local, length), TimelinePosition(r, r.loop, length, length), true);
      r.local = length;
    } else {
      // An endless member: bring every member to its end in timeline order.
      for (std::size_t i = 0; i < r.members.size() && r.alive; ++i) {
        Record& member = at(r.members[i].slot);
        if (!member.alive || member.inert || member.completed) continue;
        double span = Span(member);
        if (std::isfinite(span)) Seek(member, span, true, true);
        else CompleteEndless(member);
      }
    }
    if (!r.alive) return;
  }
  r.loopsDone = r.loop + 1;
  if (!Fire(r, r.onStepComplete)) return;
  r.completed = true;
  Fire(r, r.onComplete);
}

void Core::ResetProgress(Record& r, bool restart) {
  for (const Member& m : r.members) {
    Record& member = at(m.slot);
    member.completed = false;
    member.loopsDone = 0;
    if (restart) {
      member.started = false;
      member.loop = 0;
      member.local = 0.0;
    }
    ResetProgress(member, restart);
  }
}

void Core::Rewind(Record& r) {
  if (r.started || r.captured) {
    switch (r.kind) {
      case Kind::Tweener:
        if (r.captured) ApplyValue(r, 0, 0.0, LoopLength(r));
        break;
      case Kind::Sequence: {
        double length = TimelineLength(r);
        Traverse(r, TimelinePosition(r, r.loop, r.local, length), 0.0, false);
        break;
      }
      case Kind::Call: break;
    }
  }
  ResetProgress(r, true);
  r.started = false;
  r.completed = false;
  r.loopsDone = 0;
  r.loop = 0;
  r.local = 0.0;
}

}  // namespace redoubt::tween_detail
