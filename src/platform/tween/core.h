#pragma once
// Internals of the tween engine, shared by its source files only (never included by headers that
// game code sees).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/engine.h"
#include "platform/tween/handle.h"
#include "platform/tween/track.h"

namespace redoubt::tween_detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;
// Time tolerance of boundaries, seconds. Frame deltas arrive as floats (1/60 is not exact), so a
// 1 s tween stepped 60 times at 1/60 s may fall a hair short of 1 s; it should still end on frame 60.
inline constexpr double kTimeEpsilon = 1e-5;
// A step that crosses more loop boundaries than this (a huge delta on a tiny loop) fires the loop
// callbacks this many times and plays only the last loops, rather than spinning.
inline constexpr std::int64_t kMaxLoopsPerStep = 8;

enum class Kind : std::uint8_t { Tweener, Sequence, Call };

struct Member {
  std::uint32_t slot;
  double start;  // seconds from the start of the sequence's timeline
};

struct Record {
  std::uint32_t slot = 0;
  std::uint32_t generation = 1;
  Kind kind = Kind::Tweener;
  bool alive = false;
  bool playing = true;
  bool fresh = false;      // created during the running Update: first steps in the next one
  bool captured = false;   // start value read (tweeners)
  bool started = false;    // delay over, OnStart fired
  bool completed = false;
  bool autoKill = true;
  bool realTime = false;
  bool relative = false;
  bool inert = false;      // a member whose link reported its target gone
  bool customEase = false;
  bool locked = false;     // sequence: stepped or nested, no more building
  bool hasTextId = false;
  bool hasNumberId = false;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  float overshoot = 0.0f;
  float period = 0.0f;
  int loops = 1;           // < 0: endless
  float duration = 0.0f;   // one loop, seconds (tweeners)
  float delay = 0.0f;
  std::uint32_t parent = kNoSlot;

  double elapsed = 0.0;        // top level: seconds advanced, delay included
  std::int64_t loop = 0;       // playhead: loop index ...
  double local = 0.0;          // ... and position in that loop, seconds
  std::int64_t loopsDone = 0;  // loops whose end has been reported

  std::string textId;
  std::int64_t numberId = 0;
  const void* target = nullptr;
  std::function<bool()> link;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::function<void()> action;  // Call: the delayed or sequenced call itself

  Track track;

  // Sequences.
  std::vector<Member> members;  // sorted by start, stable
  double intervalEnd = 0.0;     // end of the last interval, seconds
  double lastStart = 0.0;       // start of the member added last (for Join)
  double lockedLength = 0.0;    // timeline length, fixed when locked
};

/// The engine proper. `TweenEngine` forwards to it; handles find it through the registry.
class Core {
 public:
  Core();
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  /// The live record a handle names, or none.
  static Record* Resolve(HandleId h, Core** core = nullptr);
  HandleId HandleOf(const Record& r) const;
  Record& Allocate(Kind kind);
  Record& at(std::uint32_t slot) { return *records_[slot]; }
  void Warn(std::string_view text) const {
    if (warn_) warn_(text);
  }

  void Update(float scaledDelta, float unscaledDelta);
  void Kill(Record& r, bool silent);
  void Complete(Record& r);
  void Restart(Record& r);
  void Clear();
  void Reserve(std::size_t count);
  int ActiveCount() const;
  bool IsTopLevel(const Record& r) const { return r.alive && r.parent == kNoSlot; }

  // Operations on matching top-level records; `op` gets the record.
  template <class Match, class Op>
  int ForEachTopLevel(Match match, Op op) {
    Scope scope(*this);
    int count = 0;
    const std::size_t n = live_.size();  // not the tweens its callbacks create
    for (std::size_t i = 0; i < n; ++i) {
      Record& r = *records_[live_[i]];
      if (!IsTopLevel(r) || !match(r)) continue;
      ++count;
      op(r);
    }
    return count;
  }
  template <class Match>
  bool AnyTopLevel(Match match) const {
    for (std::uint32_t slot : live_) {
      const Record& r = *records_[slot];
      if (IsTopLevel(r) && !r.completed && match(r)) return true;
    }
    return false;
  }

  // Timeline (timeline.cpp).
  double LoopLength(const Record& r) const;
  double Span(const Record& r) const;
  double TimelineLength(const Record& seq) const;
  void Lock(Record& seq);
  /// Moves the playhead of r to `t` seconds of its own time (delay included, clamped by the
  /// caller to [0, span]). `forward`: the direction of play, for callbacks; `fire`: callbacks on.
  void Seek(Record& r, double t, bool forward, bool fire);
  /// Jumps to the end of an endless tween's current loop and completes it.
  void CompleteEndless(Record& r);
  /// Silently puts r back at its start values and clears its progress (for Restart).
  void Rewind(Record& r);

  /// Marks a stretch during which callbacks may run: dead records are not recycled inside it.
  struct Scope {
    explicit Scope(Core& c) : core(c) { ++core.depth_; }
    ~Scope() { --core.depth_; }
    Core& core;
  };

  Ease defaultEase = Ease::OutQuad;
  std::function<void(std::string_view)> warn_;

 private:
  void Reclaim();
  float EaseAt(const Record& r, float u) const;
  void ApplyValue(Record& r, std::int64_t loop, double local, double length);
  double TimelinePosition(const Record& seq, std::int64_t loop, double local, double length) const;
  void Traverse(Record& seq, double from, double to, bool fire);
  void AdvanceSequence(Record& seq, std::int64_t fromLoop, double fromLocal, std::int64_t toLoop, double toLocal,
                       bool fire);
  void ResetProgress(Record& r, bool restart);
  bool Fire(Record& r, const std::function<void()>& fn);

  std::vector<std::unique_ptr<Record>> records_;
  std::vector<std::uint32_t> live_;  // slots of live records, creation order (the update order)
  std::vector<std::uint32_t> free_;
  bool dirty_ = false;
  bool updating_ = false;
  int depth_ = 0;
  std::uint16_t index_ = 0;
  std::uint16_t generation_ = 0;
};

}  // namespace redoubt::tween_detail
