#pragma once
// What the analytics, remote-configuration and attribution stand-ins share: the unscaled clock, one
// queue of timed actions run at the start of a frame, and the reset that clears them all.

#include <functional>

namespace redoubt::sdk::detail {

/// Unscaled seconds of the loop's clock.
double Now();
/// Runs `fn` at the start of the first frame at least `seconds` from now, in the order queued.
/// Actions queued while the queue runs wait for the next frame.
void After(double seconds, std::function<void()> fn);
/// Called by AnalyticsSdk::Reset (and so by World::Reset), after the queue has been emptied.
void OnReset(std::function<void()> fn);

}  // namespace redoubt::sdk::detail
