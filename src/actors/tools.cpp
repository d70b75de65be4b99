/*
 * Each tool answers one of the two uses with the call message and ignores the other; a null
 * character makes either do nothing.
 */
#include "actors/tools.h"

namespace redoubt {

void Phone::Use(GameObject* character, bool isAlternate) {
  if (isAlternate && character) character->SendMessage("OnCallMade");
}

void Radio::Use(GameObject* character, bool isAlternate) {
  if (!isAlternate && character) character->SendMessage("OnCallMade");
}

static const TypeRegistration<Phone> phoneReg = Reflect<Phone>("Phone");
static const TypeRegistration<Radio> radioReg = Reflect<Radio>("Radio");

}  // namespace redoubt
