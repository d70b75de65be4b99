/*
 * Registers the component with its delay, and on each enable hands its object to the engine's
 * timed destruction.
 */
#include "session/destroy_after_time.h"

#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<DestroyAfterTime> kDestroyAfterTime =
    Reflect<DestroyAfterTime>("DestroyAfterTime").Field("delay", &DestroyAfterTime::delay);

void DestroyAfterTime::OnEnable() { Object::Destroy(gameObject(), delay); }

}  // namespace redoubt
