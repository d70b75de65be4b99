// The session door for builds without the session controller: nothing holds the player.

#include "player/session_link.h"

namespace redoubt::PlayerSession {

Flags Read() { return {}; }
void ReleaseFiringHold() {}
void SetCurrentBriefcase(Animator*) {}

}  // namespace redoubt::PlayerSession
