/*
 * Registers ShinyEffect's location and width for reflection and clamps location.
 */
#include "platform/engine/shine_effect.h"

#include "platform/engine/math.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<ShinyEffect> kShinyEffect =
    Reflect<ShinyEffect>("ShinyEffect").Field("location", &ShinyEffect::location).Field("width", &ShinyEffect::width);

// Only NaN differs from itself; it is stored as 0.
void ShinyEffect::SetLocation(float value) { location = value != value ? 0.0f : Mathf::Clamp01(value); }

}  // namespace redoubt
