#pragma once
// Weak handles to tweens and sequences.
//
// A handle is a value {engine, slot, generation}: it never owns the tween and never dangles. Once
// the tween is killed (by completion, by `Kill`, by its link or by its engine's destruction) every
// query reads "inactive" and every operation does nothing, even after the slot has been reused.
// A default-constructed handle is null and behaves the same way.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/tween/ease.h"

namespace redoubt {

/// What a loop does when it ends and another one follows.
enum class LoopType : std::uint8_t {
  Restart,      ///< jump back to the start value and play again
  Yoyo,         ///< play backwards (same ease, mirrored in time), then forwards again
  Incremental,  ///< carry on from the end value by the same change (sequences restart instead)
};

class TweenEngine;
class TweenHandle;
class SequenceHandle;

namespace tween_detail {

/// The identity shared by both handle kinds.
struct HandleId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  ///< 0: null handle
  std::uint16_t engine = 0;
  std::uint16_t engineGeneration = 0;
  friend constexpr bool operator==(HandleId, HandleId) = default;
};

// Back ends of the handle operations (handle.cpp). Each one resolves the handle first and does
// nothing for a stale one.
bool IsActive(HandleId h);
bool IsPlaying(HandleId h);
bool IsComplete(HandleId h);
float Duration(HandleId h, bool includeLoops);
float Elapsed(HandleId h);
int CompletedLoops(HandleId h);
void SetEase(HandleId h, Ease ease, bool customParameters, float overshootOrAmplitude, float period);
void SetDelay(HandleId h, float seconds);
void SetLoops(HandleId h, int loops, LoopType type);
void SetRealTime(HandleId h, bool realTime);
void SetAutoKill(HandleId h, bool autoKill);
void SetRelative(HandleId h, bool relative);
void SetFrom(HandleId h);
void SetId(HandleId h, std::string_view id);
void SetId(HandleId h, std::int64_t id);
void SetTarget(HandleId h, const void* target);
void SetLink(HandleId h, std::function<bool()> alive);
enum class Callback : std::uint8_t { Start, Update, StepComplete, Complete, Kill };
void SetCallback(HandleId h, Callback which, std::function<void()> fn);
void Kill(HandleId h, bool complete);
void Complete(HandleId h);
void Pause(HandleId h);
void Play(HandleId h);
void Restart(HandleId h);
// Sequence building.
enum class Placement : std::uint8_t {
  At,        ///< at the given time
  End,       ///< at the end of the timeline
  WithLast,  ///< at the start time of the member added last
  Start,     ///< at 0, moving everything else later
};
void Insert(HandleId seq, Placement where, double at, HandleId child);
void InsertCallback(HandleId seq, Placement where, double at, std::function<void()> fn);
void AppendInterval(HandleId seq, float seconds);
void PrependInterval(HandleId seq, float seconds);

/// The operations common to tweens and sequences; every setter returns the handle for chaining.
template <class Self>
class HandleOps {
 public:
  /// True until the tween is killed (completion kills it unless auto-kill was switched off).
  bool IsActive() const { return tween_detail::IsActive(id_); }
  /// Active, not paused and not complete. A tween inside a sequence plays when its sequence plays.
  bool IsPlaying() const { return tween_detail::IsPlaying(id_); }
  /// Reached its end (only observable with auto-kill off, since completion otherwise kills it).
  bool IsComplete() const { return tween_detail::IsComplete(id_); }
  /// Seconds of one loop (includeLoops false) or of all loops without the delay; infinite for endless
  /// loops; 0 for an inactive handle.
  float Duration(bool includeLoops = true) const { return tween_detail::Duration(id_, includeLoops); }
  /// Seconds played since the delay ended, all loops included.
  float Elapsed() const { return tween_detail::Elapsed(id_); }
  /// Loops finished so far.
  int CompletedLoops() const { return tween_detail::CompletedLoops(id_); }

