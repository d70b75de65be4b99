/*
 * A signal handler stores the signal's number in one process-wide flag that callers poll; the
 * saved previous handlers are process-wide too, so two watches must not overlap.
 */
#include "app/interrupt.h"

#include <csignal>

namespace redoubt::app {
namespace {

// A type that a handler may write while normal code reads it.
volatile std::sig_atomic_t gReceived = 0;
struct sigaction gPreviousInt {}, gPreviousTerm {};

void Note(int signal) { gReceived = signal; }

}  // namespace

InterruptWatch::InterruptWatch() {
  // Cleared before the handlers go in, so a signal arriving during construction is kept.
  gReceived = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
}

InterruptWatch::~InterruptWatch() {
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

int InterruptWatch::Received() { return gReceived; }

const char* InterruptWatch::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace redoubt::app
