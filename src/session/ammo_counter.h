#pragma once
// AmmoCounter: the level HUD's count of the bullets in the player's magazine and of those left
// beyond it ("24 / 96"), "RELOADING" while the gun reloads and "EMPTY" when nothing is left. It
// reads the gun the player's motor has in hand and writes `label` whenever what it shows changes.
//
// While the trace listens, each change is a record (kind "hud", event "ammo", loaded, reserve,
// reloading): runs and tests read the magazine from it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace redoubt {

class Text;
namespace kit {
class CharacterMotor;
}

class AmmoCounter : public Component {
 public:
  /// The player's motor; empty: the one on GameManager's player object.
  Ref<kit::CharacterMotor> motor;
  Ref<Text> label;

  void LateUpdate() override;

 private:
  int shownLoaded_ = -1, shownReserve_ = -1;
  bool shownReloading_ = false;
};

}  // namespace redoubt