  /// Curve of each loop. For sequences it applies to the whole timeline.
  Self& SetEase(Ease ease) {
    tween_detail::SetEase(id_, ease, false, 0.0f, 0.0f);
    return self();
  }
  /// Curve with explicit overshoot (back) or amplitude and period (elastic); see `Evaluate`.
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
    tween_detail::SetEase(id_, ease, true, overshootOrAmplitude, period);
    return self();
  }
  /// Seconds before the first loop starts (not repeated by loops); negative counts as 0.
  Self& SetDelay(float seconds) {
    tween_detail::SetDelay(id_, seconds);
    return self();
  }
  /// Number of loops, 1 by default; -1 (or any negative) loops without end; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    tween_detail::SetLoops(id_, loops, type);
    return self();
  }
  /// true: advance with unscaled (real) time, so the tween runs while the game is paused (time
  /// scale 0) and is not slowed by slow motion. false (default): scaled time. Members of a
  /// sequence follow their sequence's setting.
  Self& SetUpdate(bool realTime) {
    tween_detail::SetRealTime(id_, realTime);
    return self();
  }
  /// false keeps the tween alive after completion so it can be restarted; kill it yourself.
  Self& SetAutoKill(bool autoKill) {
    tween_detail::SetAutoKill(id_, autoKill);
    return self();
  }
  /// Id for `TweenEngine::Kill(id)` and friends. A tween has at most one text and one number id.
  Self& SetId(std::string_view id) {
    tween_detail::SetId(id_, id);
    return self();
  }
  Self& SetId(std::int64_t id) {
    tween_detail::SetId(id_, id);
    return self();
  }
  Self& SetId(int id) { return SetId(static_cast<std::int64_t>(id)); }
  Self& SetId(const char* id) { return SetId(std::string_view(id ? id : "")); }
  /// The object the tween animates, for `KillTarget` and friends. Only compared, never dereferenced.
  Self& SetTarget(const void* target) {
    tween_detail::SetTarget(id_, target);
    return self();
  }
  /// Liveness of the tween's target, asked before every step. When it answers false the tween is
  /// killed at once without touching its setter and without any callback (they may refer to the
  /// dead target). Inside a sequence only that member stops; the sequence goes on.
  Self& SetLink(std::function<bool()> alive) {
    tween_detail::SetLink(id_, std::move(alive));
    return self();
  }

  /// Once, when the tween starts (after its delay).
  Self& OnStart(std::function<void()> fn) { return on(Callback::Start, std::move(fn)); }
  /// After every step that changed the value.
  Self& OnUpdate(std::function<void()> fn) { return on(Callback::Update, std::move(fn)); }
  /// At the end of every loop, the last one included, before `OnComplete`.
  Self& OnStepComplete(std::function<void()> fn) { return on(Callback::StepComplete, std::move(fn)); }
  /// Once, when the last loop ends or `Complete` is called. Never for an endless tween left running.
  Self& OnComplete(std::function<void()> fn) { return on(Callback::Complete, std::move(fn)); }
  /// When the tween is killed (after `OnComplete` on normal completion). Not called when its link
  /// reported the target gone.
  Self& OnKill(std::function<void()> fn) { return on(Callback::Kill, std::move(fn)); }

  /// Stops and forgets the tween; with `complete` it first jumps to its end (`Complete`).
  /// Members of a sequence are controlled through their sequence: these calls ignore them.
  void Kill(bool complete = false) { tween_detail::Kill(id_, complete); }
  /// Jumps to the end state, fires the callbacks on the way and `OnComplete`, then (auto-kill)
  /// kills. An endless tween ends at the end of its current loop.
  void Complete() { tween_detail::Complete(id_); }
  void Pause() { tween_detail::Pause(id_); }
  void Play() { tween_detail::Play(id_); }
  /// Back to the start values (delay included) and playing, also after completion with auto-kill off.
  void Restart() { tween_detail::Restart(id_); }

  tween_detail::HandleId id() const { return id_; }
  friend bool operator==(const HandleOps& a, const HandleOps& b) { return a.id_ == b.id_; }

 protected:
  HandleOps() = default;
  explicit HandleOps(tween_detail::HandleId id) : id_(id) {}
  tween_detail::HandleId id_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
  Self& on(Callback which, std::function<void()> fn) {
    tween_detail::SetCallback(id_, which, std::move(fn));
    return self();
  }
};

}  // namespace tween_detail

