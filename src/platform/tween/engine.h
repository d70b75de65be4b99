#pragma once
// The tween engine: owns every tween, sequence and delayed call, and advances them once per frame.
//
// The game's engine loop calls `Update(scaledDelta, unscaledDelta)` once per frame; nothing moves
// in between. All of it runs on the main thread. `TweenEngine::Default()` is the engine that the
// `Tweens` functions of platform/tween.h use; tests may create engines of their own.
//
// Storage is a pool of records reused after a tween dies, so a warm engine steps, and creates
// tweens with small callables, without allocating. Records die at once for every observer (their
// handles go stale immediately) but are recycled only at the end of `Update`, so a callback may
// kill its own tween, or any other, safely.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/handle.h"
#include "platform/tween/track.h"

namespace redoubt {

namespace tween_detail {
class Core;
}  // namespace tween_detail

/// An id given with `SetId`: a text or a number (they never match each other).
class TweenId {
 public:
  TweenId(std::string_view text) : text_(text) {}
  TweenId(const char* text) : text_(text ? text : "") {}
  TweenId(const std::string& text) : text_(text) {}
  TweenId(std::int64_t number) : number_(number), isNumber_(true) {}
  TweenId(int number) : number_(number), isNumber_(true) {}
  bool isNumber() const { return isNumber_; }
  std::string_view text() const { return text_; }
  std::int64_t number() const { return number_; }

 private:
  std::string_view text_;
  std::int64_t number_ = 0;
  bool isNumber_ = false;
};

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  /// The engine stepped by the game loop.
  static TweenEngine& Default();

  /// Tweens a value from its current reading (taken when the tween starts, after its delay) to
  /// `end` over `duration` seconds (negative counts as 0: the value jumps to `end` on the first
  /// step). The value type is what `getter` returns: float, int (rounded to nearest, halves to
  /// even), Vector2, Vector3, Color or Quaternion (shortest arc). `setter` receives every step's value.
  template <class Getter, class Setter>
  TweenHandle To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end,
                 float duration) {
    using Value = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(tween_detail::kTweenable<Value>,
                  "tweened values are float, int, Vector2, Vector3, Color or Quaternion");
    tween_detail::ValueTrack<Value> track;
    track.get = std::move(getter);
    track.set = std::move(setter);
    track.end = end;
    return CreateTweener(tween_detail::Track(std::move(track)), duration);
  }

  /// A punch: the value vibrates around its starting reading, `punch` being the first swing (for
  /// scale a factor offset such as (0.2, 0.2, 0.2); for position metres; for Euler rotation degrees),
  /// and comes back exactly to the start at the end. `vibrato` is the number of swings over the whole
  /// punch (at least 1; typically 5-10); `elasticity` in [0, 1] scales the swings past the start
  /// (0: never crosses the start, 1: swings as far back as out). Swing i of n reaches (n - i) / n
  /// of the strength. The ease (default Linear for punches) reshapes time.
  TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato = 10, float elasticity = 1.0f);

  /// An empty sequence, playing; fill it before the next `Update`.
  SequenceHandle Sequence();

  /// Calls `fn` once, `seconds` from now (scaled time, or real time with `realTime`). It fires on
  /// the first step whose accumulated time reaches `seconds`; 0 fires on the next step.
  TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

  /// Advances every playing tween by `scaledDelta` (scaled seconds) or, for real-time tweens,
  /// `unscaledDelta` (real seconds). Negative or NaN deltas count as 0. Tweens created during the
  /// update (from callbacks) first move on the next one. A nested call from a callback is ignored.
  void Update(float scaledDelta, float unscaledDelta);

  /// Operations on every top-level tween and sequence with the id (or the target); they return
  /// how many matched. Kill with `complete` jumps to the end first (with callbacks).
  int Kill(TweenId id, bool complete = false);
  int Complete(TweenId id);
  int Pause(TweenId id);
  int Play(TweenId id);
  int Restart(TweenId id);
  bool IsTweening(TweenId id) const;
  int KillTarget(const void* target, bool complete = false);
  int CompleteTarget(const void* target);
  bool IsTweeningTarget(const void* target) const;
  /// Kills everything (OnKill callbacks run).
  void KillAll(bool complete = false);
  /// Drops everything without any callback: for scene teardown and tests.
  void Clear();

  /// Live top-level tweens and sequences (members of sequences are not counted).
  int ActiveCount() const;
  /// Grows the record pool so that `count` tweens can live at once without allocating.
  void Reserve(std::size_t count);

  /// Ease of new tweens (not punches), OutQuad unless changed.
  void SetDefaultEase(Ease ease);
  Ease defaultEase() const;
  /// Receives misuse reports (adding to a started sequence, appending a tween twice, ...). The
  /// engine integration points it at the engine log; by default nothing is reported.
  void SetWarningHandler(std::function<void(std::string_view)> handler);

 private:
  TweenHandle CreateTweener(tween_detail::Track track, float duration);

  std::unique_ptr<tween_detail::Core> core_;
};

}  // namespace redoubt
