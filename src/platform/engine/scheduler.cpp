// Routines and delayed calls: one list in the order things were scheduled, walked once per frame
// after Update. Entries are plain indices into slot tables, so a steady frame allocates nothing.

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/engine/detail/world_state.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"

namespace redoubt {
using detail::Invocation;
using detail::RoutineSlot;
using detail::Scheduled;
using detail::State;
using detail::WaitKind;

namespace {

uint32_t AllocRoutine() {
  auto& w = State();
  if (!w.freeRoutines.empty()) {
    uint32_t i = w.freeRoutines.back();
    w.freeRoutines.pop_back();
    return i;
  }
  w.routines.emplace_back();
  return static_cast<uint32_t>(w.routines.size() - 1);
}

void FreeRoutine(uint32_t index) {
  auto& w = State();
  RoutineSlot& s = w.routines[index];
  if (!s.live) return;
  Routine::Handle h = s.handle;
  s.live = false;
  s.handle = {};
  s.predicate = nullptr;
  s.wait = WaitKind::None;
  ++s.generation;
  w.freeRoutines.push_back(index);
  if (auto* owner = static_cast<Component*>(ObjectTable::Lookup(s.owner))) {
    uint32_t& count = detail::Lifecycle::LiveRoutines(owner);
    if (count > 0) --count;
  }
  // Destroying the frame runs the destructors of the routine's locals; do it last, when the slot
  // is already free, in case they start or stop routines.
  if (h) h.destroy();
}

// Resumes the routine in `index` and cleans up after it when it ended or was stopped meanwhile.
void Resume(uint32_t index) {
  auto& w = State();
  w.routines[index].wait = WaitKind::None;
  w.routines[index].predicate = nullptr;
  w.routines[index].running = true;
  Routine::Handle h = w.routines[index].handle;
  h.resume();
  RoutineSlot& s = w.routines[index];  // the table may have grown meanwhile
  s.running = false;
  if (s.stopRequested || h.done()) FreeRoutine(index);
}

bool IsDue(const RoutineSlot& s, const Clock& clock) {
  switch (s.wait) {
    case WaitKind::ScaledTime: return clock.frameCount > s.frame && clock.time >= s.until;
    case WaitKind::RealTime: return clock.frameCount > s.frame && clock.unscaledTime >= s.until;
    case WaitKind::NextFrame: return clock.frameCount > s.frame;
    case WaitKind::Until: return clock.frameCount > s.frame && s.predicate && s.predicate();
    case WaitKind::While: return clock.frameCount > s.frame && (!s.predicate || !s.predicate());
    case WaitKind::Routine: return !s.awaited.IsRunning();
    default: return false;
  }
}

uint32_t AllocInvocation() {
  auto& w = State();
  if (!w.freeInvocations.empty()) {
    uint32_t i = w.freeInvocations.back();
    w.freeInvocations.pop_back();
    return i;
  }
  w.invocations.emplace_back();
  return static_cast<uint32_t>(w.invocations.size() - 1);
}

void FreeInvocation(uint32_t index) {
  auto& w = State();
  Invocation& inv = w.invocations[index];
  if (!inv.live) return;
  inv.live = false;
  ++inv.generation;
  w.freeInvocations.push_back(index);
  if (auto* owner = static_cast<Component*>(ObjectTable::Lookup(inv.owner))) {
    uint32_t& count = detail::Lifecycle::PendingInvokes(owner);
    if (count > 0) --count;
  }
}

void RunInvocation(uint32_t index) {
  auto& w = State();
  Invocation inv = w.invocations[index];
  auto* owner = static_cast<Component*>(ObjectTable::Lookup(inv.owner));
  if (!owner) {
    FreeInvocation(index);
    return;
  }
  if (inv.repeatRate > 0) {
    // Repeating calls are rescheduled before the call, so that the call can cancel them.
    Invocation& live = w.invocations[index];
    live.due += inv.repeatRate;
    live.frame = Time::frameCount();
    w.scheduled.push_back({false, index, live.generation});
  } else {
    FreeInvocation(index);
  }
  std::string error;
  const TypeInfo* type = owner->typeInfo();
  if (!inv.method->call(type->self(owner), {}, nullptr, &error))
    EngineLog::Error("Invoke " + inv.method->name + " on " + owner->name() + ": " + error);
}

bool EntryLive(const Scheduled& e) {
  auto& w = State();
  if (e.isRoutine) return w.routines[e.index].live && w.routines[e.index].generation == e.generation;
  return w.invocations[e.index].live && w.invocations[e.index].generation == e.generation;
}

}  // namespace

// Routine --------------------------------------------------------------------------------------------

namespace {
// Frames are recycled by size class (64-byte steps up to 2 KiB); larger ones go to the heap as usual.
//
// A free frame holds the link to the next free frame of its class, so that putting a frame away
// never allocates. When a class has no free frame, as many new frames are made as the class has
// made so far (kFirstFrames the first time): the frames of a class double each time more routines
// of that size run at once than ever before. A steady game, whose number of routines running at once
// wobbles around some level, then stops allocating soon after start instead of once for every new
// peak; the first batch spares the small classes (a routine or two of a kind per character) the
// doublings from one to eight frames in the middle of play.
constexpr std::size_t kFirstFrames = 8;
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;
struct FreeFrame {
  FreeFrame* next;
};
struct FrameClassState {
  FreeFrame* free = nullptr;
  std::size_t made = 0;
};
FrameClassState& Frames(std::size_t sizeClass) {
  static auto* classes = new FrameClassState[kFrameClasses];  // never destroyed: frames may outlive statics
  return classes[sizeClass];
}
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) return ::operator new(size);
  FrameClassState& frames = Frames(c);
  if (!frames.free) {
    const std::size_t add = frames.made > 0 ? frames.made : kFirstFrames;
    for (std::size_t i = 0; i < add; ++i)
      frames.free = new (::operator new((c + 1) * kFrameStep)) FreeFrame{frames.free};
    frames.made += add;
  }
  FreeFrame* frame = frames.free;
  frames.free = frame->next;
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  FrameClassState& frames = Frames(c);
  frames.free = new (frame) FreeFrame{frames.free};
}

