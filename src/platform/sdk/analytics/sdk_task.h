#pragma once
// SdkTask<T>: the outcome of an asynchronous call of the analytics, crash-reporting and
// remote-configuration stand-ins (a dependency check, a fetch, an activation).
//
// A task is pending until the stand-in settles it at the start of a frame: completed with a result,
// faulted with a reason, or cancelled. Continuations run on the main loop right after the task
// settles; one added to a task already settled runs at the start of the next frame. A stand-in reset
// (World::Reset) drops every pending continuation, so nothing runs into a fresh world.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace redoubt::sdk {

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

namespace detail {
/// Runs `fn` at the start of the next frame, unless the stand-ins are reset before.
void RunNextFrame(std::function<void()> fn);
/// The number of resets so far: a continuation queued before a reset does not run after it.
unsigned long long SdkEpoch();
}  // namespace detail

template <class T>
class SdkTask {
 public:
  struct State {
    TaskStatus status = TaskStatus::Pending;
    T result{};
    std::string error;
    std::vector<std::function<void(const SdkTask&)>> continuations;
  };

  SdkTask() : state_(std::make_shared<State>()) {}

  TaskStatus status() const { return state_->status; }
  bool IsCompleted() const { return state_->status != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return state_->status == TaskStatus::Completed; }
  bool IsFaulted() const { return state_->status == TaskStatus::Faulted; }
  bool IsCanceled() const { return state_->status == TaskStatus::Canceled; }
  /// The result of a completed task; the default value otherwise.
  const T& Result() const { return state_->result; }
  /// Why a faulted task failed.
  const std::string& Error() const { return state_->error; }

  /// `fn(task)` on the main loop once the task has settled.
  void ContinueWithOnMainThread(std::function<void(const SdkTask&)> fn) const {
    if (!IsCompleted()) {
      state_->continuations.push_back(std::move(fn));
      return;
    }
    SdkTask self = *this;
    detail::RunNextFrame([self, fn = std::move(fn)] { fn(self); });
  }

  // The stand-in's side ----------------------------------------------------------------------------
  void Complete(T result) { Settle(TaskStatus::Completed, std::move(result), {}); }
  void Fault(std::string error) { Settle(TaskStatus::Faulted, T{}, std::move(error)); }
  void Cancel() { Settle(TaskStatus::Canceled, T{}, {}); }

 private:
  void Settle(TaskStatus status, T result, std::string error) {
    if (IsCompleted()) return;
    state_->status = status;
    state_->result = std::move(result);
    state_->error = std::move(error);
    auto continuations = std::move(state_->continuations);
    state_->continuations.clear();
    const auto epoch = detail::SdkEpoch();
    for (auto& fn : continuations) {
      if (detail::SdkEpoch() != epoch) return;
      fn(*this);
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace redoubt::sdk
