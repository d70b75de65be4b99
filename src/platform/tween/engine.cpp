/*
 * Implements the public engine as a thin layer over Core, which owns the records and steps them.
 * Creation calls allocate a record, fill it in and return a handle made of its slot and
 * generation. Bulk calls pass a match and an operation to Core::ForEachTopLevel, so tweens nested
 * in a sequence are not matched and tweens created by callbacks during the pass are not visited.
 * Nothing moves until Update is called.
 */
#include "platform/tween/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/core.h"

namespace redoubt {

using tween_detail::Core;
using tween_detail::Kind;
using tween_detail::Record;

namespace tween_detail {

// With vibrato 10 and elasticity 1, u = 0.05 gives phase 0.5 in swing 0, so the result is 1. At u
// = 0.15 the phase is 1.5 in swing 1, giving -1 * 9 / 10 = -0.9.
float PunchTrack::Shape(float u) const {
  // `vibrato` half-waves: out, back past the start (scaled by the elasticity), out again, ...
  // Half-wave i of n reaches (n - i) / n of the strength, so the first swing is the full punch
  // and the value is exactly back at the start when the last one ends.
  const int swings = std::max(vibrato, 1);
  const float phase = static_cast<float>(swings) * Mathf::Clamp01(u);
  const int swing = std::min(static_cast<int>(phase), swings - 1);
  float wave = std::sin(Mathf::PI * phase);
  // The sign comes from the swing's parity rather than from the sine, whose sign can be off by
  // rounding near a multiple of pi.
  if ((swing & 1) != 0) wave = -std::fabs(wave) * Mathf::Clamp01(elasticity);
  else wave = std::fabs(wave);
  return wave * static_cast<float>(swings - swing) / static_cast<float>(swings);
}

}  // namespace tween_detail

namespace {

// Negative, NaN and infinite times all become 0, so durations and delays stored in records are
// finite.
float SanitizeDuration(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// The has-flags matter because an untagged record holds number 0 and an empty text; without them,
// those ids would match every untagged tween.
bool MatchesId(const Record& r, const TweenId& id) {
  return id.isNumber() ? r.hasNumberId && r.numberId == id.number() : r.hasTextId && r.textId == id.text();
}

}  // namespace

TweenEngine::TweenEngine() : core_(std::make_unique<Core>()) {}
TweenEngine::~TweenEngine() = default;

// Built on first use. Core's constructor touches the engine registry, so that static is finished
// first and destroyed last, and Core's destructor can still write to it.
TweenEngine& TweenEngine::Default() {
  static TweenEngine engine;
  return engine;
}

TweenHandle TweenEngine::CreateTweener(tween_detail::Track track, float duration) {
  Record& r = core_->Allocate(Kind::Tweener);
  r.track = std::move(track);
  r.duration = SanitizeDuration(duration);
  return TweenHandle(core_->HandleOf(r));
}

TweenHandle TweenEngine::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                               float duration, int vibrato, float elasticity) {
  tween_detail::PunchTrack track;
  track.get = std::move(getter);
  track.set = std::move(setter);
  track.punch = punch;
  track.vibrato = std::max(vibrato, 1);
  track.elasticity = std::isfinite(elasticity) ? Mathf::Clamp01(elasticity) : 1.0f;
  TweenHandle h = CreateTweener(tween_detail::Track(std::move(track)), duration);
  // Allocate gave the record the default ease, which would distort the evenly timed swings that
  // Shape already produces.
  h.SetEase(Ease::Linear);
  return h;
}

SequenceHandle TweenEngine::Sequence() { return SequenceHandle(core_->HandleOf(core_->Allocate(Kind::Sequence))); }

// The wait is stored as the record's delay and its duration stays 0. Even with 0 seconds, fn is
// not run here but waits for an Update; when created during one, it waits for the next.
TweenHandle TweenEngine::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  Record& r = core_->Allocate(Kind::Call);
  r.action = std::move(fn);
  r.delay = SanitizeDuration(seconds);
  r.realTime = realTime;
  return TweenHandle(core_->HandleOf(r));
}

