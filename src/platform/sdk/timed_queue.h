#pragma once
// The SDK stand-ins' timed actions: each stand-in keeps a queue of actions due at a time of the
// loop's unscaled clock and runs the due ones at the start of a frame.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace redoubt::sdk {

struct TimedAction {
  double at;  ///< unscaled seconds
  std::function<void()> run;
};

/// Runs the actions of `queue` due at `now`: earlier times first, equal times in the order queued.
/// Actions queued while they run wait for the next call. When `resets` changes under it (a reset
/// of the stand-in while an action runs) the rest of the due actions are dropped.
inline void RunDue(std::vector<TimedAction>& queue, double now, const uint64_t& resets) {
  if (queue.empty()) return;
  auto split = std::stable_partition(queue.begin(), queue.end(), [now](const TimedAction& t) { return t.at > now; });
  std::vector<TimedAction> due(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
  queue.erase(split, queue.end());
  std::stable_sort(due.begin(), due.end(), [](const TimedAction& a, const TimedAction& b) { return a.at < b.at; });
  const uint64_t epoch = resets;
  for (auto& t : due) {
    if (resets != epoch) return;
    t.run();
  }
}

}  // namespace redoubt::sdk
