#include "platform/tween/core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace redoubt::tween_detail {
namespace {

// Records made the first time an engine runs out (see Core::Allocate).
constexpr std::size_t kFirstRecords = 8;

// Engines by index with a generation, so that a handle outliving its engine reads as stale
// rather than reaching freed memory. Main thread only, like the rest of the engine.
struct EngineSlot {
  Core* core = nullptr;
  std::uint16_t generation = 0;
};

std::vector<EngineSlot>& Registry() {
  static std::vector<EngineSlot> registry;
  return registry;
}

double SanitizeDelta(float delta) {
  if (!(delta > 0.0f)) return 0.0;  // negative, zero or NaN
  return std::min(static_cast<double>(delta), 1e9);
}

}  // namespace

Core::Core() {
  auto& registry = Registry();
  std::size_t i = 0;
  while (i < registry.size() && registry[i].core != nullptr) ++i;
  if (i == registry.size()) registry.emplace_back();
  EngineSlot& slot = registry[i];
  slot.core = this;
  if (++slot.generation == 0) slot.generation = 1;
  index_ = static_cast<std::uint16_t>(i);
  generation_ = slot.generation;
}

Core::~Core() { Registry()[index_].core = nullptr; }

Record* Core::Resolve(HandleId h, Core** core) {
  if (h.generation == 0) return nullptr;
  auto& registry = Registry();
  if (h.engine >= registry.size()) return nullptr;
  const EngineSlot& slot = registry[h.engine];
  if (slot.core == nullptr || slot.generation != h.engineGeneration) return nullptr;
  Core* c = slot.core;
  if (h.slot >= c->records_.size()) return nullptr;
  Record& r = *c->records_[h.slot];
  if (!r.alive || r.generation != h.generation) return nullptr;
  if (core) *core = c;
  return &r;
}

HandleId Core::HandleOf(const Record& r) const {
  HandleId h;
  h.slot = r.slot;
  h.generation = r.generation;
  h.engine = index_;
  h.engineGeneration = generation_;
  return h;
}

Record& Core::Allocate(Kind kind) {
  // Out of records: twice as many as so far. Growing one at a time, a game whose number of live
  // tweens wobbles around some level would allocate at every new peak, for as long as it runs.
  if (free_.empty()) Reserve(std::max<std::size_t>(kFirstRecords, records_.size() * 2));
  const std::uint32_t slot = free_.back();
  free_.pop_back();
  Record& r = *records_[slot];
  r.kind = kind;
  r.alive = true;
  r.fresh = updating_;
  r.ease = kind == Kind::Sequence ? Ease::Linear : defaultEase;
  live_.push_back(slot);
  return r;
}

void Core::Reserve(std::size_t count) {
  while (records_.size() < count) {
    auto slot = static_cast<std::uint32_t>(records_.size());
    records_.push_back(std::make_unique<Record>());
    records_.back()->slot = slot;
    free_.push_back(slot);
  }
  // Recycle the lowest slots first: keeps the hot records together.
  std::sort(free_.begin(), free_.end(), std::greater<>());
  live_.reserve(count);
  free_.reserve(count);
}

int Core::ActiveCount() const {
  int n = 0;
  for (std::uint32_t slot : live_) n += IsTopLevel(*records_[slot]) ? 1 : 0;
  return n;
}

bool Core::Fire(Record& r, const std::function<void()>& fn) {
  if (fn) fn();
  return r.alive;
}

void Core::Update(float scaledDelta, float unscaledDelta) {
  if (depth_ > 0) return;  // a callback stepping the engine would re-enter the records being stepped
  {
    Scope scope(*this);
    updating_ = true;
    const double scaled = SanitizeDelta(scaledDelta);
    const double unscaled = SanitizeDelta(unscaledDelta);
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Record& r = *records_[live_[i]];
      if (!IsTopLevel(r) || r.fresh || !r.playing || r.completed) continue;
      if (r.link && !r.link()) {
        Kill(r, true);
        continue;
      }
      if (r.kind == Kind::Sequence) Lock(r);
      r.elapsed += r.realTime ? unscaled : scaled;
      Seek(r, std::min(r.elapsed, Span(r)), true, true);
      if (r.alive && r.completed && r.autoKill) Kill(r, false);
    }
    updating_ = false;
    for (std::uint32_t slot : live_) records_[slot]->fresh = false;
  }
  if (dirty_) Reclaim();
}

void Core::Kill(Record& r, bool silent) {
  if (!r.alive) return;
  Scope scope(*this);
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  dirty_ = true;
  for (std::size_t i = 0; i < r.members.size(); ++i) Kill(at(r.members[i].slot), silent);
  if (!silent && r.onKill) r.onKill();
}

void Core::Complete(Record& r) {
  if (!r.alive) return;
  Scope scope(*this);
  if (r.link && !r.link()) {
    Kill(r, true);
    return;
  }
  if (!r.completed) {
    if (r.kind == Kind::Sequence) Lock(r);
    double span = Span(r);
    if (std::isfinite(span)) {
      r.elapsed = span;
      Seek(r, span, true, true);
    } else {
      CompleteEndless(r);
    }
  }
  if (r.alive && r.completed && r.autoKill) Kill(r, false);
}

void Core::Restart(Record& r) {
  if (!r.alive) return;
  Scope scope(*this);
  if (r.link && !r.link()) {  // a kept, completed tween may have outlived its target
    Kill(r, true);
    return;
  }
  Rewind(r);
  r.elapsed = 0.0;
  r.playing = true;
}

void Core::Clear() {
  {
    Scope scope(*this);
    for (std::size_t i = 0; i < live_.size(); ++i) {
      Record& r = *records_[live_[i]];
      if (IsTopLevel(r)) Kill(r, true);
    }
  }
  if (dirty_) Reclaim();
}

void Core::Reclaim() {
  if (depth_ > 0) return;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    std::uint32_t slot = live_[i];
    Record& r = *records_[slot];
    if (r.alive) {
      live_[keep++] = slot;
      continue;
    }
    // Release what the tween captured now (callables may hold references to game state), but
    // keep string and member capacity for the next tween that takes this slot.
    std::uint32_t generation = r.generation;
    std::string textId = std::move(r.textId);
    std::vector<Member> members = std::move(r.members);
    r = Record{};
    r.slot = slot;
    r.generation = generation;
    textId.clear();
    members.clear();
    r.textId = std::move(textId);
    r.members = std::move(members);
    free_.push_back(slot);
  }
  live_.resize(keep);
  dirty_ = false;
}

}  // namespace redoubt::tween_detail