/// Handle to a tween, a delayed call or (converted) a sequence.
class TweenHandle : public tween_detail::HandleOps<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(tween_detail::HandleId id) : HandleOps(id) {}

  /// Plays from the given end value to the current one: the value jumps to the given end at once,
  /// and the current value becomes the end. Call it before the tween first steps; value tweens only.
  TweenHandle& From() {
    tween_detail::SetFrom(id_);
    return *this;
  }
  /// The end value is an offset from the start value (added; rotations are composed). Set it
  /// before the tween starts; value tweens only.
  TweenHandle& SetRelative(bool relative = true) {
    tween_detail::SetRelative(id_, relative);
    return *this;
  }
};

/// Handle to a sequence: a timeline of tweens, intervals and callbacks.
///
/// Members are placed on the timeline when they are added, from their full length at that moment
/// (delay plus all loops), so set a member's options before adding it. Building stops once the
/// sequence has made its first step; later additions are ignored (reported to the warning hook).
/// A tween can belong to one sequence only and must not have started. A member with endless loops
/// makes the timeline endless: it keeps looping, whatever follows it never starts, and the sequence
/// never completes on its own.
class SequenceHandle : public tween_detail::HandleOps<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(tween_detail::HandleId id) : HandleOps(id) {}
  operator TweenHandle() const { return TweenHandle(id_); }

  /// Adds the tween at the end of the timeline.
  SequenceHandle& Append(const TweenHandle& tween) { return insert(Placement::End, 0.0, tween); }
  /// Adds the tween at the start time of the member (or interval, or callback) added last.
  SequenceHandle& Join(const TweenHandle& tween) { return insert(Placement::WithLast, 0.0, tween); }
  /// Adds the tween at the start, moving everything else later by its length.
  SequenceHandle& Prepend(const TweenHandle& tween) { return insert(Placement::Start, 0.0, tween); }
  /// Adds the tween at `seconds` from the start of the timeline (negative counts as 0).
  SequenceHandle& Insert(float seconds, const TweenHandle& tween) { return insert(Placement::At, seconds, tween); }
  SequenceHandle& Append(const SequenceHandle& seq) { return Append(TweenHandle(seq.id())); }
  SequenceHandle& Join(const SequenceHandle& seq) { return Join(TweenHandle(seq.id())); }
  SequenceHandle& Insert(float seconds, const SequenceHandle& seq) { return Insert(seconds, TweenHandle(seq.id())); }

  /// Extends the timeline by `seconds` of nothing.
  SequenceHandle& AppendInterval(float seconds) {
    tween_detail::AppendInterval(id_, seconds);
    return *this;
  }
  /// Moves everything later by `seconds`.
  SequenceHandle& PrependInterval(float seconds) {
    tween_detail::PrependInterval(id_, seconds);
    return *this;
  }
  /// Calls `fn` when the timeline reaches its current end (playing forwards).
  SequenceHandle& AppendCallback(std::function<void()> fn) { return callback(Placement::End, 0.0, std::move(fn)); }
  /// Calls `fn` at the start time of the member added last.
  SequenceHandle& JoinCallback(std::function<void()> fn) { return callback(Placement::WithLast, 0.0, std::move(fn)); }
  /// Calls `fn` when the timeline reaches `seconds` (playing forwards).
  SequenceHandle& InsertCallback(float seconds, std::function<void()> fn) {
    return callback(Placement::At, seconds, std::move(fn));
  }

 private:
  using Placement = tween_detail::Placement;
  SequenceHandle& insert(Placement where, double at, const TweenHandle& tween) {
    tween_detail::Insert(id_, where, at, tween.id());
    return *this;
  }
  SequenceHandle& callback(Placement where, double at, std::function<void()> fn) {
    tween_detail::InsertCallback(id_, where, at, std::move(fn));
    return *this;
  }
};

}  // namespace redoubt
