/*
 * Polls the gun in the player's hand each frame and rewrites the label only when the loaded count,
 * the reserve or the reloading state differs from the last one shown. The same comparison gates
 * the trace record, so both follow one set of remembered values.
 */
#include "session/ammo_counter.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/reflect.h"
#include "platform/engine/trace.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/gun.h"
#include "session/game_manager.h"

namespace redoubt {

static const TypeRegistration<AmmoCounter> kAmmoCounter =
    Reflect<AmmoCounter>("AmmoCounter").Field("motor", &AmmoCounter::motor).Field("label", &AmmoCounter::label);

void AmmoCounter::LateUpdate() {
  const kit::CharacterMotor* m = motor.get();
  if (!m) {
    GameManager* gm = GameManager::instance.get();
    GameObject* player = gm ? gm->thirdPersonInput.get() : nullptr;
    m = player ? player->GetComponent<kit::CharacterMotor>() : nullptr;
  }
  const kit::Gun* gun = m ? m->EquippedWeapon().Gun.get() : nullptr;
  Text* text = label.get();
  if (!gun || !text) return;
  const int loaded = gun->LoadedBulletCount;
  // The total includes the magazine: 120 with 24 loaded leaves 96, and a total below the loaded
  // count gives 0.
  const int reserve = std::max(0, gun->TotalBulletCount - gun->LoadedBulletCount);
  const bool reloading = gun->IsReloading();
  // The reserve is never negative, so its starting value of -1 forces the first write.
  if (loaded == shownLoaded_ && reserve == shownReserve_ && reloading == shownReloading_) return;
  shownLoaded_ = loaded;
  shownReserve_ = reserve;
  shownReloading_ = reloading;
  text->text = reloading                     ? std::string("RELOADING")
               : loaded == 0 && reserve == 0 ? std::string("EMPTY")
                                             : std::to_string(loaded) + " / " + std::to_string(reserve);
  if (Trace::IsListening())
    Trace::Write("hud", {{"event", "ammo"}, {"loaded", loaded}, {"reserve", reserve}, {"reloading", reloading}});
}

}  // namespace redoubt
