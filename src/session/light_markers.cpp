/*
 * Registers two marker components by name with the reflection system, without any fields or
 * methods.
 */
#include "session/light_markers.h"

#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<FPS_CustomLight> kCustomLight = Reflect<FPS_CustomLight>("FPS_CustomLight");
static const TypeRegistration<FPS_UseLight> kUseLight = Reflect<FPS_UseLight>("FPS_UseLight");

}  // namespace redoubt
