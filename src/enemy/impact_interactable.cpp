/*
 * Registers ImpactInteractable with its slot number as a field readable by name.
 */
#include "enemy/impact_interactable.h"

namespace redoubt {

static const TypeRegistration<ImpactInteractable> reg =
    Reflect<ImpactInteractable>("ImpactInteractable").Field("impactObject", &ImpactInteractable::impactObject);

}  // namespace redoubt