void Routine::promise_type::unhandled_exception() {
  EngineLog::Error("a routine threw an exception; routines must not throw");
  std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = other.h_;
    other.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto& w = State();
  return index != 0 && index < w.routines.size() && w.routines[index].live && w.routines[index].generation == generation;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
  auto& w = State();
  const RoutineSlot& p = w.routines[parent.promise().slot];
  auto* owner = static_cast<Component*>(ObjectTable::Lookup(p.owner));
  if (!owner) {
    if (child) child.destroy();
    child = {};
    return false;
  }
  started = owner->StartCoroutine(Routine(child));
  child = {};
  if (!started.IsRunning()) return false;  // it ended without waiting: go on at once
  detail::SuspendRoutine(parent.promise().slot, WaitKind::Routine, 0, {}, started);
  return true;
}

namespace detail {
void SuspendRoutine(uint32_t slot, WaitKind kind, float seconds, std::function<bool()> predicate,
                    RoutineHandle awaited) {
  auto& w = State();
  RoutineSlot& s = w.routines[slot];
  const Clock& clock = Time::clock();
  if ((kind == WaitKind::ScaledTime || kind == WaitKind::RealTime) && seconds <= 0) kind = WaitKind::NextFrame;
  s.wait = kind;
  s.frame = clock.frameCount;
  s.until = kind == WaitKind::ScaledTime ? clock.time + seconds : clock.unscaledTime + seconds;
  s.predicate = std::move(predicate);
  s.awaited = awaited;
  (kind == WaitKind::EndOfFrame ? w.endOfFrame : w.scheduled).push_back({true, slot, s.generation});
}
}  // namespace detail

// Component side ---------------------------------------------------------------------------------------

RoutineHandle Component::StartCoroutine(Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    EngineLog::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    h.destroy();
    return {};
  }
  auto& w = State();
  uint32_t index = AllocRoutine();
  RoutineSlot& s = w.routines[index];
  s.handle = h;
  s.owner = id();
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  s.wait = WaitKind::None;
  h.promise().slot = index;
  ++liveRoutines_;
  RoutineHandle handle{index, s.generation};
  Resume(index);  // synchronously up to the first wait
  return handle;
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (!handle.IsRunning()) return;
  auto& w = State();
  RoutineSlot& s = w.routines[handle.index];
  if (s.owner != id()) return;
  if (s.running) {
    s.stopRequested = true;  // it is on the stack: freed when it next suspends
  } else {
    FreeRoutine(handle.index);
  }
}

void Component::StopAllCoroutines() { World::StopRoutinesOf(this); }

void World::StopRoutinesOf(Component* c) {
  if (detail::Lifecycle::LiveRoutines(c) == 0) return;
  auto& w = State();
  ObjectId owner = c->id();
  for (uint32_t i = 1; i < w.routines.size(); ++i) {
    RoutineSlot& s = w.routines[i];
    if (!s.live || s.owner != owner) continue;
    if (s.running)
      s.stopRequested = true;
    else
      FreeRoutine(i);
  }
}

void Component::Invoke(std::string_view methodName, float seconds) { InvokeRepeating(methodName, seconds, -1.0f); }

