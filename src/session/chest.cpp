/*
 * Plays a chest's opening sound and particle burst together from one call; either part may be
 * unset, and a missing one is skipped without holding back the other.
 */
#include "session/chest.h"

#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<Chest> kChest = Reflect<Chest>("Chest")
                                                  .Field("openSound", &Chest::openSound)
                                                  .Field("chestOpenParticle", &Chest::chestOpenParticle)
                                                  .Method("ChestOPen", &Chest::ChestOPen);

void Chest::ChestOPen() {
  if (AudioSource* sound = openSound.get()) sound->Play();
  if (ParticleSystem* particles = chestOpenParticle.get()) particles->Play();
}

}  // namespace redoubt
