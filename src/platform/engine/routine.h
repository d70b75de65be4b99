#pragma once
// Routines: resumable behaviour written as C++20 coroutines and owned by a component.
//
//   Routine Burst() {
//     for (int i = 0; i < 3; ++i) {
//       Fire();
//       co_await WaitForSeconds(0.1f);  // scaled time
//     }
//     co_await NextFrame();
//   }
//   StartCoroutine(Burst());
//
// Rules (tests/platform/engine/routine_test.cpp):
// - A routine runs synchronously up to its first wait.
// - A wait of zero or negative seconds lasts until the next frame. A scaled wait of t seconds resumes
//   in the first frame whose scaled time is at least start + t; real waits use unscaled time, so they
//   go on while the time scale is 0.
// - Waiting routines and delayed calls that are due run after Update and before LateUpdate, in the
//   order they began waiting. WaitForEndOfFrame resumes after the drawing pass.
// - `co_await Other()` starts Other as a routine of the same component and resumes when it ends;
//   `co_await handle` waits for a routine already started. A stopped routine counts as ended.
// - A routine stops when stopped by its handle, or when its object is deactivated or destroyed;
//   disabling the component alone does not stop it.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace redoubt {

class Component;

/// Weak handle to a started routine; reads as not running once it has ended or been stopped.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  friend bool operator==(RoutineHandle a, RoutineHandle b) = default;
};

/// The return type of a routine coroutine. Start it with Component::StartCoroutine.
class Routine {
 public:
  struct promise_type {
    uint32_t slot = 0;  // scheduler slot once started
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Coroutine frames come from free lists kept per size, so a routine started again and again
    // (a pooled effect's timer, a burst of fire) allocates nothing once its size has been seen.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  /// `co_await Child()` inside a routine: runs Child as a routine of the same component and waits for it.
  struct Awaiter {
    Handle child;
    RoutineHandle started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{release(), {}}; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

namespace detail {
enum class WaitKind : uint8_t { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Until, While, Routine };
/// Registers the suspension of the routine in `slot`; called from the awaiters below.
void SuspendRoutine(uint32_t slot, WaitKind kind, float seconds, std::function<bool()> predicate = {},
                    RoutineHandle awaited = {});
}  // namespace detail

template <detail::WaitKind Kind>
struct TimedWait {
  // A constructor, not an aggregate: WaitForSeconds(x) must build with every compiler (clang 14
  // has no parenthesised aggregate initialisation).
  constexpr TimedWait(float s) : seconds(s) {}  // NOLINT(google-explicit-constructor)
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h.promise().slot, Kind, seconds); }
  void await_resume() const noexcept {}
};
/// Waits `seconds` of scaled time (holds while paused).
using WaitForSeconds = TimedWait<detail::WaitKind::ScaledTime>;
/// Waits `seconds` of real time (goes on while paused).
using WaitForSecondsRealtime = TimedWait<detail::WaitKind::RealTime>;

/// Waits until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendRoutine(h.promise().slot, detail::WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

/// Waits until the end of this frame, after the drawing pass.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendRoutine(h.promise().slot, detail::WaitKind::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

/// Checks `predicate` once per frame (from the next frame on) and resumes when it is true.
/// Name the awaiter (`WaitUntil done{[ref] {...}}; co_await done;`) when the predicate captures
/// anything with a destructor: g++ 12 mishandles the lifetime of a capturing lambda written inside
/// the `co_await` operand (a use after free of a captured shared_ptr under AddressSanitizer).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::SuspendRoutine(h.promise().slot, detail::WaitKind::Until, 0, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

/// Resumes once `predicate` is false (checked from the next frame on). Named like WaitUntil.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::SuspendRoutine(h.promise().slot, detail::WaitKind::While, 0, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

/// `co_await handle`: waits for a started routine to end (at once when it is not running).
struct RoutineHandleAwaiter {
  RoutineHandle awaited;
  bool await_ready() const noexcept { return !awaited.IsRunning(); }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendRoutine(h.promise().slot, detail::WaitKind::Routine, 0, {}, awaited);
  }
  void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return {h}; }

}  // namespace redoubt
