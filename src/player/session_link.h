#pragma once
// The player's door to the level session: the flags its input reads and the two writes of the
// scripted advance, in one place.
//
// The session's controller (`GameManager`, src/session/game_manager.h) is reached only here, through
// its static `instance`. Without a live controller (a test range, a menu) nothing holds the player:
// not paused, not failed, not complete, input enabled; the writes do nothing.

namespace redoubt {

class Animator;

namespace PlayerSession {

/// The session flags as the player's input reads them.
struct Flags {
  bool present = false;    ///< a live session controller exists
  bool isPause = false;    ///< paused, or firing held between waves
  bool Iscomplete = false; ///< the level has been completed
  bool isFail = false;     ///< the level has been failed
  bool InputStatus = true; ///< player input enabled
};

/// The flags of the live session (the neutral ones above without one).
Flags Read();
/// Firing allowed again (`isPause` = false) on the live session; nothing without one.
void ReleaseFiringHold();
/// The special box in reach (`Currentbriefcase`) on the live session; nothing without one.
void SetCurrentBriefcase(Animator* briefcase);

}  // namespace PlayerSession
}  // namespace redoubt
