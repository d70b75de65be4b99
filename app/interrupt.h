#pragma once
// InterruptWatch: SIGINT (Ctrl-C) and SIGTERM turned into a request the run's loop reads, so that an
// interrupted run ends the normal way — the game told it quits, the preferences saved, the trace
// flushed, the summary printed — and then exits 128 + the signal's number (130, 143).
//
// The handler only notes the signal. It is installed once-only (SA_RESETHAND): a second Ctrl-C while
// the run winds down ends the process at once, as a person pressing it twice expects.

namespace redoubt::app {

class InterruptWatch {
 public:
  /// Installs the handlers; the ones before come back with the destructor.
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  /// The signal received since the watch started, or 0.
  static int Received();
  /// "SIGINT", "SIGTERM" (the two it watches), else "a signal".
  static const char* Name(int signal);
};

}  // namespace redoubt::app
