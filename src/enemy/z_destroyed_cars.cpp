#include "enemy/z_destroyed_cars.h"

#include "platform/engine/physics/physics_components.h"

namespace redoubt {

void ZDestroyedCars::OnEnable() {
  transform()->SetParent(nullptr, true);
  Rigidbody* body = GetComponent<Rigidbody>();
  // Both offsets are drawn even without a body, so that a scene's random sequence does not depend on it.
  float x = static_cast<float>(Random::Range(-20, 20));
  float z = static_cast<float>(Random::Range(-20, 20));
  if (!body) return;
  Vector3 at = transform()->position() + Vector3(x, 0, z);
  body->AddForceAtPosition(Vector3::up() * force, at, ForceMode::Force);
}

static const TypeRegistration<ZDestroyedCars> reg =
    Reflect<ZDestroyedCars>("ZDestroyedCars").Field("force", &ZDestroyedCars::force);

}  // namespace redoubt