void TweenEngine::Update(float scaledDelta, float unscaledDelta) { core_->Update(scaledDelta, unscaledDelta); }

int TweenEngine::Kill(TweenId id, bool complete) {
  return core_->ForEachTopLevel([&](const Record& r) { return MatchesId(r, id); },
                                [&](Record& r) {
                                  // Complete may already have killed the record through autoKill;
                                  // the second Kill then returns at once, so onKill fires only
                                  // once. The scope held by ForEachTopLevel keeps the slot from
                                  // being recycled between the two calls.
                                  if (complete) core_->Complete(r);
                                  core_->Kill(r, false);
                                });
}

int TweenEngine::Complete(TweenId id) {
  return core_->ForEachTopLevel([&](const Record& r) { return MatchesId(r, id); },
                                [&](Record& r) { core_->Complete(r); });
}

int TweenEngine::Pause(TweenId id) {
  return core_->ForEachTopLevel([&](const Record& r) { return MatchesId(r, id); },
                                [](Record& r) { r.playing = false; });
}

// This only clears the pause. A completed tween that was kept is counted too, but Update goes on
// skipping it until it is restarted.
int TweenEngine::Play(TweenId id) {
  return core_->ForEachTopLevel([&](const Record& r) { return MatchesId(r, id); },
                                [](Record& r) { r.playing = true; });
}

// Also resumes paused tweens, and runs the delay again because elapsed time returns to 0.
int TweenEngine::Restart(TweenId id) {
  return core_->ForEachTopLevel([&](const Record& r) { return MatchesId(r, id); },
                                [&](Record& r) { core_->Restart(r); });
}

// Paused tweens count; completed ones that were kept do not.
bool TweenEngine::IsTweening(TweenId id) const {
  return core_->AnyTopLevel([&](const Record& r) { return MatchesId(r, id); });
}

int TweenEngine::KillTarget(const void* target, bool complete) {
  // Records without a target store null, so a null argument would otherwise match all of them.
  if (target == nullptr) return 0;
  return core_->ForEachTopLevel([&](const Record& r) { return r.target == target; },
                                [&](Record& r) {
                                  if (complete) core_->Complete(r);
                                  core_->Kill(r, false);
                                });
}

int TweenEngine::CompleteTarget(const void* target) {
  if (target == nullptr) return 0;
  return core_->ForEachTopLevel([&](const Record& r) { return r.target == target; },
                                [&](Record& r) { core_->Complete(r); });
}

bool TweenEngine::IsTweeningTarget(const void* target) const {
  return target != nullptr && core_->AnyTopLevel([&](const Record& r) { return r.target == target; });
}

void TweenEngine::KillAll(bool complete) {
  core_->ForEachTopLevel([](const Record&) { return true; },
                         [&](Record& r) {
                           if (complete) core_->Complete(r);
                           core_->Kill(r, false);
                         });
}

// Unlike KillAll, this fires no onKill callbacks, and it recycles the records at once unless
// called from inside a callback.
void TweenEngine::Clear() { core_->Clear(); }

int TweenEngine::ActiveCount() const { return core_->ActiveCount(); }

// `count` is the total number of records to have, not an addition; a smaller value frees nothing.
void TweenEngine::Reserve(std::size_t count) { core_->Reserve(count); }

// Read when a tween is created, so existing tweens keep their ease; sequences start as Linear
// regardless.
void TweenEngine::SetDefaultEase(Ease ease) { core_->defaultEase = ease; }

Ease TweenEngine::defaultEase() const { return core_->defaultEase; }

void TweenEngine::SetWarningHandler(std::function<void(std::string_view)> handler) {
  core_->warn_ = std::move(handler);
}

}  // namespace redoubt
