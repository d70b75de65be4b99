// Handle operations: each resolves its handle (stale handles do nothing) and acts on the record.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/tween/core.h"

namespace redoubt::tween_detail {
namespace {

Record* Find(HandleId h, Core** core = nullptr) { return Core::Resolve(h, core); }

// Options that place a tween on a timeline are fixed once it has started or joined a sequence.
bool Editable(const Record& r) { return !r.started && !(r.kind == Kind::Sequence && r.locked); }

// NaN, infinity and negative lengths all become 0, so that one bad argument cannot spoil the sums
// on a timeline.
float Sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// The top-level tween a handle controls; members of sequences are controlled through them.
Record* FindTopLevel(HandleId h, Core** core) {
  Record* r = Find(h, core);
  return r && r->parent == kNoSlot ? r : nullptr;
}

}  // namespace

bool IsActive(HandleId h) { return Find(h) != nullptr; }

// A member's own `playing` flag is not consulted: the walk climbs to the top-level record, whose
// flag decides. A member or nested sequence on the way that is complete or inert ends it with
// false.
bool IsPlaying(HandleId h) {
  Core* core = nullptr;
  Record* r = Find(h, &core);
  while (r && r->parent != kNoSlot) {
    if (r->completed || r->inert) return false;
    r = &core->at(r->parent);
  }
  return r && r->playing && !r->completed;
}

bool IsComplete(HandleId h) {
  Record* r = Find(h);
  return r && r->completed;
}

float Duration(HandleId h, bool includeLoops) {
  Core* core = nullptr;
  Record* r = Find(h, &core);
  if (!r) return 0.0f;
  double length = core->LoopLength(*r);
  if (!includeLoops) return static_cast<float>(length);
  // `Span` counts the delay, so it is taken off again: a span of 7 with a delay of 1 reads 6.
  return static_cast<float>(core->Span(*r) - r->delay);
}

float Elapsed(HandleId h) {
  Core* core = nullptr;
  Record* r = Find(h, &core);
  if (!r || !r->started) return 0.0f;
  double length = core->LoopLength(*r);
  // An endless length times loop 0 would be NaN, so only the local time is used. Otherwise loop 2
  // of a 1.5 second length at local 0.5 reads 2 * 1.5 + 0.5 = 3.5.
  if (!std::isfinite(length)) return static_cast<float>(r->local);
  return static_cast<float>(static_cast<double>(r->loop) * length + r->local);
}

int CompletedLoops(HandleId h) {
  Record* r = Find(h);
  return r ? static_cast<int>(std::min<std::int64_t>(r->loopsDone, 0x7fffffff)) : 0;
}

void SetEase(HandleId h, Ease ease, bool customParameters, float overshootOrAmplitude, float period) {
  if (Record* r = Find(h)) {
    r->ease = ease;
    r->customEase = customParameters;
    r->overshoot = overshootOrAmplitude;
    r->period = period;
  }
}

void SetDelay(HandleId h, float seconds) {
  Core* core = nullptr;
  if (Record* r = Find(h, &core)) {
    // A sequence places a member by its span at the moment it is added, so a delay changed later
    // would no longer fit the members around it.
    if (!Editable(*r) || r->parent != kNoSlot) {
      core->Warn("tween: SetDelay ignored on a started tween or a sequence member");
      return;
    }
    r->delay = Sanitize(seconds);
  }
}

void SetLoops(HandleId h, int loops, LoopType type) {
  Core* core = nullptr;
  if (Record* r = Find(h, &core)) {
    if (!Editable(*r) || r->parent != kNoSlot) {
      core->Warn("tween: SetLoops ignored on a started tween or a sequence member");
      return;
    }
    // Any negative count is stored as -1, endless, and 0 becomes 1; a call is then put back to a
    // single loop.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
    if (r->kind == Kind::Call) r->loops = 1;
  }
}

void SetRealTime(HandleId h, bool realTime) {
  if (Record* r = Find(h)) r->realTime = realTime;
}

void SetAutoKill(HandleId h, bool autoKill) {
  if (Record* r = Find(h)) r->autoKill = autoKill;
}

void SetRelative(HandleId h, bool relative) {
  Core* core = nullptr;
  if (Record* r = Find(h, &core)) {
    if (r->kind != Kind::Tweener || r->captured) {
      core->Warn("tween: SetRelative needs a value tween that has not started");
      return;
    }
    r->relative = relative;
  }
}

// `MakeFrom` takes the relative flag as it stands, and `captured` then blocks `SetRelative`. The
// order therefore matters: `SetRelative().From()` works, while the reverse leaves the flag
// unchanged and warns. Punch tracks are refused.
void SetFrom(HandleId h) {
  Core* core = nullptr;
  Record* r = Find(h, &core);
  if (!r) return;
  bool done = false;
  if (r->kind == Kind::Tweener && !r->captured) {
    std::visit(
        [&](auto& track) {
          using T = std::decay_t<decltype(track)>;
          if constexpr (!std::is_same_v<T, PunchTrack> && !std::is_same_v<T, std::monostate>) {
            track.MakeFrom(r->relative);
            done = true;
          }
        },
        r->track);
  }
  if (done) r->captured = true;
  else core->Warn("tween: From needs a value tween that has not started");
}

// The text is copied, so the caller's buffer may go away. The separate flag tells an empty id from
// none and lets a number id stand beside it.
void SetId(HandleId h, std::string_view id) {
  if (Record* r = Find(h)) {
    r->textId.assign(id);
    r->hasTextId = true;
  }
}

void SetId(HandleId h, std::int64_t id) {
  if (Record* r = Find(h)) {
    r->numberId = id;
    r->hasNumberId = true;
  }
}

void SetTarget(HandleId h, const void* target) {
  if (Record* r = Find(h)) r->target = target;
}

void SetLink(HandleId h, std::function<bool()> alive) {
  if (Record* r = Find(h)) r->link = std::move(alive);
}

void SetCallback(HandleId h, Callback which, std::function<void()> fn) {
  Record* r = Find(h);
  if (!r) return;
  switch (which) {
    case Callback::Start: r->onStart = std::move(fn); break;
    case Callback::Update: r->onUpdate = std::move(fn); break;
    case Callback::StepComplete: r->onStepComplete = std::move(fn); break;
    case Callback::Complete: r->onComplete = std::move(fn); break;
    case Callback::Kill: r->onKill = std::move(fn); break;
  }
}

void Kill(HandleId h, bool complete) {
  Core* core = nullptr;
  Record* r = FindTopLevel(h, &core);
  if (!r) return;
  if (complete) core->Complete(*r);
  // Completing may already have killed the record, through auto-kill or a callback, so it is
  // killed here only if still alive.
  if (r->alive) core->Kill(*r, false);
}

void Complete(HandleId h) {
  Core* core = nullptr;
  if (Record* r = FindTopLevel(h, &core)) core->Complete(*r);
}

void Pause(HandleId h) {
  Core* core = nullptr;
  if (Record* r = FindTopLevel(h, &core)) r->playing = false;
}

void Play(HandleId h) {
  Core* core = nullptr;
  if (Record* r = FindTopLevel(h, &core)) r->playing = true;
}

void Restart(HandleId h) {
  Core* core = nullptr;
  if (Record* r = FindTopLevel(h, &core)) core->Restart(*r);
}

namespace {

// The sequence a building call may change, or none (with a warning).
Record* BuildableSequence(HandleId seq, Core** core) {
  Record* s = Find(seq, core);
  if (!s) return nullptr;
  if (s->kind != Kind::Sequence) {
    (*core)->Warn("tween: sequence operation on a handle that is not a sequence");
    return nullptr;
  }
  if (s->locked) {
    (*core)->Warn("tween: a sequence cannot change once it has started or been nested");
    return nullptr;
  }
  return s;
}

// Gives the child its start time and keeps `members` sorted by it. The search puts the child after
// members with an equal start, so those stay in the order they were added. `lastStart` is what a
// later `WithLast` reads.
void Place(Core& core, Record& seq, Placement where, double at, Record& child) {
  double span = core.Span(child);
  double start = 0.0;
  switch (where) {
    case Placement::At: start = std::isfinite(at) && at > 0.0 ? at : 0.0; break;
    case Placement::End: start = core.TimelineLength(seq); break;
    case Placement::WithLast: start = seq.lastStart; break;
    case Placement::Start:
      // Shifting by an endless span would push everything to infinity; an endless member at the
      // start just plays in parallel instead.
      if (std::isfinite(span) && span > 0.0) {
        // Prepending 1.5 seconds moves members at 0 and 2 to 1.5 and 3.5. The interval end lies on
        // the same timeline and has to move with them.
        for (Member& m : seq.members) m.start += span;
        if (seq.intervalEnd > 0.0) seq.intervalEnd += span;
      }
      start = 0.0;
      break;
  }
  child.parent = seq.slot;
  auto it = std::upper_bound(seq.members.begin(), seq.members.end(), start,
                             [](double value, const Member& m) { return value < m.start; });
  seq.members.insert(it, Member{child.slot, start});
  seq.lastStart = start;
}

}  // namespace

void Insert(HandleId seq, Placement where, double at, HandleId child) {
  Core* core = nullptr;
  Record* s = BuildableSequence(seq, &core);
  if (!s) return;
  Core* childCore = nullptr;
  Record* c = Find(child, &childCore);
  // A slot number means something only within its own engine's pool, so a child from another
  // engine could not be linked.
  if (!c || childCore != core) {
    core->Warn("tween: cannot add a dead tween, or one of another engine, to a sequence");
    return;
  }
  if (c->parent != kNoSlot || c->started || c == s) {
    core->Warn("tween: a tween joins one sequence only, and before it has started");
    return;
  }
  // No cycles: the sequence must not already sit inside the tween being added.
  for (Record* p = s; p->parent != kNoSlot; p = &core->at(p->parent)) {
    if (p->parent == c->slot) {
      core->Warn("tween: cannot add a sequence to one of its own members");
      return;
    }
  }
  // Locked before it is placed: `BuildableSequence` refuses changes to it from here on, so the
  // span that `Place` reads stays true.
  if (c->kind == Kind::Sequence) core->Lock(*c);
  Place(*core, *s, where, at, *c);
}

void InsertCallback(HandleId seq, Placement where, double at, std::function<void()> fn) {
  Core* core = nullptr;
  Record* s = BuildableSequence(seq, &core);
  if (!s) return;
  // Allocated only once the sequence has been accepted, so a refused call leaves no record without
  // an owner.
  Record& call = core->Allocate(Kind::Call);
  call.action = std::move(fn);
  Place(*core, *s, where, at, call);
}

void AppendInterval(HandleId seq, float seconds) {
  Core* core = nullptr;
  Record* s = BuildableSequence(seq, &core);
  if (!s) return;
  double length = core->TimelineLength(*s);
  // A join after an interval begins where the interval begins. On a 2 second timeline, an interval
  // of 0.5 sets `lastStart` to 2 and `intervalEnd` to 2.5.
  s->lastStart = length;
  s->intervalEnd = length + Sanitize(seconds);
}

void PrependInterval(HandleId seq, float seconds) {
  Core* core = nullptr;
  Record* s = BuildableSequence(seq, &core);
  if (!s) return;
  double shift = Sanitize(seconds);
  // Measured before the members move, or the shift would count twice. A 2 second timeline with 0.5
  // in front gets `intervalEnd` 2.5; it is set even without members, so the gap is not lost.
  double length = core->TimelineLength(*s);
  for (Member& m : s->members) m.start += shift;
  s->intervalEnd = length + shift;
  s->lastStart = 0.0;
}

}  // namespace redoubt::tween_detail