void Component::InvokeRepeating(std::string_view methodName, float seconds, float repeatRate) {
  const MethodInfo* m = type_ ? type_->FindMethod(methodName, false) : nullptr;
  if (!m || m->arity != 0) {
    EngineLog::Error("Trying to Invoke method: " + (type_ ? type_->name : std::string("?")) + "." +
                     std::string(methodName) + " couldn't be called.");
    return;
  }
  auto& w = State();
  uint32_t index = AllocInvocation();
  Invocation& inv = w.invocations[index];
  inv.owner = id();
  inv.method = m;
  inv.live = true;
  inv.due = Time::clock().time + std::max(0.0f, seconds);
  inv.repeatRate = repeatRate;
  inv.frame = Time::frameCount();
  ++pendingInvokes_;
  w.scheduled.push_back({false, index, inv.generation});
}

void World::CancelInvokesOf(Component* c) { c->CancelInvoke(); }

void Component::CancelInvoke() {
  if (pendingInvokes_ == 0) return;
  auto& w = State();
  for (uint32_t i = 1; i < w.invocations.size(); ++i)
    if (w.invocations[i].live && w.invocations[i].owner == id()) FreeInvocation(i);
}

void Component::CancelInvoke(std::string_view methodName) {
  if (pendingInvokes_ == 0) return;
  auto& w = State();
  for (uint32_t i = 1; i < w.invocations.size(); ++i) {
    Invocation& inv = w.invocations[i];
    if (inv.live && inv.owner == id() && inv.method->name == methodName) FreeInvocation(i);
  }
}

bool Component::IsInvoking() const { return pendingInvokes_ > 0; }

bool Component::IsInvoking(std::string_view methodName) const {
  if (pendingInvokes_ == 0) return false;
  auto& w = State();
  for (uint32_t i = 1; i < w.invocations.size(); ++i) {
    const Invocation& inv = w.invocations[i];
    if (inv.live && inv.owner == id() && inv.method->name == methodName) return true;
  }
  return false;
}

// The frame's passes ------------------------------------------------------------------------------------

namespace detail {

void RunScheduled() {
  auto& w = State();
  const Clock& clock = Time::clock();
  // Walk a snapshot: what is scheduled during this pass waits for the next frame, behind the
  // entries that were already waiting, so the order of scheduling holds.
  w.scratch.clear();
  w.scratch.swap(w.scheduled);
  size_t kept = 0;
  for (size_t i = 0; i < w.scratch.size(); ++i) {
    Scheduled e = w.scratch[i];
    if (!EntryLive(e)) continue;
    bool due;
    if (e.isRoutine) {
      RoutineSlot& s = w.routines[e.index];
      if (s.wait == WaitKind::EndOfFrame || s.wait == WaitKind::None) continue;
      due = IsDue(s, clock);
      if (due) Resume(e.index);
    } else {
      Invocation& inv = w.invocations[e.index];
      due = clock.frameCount > inv.frame && clock.time >= inv.due;
      if (due) RunInvocation(e.index);
    }
    if (!due) w.scratch[kept++] = e;
  }
  w.scratch.resize(kept);
  w.scratch.insert(w.scratch.end(), w.scheduled.begin(), w.scheduled.end());
  w.scheduled.swap(w.scratch);
  w.scratch.clear();
  // The two lists trade places every frame: each keeps the room of the larger, so that a list
  // grows only when more is waiting than ever before, not again when its partner's turn comes.
  if (w.scratch.capacity() < w.scheduled.capacity()) w.scratch.reserve(w.scheduled.capacity());
}

void RunEndOfFrame() {
  auto& w = State();
  w.scratch.clear();
  w.scratch.swap(w.endOfFrame);
  for (const Scheduled& e : w.scratch)
    if (EntryLive(e) && w.routines[e.index].wait == WaitKind::EndOfFrame) Resume(e.index);
}

void ResetScheduler() {
  auto& w = State();
  for (uint32_t i = 1; i < w.routines.size(); ++i)
    if (w.routines[i].live) {
      if (w.routines[i].handle) w.routines[i].handle.destroy();
      w.routines[i].handle = {};
      w.routines[i].live = false;
    }
  w.routines.assign(1, {});
  w.freeRoutines.clear();
  w.invocations.assign(1, {});
  w.freeInvocations.clear();
  w.scheduled.clear();
  w.endOfFrame.clear();
  w.scratch.clear();
  // Tables with room for a busy level's routines and delayed calls (a fight of a hundred
  // characters keeps about 130 of each at once), made with the world, so that a new peak in the
  // middle of play does not grow them.
  constexpr size_t kAhead = 256;
  for (auto* table : {&w.freeRoutines, &w.freeInvocations}) table->reserve(kAhead);
  for (auto* list : {&w.scheduled, &w.endOfFrame, &w.scratch}) list->reserve(2 * kAhead);
  w.routines.reserve(kAhead);
  w.invocations.reserve(kAhead);
}

}  // namespace detail
}  // namespace redoubt
