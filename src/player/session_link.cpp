// The session door over the live GameManager.

#include "player/session_link.h"

#include "session/game_manager.h"

namespace redoubt::PlayerSession {

Flags Read() {
  Flags f;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return f;
  // Set only past the null check, so callers can tell a live session from the defaults. The result
  // is a copy: later changes to the manager show up only in a new Read.
  f.present = true;
  f.isPause = gm->isPause;
  f.Iscomplete = gm->Iscomplete;
  f.isFail = gm->isFail;
  f.InputStatus = gm->InputStatus;
  return f;
}

void ReleaseFiringHold() {
  if (GameManager* gm = GameManager::instance.get()) gm->isPause = false;
}

void SetCurrentBriefcase(Animator* briefcase) {
  if (GameManager* gm = GameManager::instance.get()) gm->Currentbriefcase = briefcase;
}

}  // namespace redoubt::PlayerSession
